// libFuzzer target: the ISO media box walk (MP4, MOV, HEIC, CR3) and the video time rule over a
// hostile file.
#include <cstddef>
#include <cstdint>

#include "naming/exif_info.h"
#include "naming/iso_media.h"
#include "naming/video_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::MemoryByteSource source(data, size);
    const tavio::IsoMediaFacts facts = tavio::ReadIsoMedia(source);
    // What the walk copies out of the file cannot be more than the file.
    if (facts.tiff.size() > size || facts.exif_directory.size() > size) __builtin_trap();
    if (facts.keys_creation_date.size() > size || facts.user_data_day.size() > size) {
        __builtin_trap();
    }
    const tavio::VideoTime video = tavio::ChooseVideoTime(facts);
    if (video.source != tavio::VideoTimeSource::kNone && video.time.instant < 0) __builtin_trap();
    tavio::ExifInfo exif;
    if (!facts.tiff.empty()) exif.ParseTiff(facts.tiff.data(), facts.tiff.size());
    if (!facts.exif_directory.empty()) {
        exif.ParseExifDirectoryBlock(facts.exif_directory.data(), facts.exif_directory.size());
    }
    return 0;
}
