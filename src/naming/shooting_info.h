#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "naming/shot_time.h"
#include "naming/video_time.h"

namespace tavio {

// The readers a file's extension calls for (letter case aside).
enum class MediaFormat {
    kUnknown,     // no reader: the file's time stamp serves
    kJpeg,        // JPG, JPEG, THM: the EXIF reader of JPEG files
    kTiffRaw,     // TIFF files, RAW files and TIF pictures alike: our own TIFF walk
    kFujiRaw,     // RAF: the JPEG picture inside
    kMinoltaRaw,  // MRW: the TIFF block inside
    kLibraryRaw,  // CRW: libexiv2
    kIsoPicture,  // HEIC, HEIF, HIF, AVIF, CR3: ISO media boxes with an Exif item or block
    kIsoVideo,    // MOV, MP4, M4V, 3GP, 3G2: ISO media boxes, dates by ChooseVideoTime
    kAvi,         // AVI: the RIFF "IDIT" date
    kAvchd,       // MTS, M2TS, M2T: the stream's "MDPM" date
};

MediaFormat FormatOfName(std::string_view name);

// The shooting information of one file of any kind.
struct ShootingInfo {
    // The file held shooting information: its maker, model and orientation count, even
    // without a usable date. False: the time stamp and the placeholders serve.
    bool read = false;
    bool hasTime = false;
    ShotTime time;  // valid with `hasTime`
    std::int32_t orientation = 0;
    std::string maker = "_Maker";  // as written: StripUnsafeChars is the caller's
    std::string model = "_Model";
    // For ISO media videos: where the time came from and the boxes' facts, so that the shot's
    // code can weigh a twin's clock (HeaderAsTwinClock).
    VideoTime video;
    IsoMediaFacts facts;
};

// Reads the file at `path` with the reader its extension calls for. Never fails: what cannot
// be read gives `read` false.
ShootingInfo ReadShootingInfo(const std::string& path);

}  // namespace tavio
