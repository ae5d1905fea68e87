#include "naming/shooting_info.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "naming/avchd_date.h"
#include "naming/byte_cursor.h"
#include "naming/byte_source.h"
#include "naming/date_text.h"
#include "naming/exif_info.h"
#include "naming/exiv2_reader.h"
#include "naming/iso_media.h"
#include "naming/jpeg_dates.h"
#include "naming/lists.h"
#include "naming/name_text.h"
#include "naming/riff_info.h"

namespace tavio {
namespace {

// How much of a TIFF file is read first: the first directory and its texts mostly stand there.
constexpr std::uint64_t kTiffFirstRead = 16u << 10;
constexpr std::uint64_t kEmbeddedLimit = 1u << 20;

struct Format {
    std::string_view extension;
    MediaFormat format;
};

constexpr std::array<Format, 48> kFormats = {{
    {"JPG", MediaFormat::kJpeg},        {"JPEG", MediaFormat::kJpeg},
    {"THM", MediaFormat::kJpeg},        {"TIF", MediaFormat::kTiffRaw},
    {"TIFF", MediaFormat::kTiffRaw},    {"CR2", MediaFormat::kTiffRaw},
    {"NEF", MediaFormat::kTiffRaw},     {"NRW", MediaFormat::kTiffRaw},
    {"ARW", MediaFormat::kTiffRaw},     {"SR2", MediaFormat::kTiffRaw},
    {"SRF", MediaFormat::kTiffRaw},     {"ARQ", MediaFormat::kTiffRaw},
    {"DNG", MediaFormat::kTiffRaw},     {"GPR", MediaFormat::kTiffRaw},
    {"ORF", MediaFormat::kTiffRaw},     {"RW2", MediaFormat::kTiffRaw},
    {"RWL", MediaFormat::kTiffRaw},     {"RAW", MediaFormat::kTiffRaw},
    {"PEF", MediaFormat::kTiffRaw},     {"SRW", MediaFormat::kTiffRaw},
    {"IIQ", MediaFormat::kTiffRaw},     {"CAP", MediaFormat::kTiffRaw},
    {"3FR", MediaFormat::kTiffRaw},     {"FFF", MediaFormat::kTiffRaw},
    {"ERF", MediaFormat::kTiffRaw},     {"MEF", MediaFormat::kTiffRaw},
    {"MOS", MediaFormat::kTiffRaw},     {"KDC", MediaFormat::kTiffRaw},
    {"DCR", MediaFormat::kTiffRaw},     {"DCS", MediaFormat::kTiffRaw},
    {"K25", MediaFormat::kTiffRaw},     {"MRW", MediaFormat::kMinoltaRaw},
    {"RAF", MediaFormat::kFujiRaw},     {"CRW", MediaFormat::kLibraryRaw},
    {"HEIC", MediaFormat::kIsoPicture}, {"HEIF", MediaFormat::kIsoPicture},
    {"HIF", MediaFormat::kIsoPicture},  {"AVIF", MediaFormat::kIsoPicture},
    {"CR3", MediaFormat::kIsoPicture},  {"MOV", MediaFormat::kIsoVideo},
    {"MP4", MediaFormat::kIsoVideo},    {"M4V", MediaFormat::kIsoVideo},
    {"3GP", MediaFormat::kIsoVideo},    {"3G2", MediaFormat::kIsoVideo},
    {"AVI", MediaFormat::kAvi},         {"MTS", MediaFormat::kAvchd},
    {"M2TS", MediaFormat::kAvchd},      {"M2T", MediaFormat::kAvchd},
}};

ShootingInfo FromExif(const ExifInfo& exif) {
    ShootingInfo info;
    info.read = true;
    info.hasTime = exif.hasTime;
    if (exif.hasTime) info.time = {exif.time, exif.clock};
    info.orientation = exif.orientation;
    info.maker = exif.maker;
    info.model = exif.model;
    return info;
}

ShootingInfo ByLibrary(const std::string& path, Exiv2Family family) {
    ExifInfo exif;
    const FallbackExif decoded = ReadWithExiv2(path, family);
    if (!decoded.found || !exif.TakeDecoded(decoded)) return {};
    return FromExif(exif);
}

// A TIFF file walked where its directories are: the first bytes in one read, a directory or
// text that lies further on read by itself. libexiv2 when our walk finds no date.
ShootingInfo ReadTiff(const std::string& path) {
    FileByteSource file;
    if (!file.Open(path)) return {};
    std::vector<std::uint8_t> head;
    ShootingInfo own;
    if (file.Load(0, std::min(kTiffFirstRead, file.Size()), kTiffFirstRead, head)) {
        ExifInfo exif;
        if (exif.ParseTiffFile(file, head.data(), head.size())) own = FromExif(exif);
    }
    if (own.hasTime) return own;
    ShootingInfo library = ByLibrary(path, Exiv2Family::kTiffRaw);
    return library.hasTime || !own.read ? library : own;
}

// A Fujifilm RAW: a JPEG picture at the offset its header gives.
ShootingInfo ReadFujiRaw(const std::string& path) {
    FileByteSource file;
    std::uint8_t head[92];
    if (!file.Open(path) || !file.ReadAt(0, head, sizeof head)) return {};
    if (std::string_view(reinterpret_cast<const char*>(head), 16) != "FUJIFILMCCD-RAW ") return {};
    ByteCursor c(head + 84, 8);
    const std::uint32_t offset = c.U32BE();
    const std::uint32_t length = c.U32BE();
    std::vector<std::uint8_t> jpeg;
    if (!file.Load(offset, std::min<std::uint64_t>(length, kEmbeddedLimit), kEmbeddedLimit, jpeg)) {
        return {};
    }
    ExifInfo exif;
    if (exif.ParseApp1(jpeg.data(), jpeg.size())) return FromExif(exif);
    const FallbackExif decoded = DecodeExifFallback(jpeg.data(), jpeg.size());
    if (!decoded.found || !exif.TakeDecoded(decoded)) return {};
    return FromExif(exif);
}

// A Minolta RAW: blocks inside a first block "\0MRM"; "\0TTW" holds a TIFF block.
ShootingInfo ReadMinoltaRaw(const std::string& path) {
    FileByteSource file;
    std::uint8_t head[8];
    if (!file.Open(path) || !file.ReadAt(0, head, sizeof head)) return {};
    ByteCursor c(head, sizeof head);
    if (c.Text(4) != std::string_view("\0MRM", 4)) return {};
    const std::uint32_t size = c.U32BE();
    std::vector<std::uint8_t> blocks;
    if (!file.Load(8, std::min<std::uint64_t>(size, file.Size() - 8), kEmbeddedLimit, blocks)) {
        return {};
    }
    ByteCursor in(blocks.data(), blocks.size());
    while (in.remaining() >= 8) {
        const std::string_view id = in.Text(4);
        ByteCursor block = in.Take(in.U32BE());
        if (!in.ok()) break;
        if (id == std::string_view("\0TTW", 4)) {
            ExifInfo exif;
            if (!exif.ParseTiff(block.here(), block.remaining())) return {};
            return FromExif(exif);
        }
    }
    return {};
}

ShootingInfo ReadIsoPicture(const std::string& path) {
    FileByteSource file;
    if (!file.Open(path)) return {};
    const IsoMediaFacts facts = ReadIsoMedia(file);
    ExifInfo exif;
    bool ok = !facts.tiff.empty() && exif.ParseTiff(facts.tiff.data(), facts.tiff.size());
    if (!facts.exif_directory.empty()) {
        // A CR3's DateTimeOriginal lies in a block of its own.
        ExifInfo original;
        if (original.ParseExifDirectoryBlock(facts.exif_directory.data(),
                                             facts.exif_directory.size()) &&
            original.hasTime) {
            exif.time = original.time;
            exif.clock = original.clock;
            exif.hasTime = true;
        }
    }
    if (ok) return FromExif(exif);
    return ByLibrary(path, Exiv2Family::kIsoPicture);
}

ShootingInfo ReadIsoVideo(const std::string& path) {
    FileByteSource file;
    if (!file.Open(path)) return {};
    ShootingInfo info;
    info.facts = ReadIsoMedia(file);
    info.facts.tiff.clear();
    info.facts.exif_directory.clear();
    info.video = ChooseVideoTime(info.facts);
    info.hasTime = info.video.source != VideoTimeSource::kNone;
    info.time = info.video.time;
    if (!info.facts.make.empty()) info.maker = info.facts.make;
    if (!info.facts.model.empty()) info.model = info.facts.model;
    info.read = info.hasTime || !info.facts.make.empty() || !info.facts.model.empty();
    return info;
}

ShootingInfo FromDate(const std::optional<DateText>& date) {
    ShootingInfo info;
    if (!date) return info;
    const auto time = ToShotTime(*date);
    if (!time) return info;
    info.read = info.hasTime = true;
    info.time = *time;
    return info;
}

ShootingInfo ReadAvi(const std::string& path) {
    FileByteSource file;
    if (!file.Open(path)) return {};
    const std::string text = ReadRiffDate(file);
    auto date = ParseCtimeText(text);
    if (!date) date = ParseDateText(text);
    return FromDate(date);
}

ShootingInfo ReadAvchd(const std::string& path) {
    FileByteSource file;
    if (!file.Open(path)) return {};
    return FromDate(ReadAvchdDate(file));
}

void TakeOtherJpegDate(const std::string& path, ShootingInfo& info) {
    FileByteSource file;
    if (!file.Open(path)) return;
    const auto time = ReadJpegOtherDate(file);
    if (!time) return;
    info.read = info.hasTime = true;
    info.time = *time;
}

// Makers as the JPEG reader takes them: trimmed, up to the first blank; models trimmed.
void TidyTexts(ShootingInfo& info) {
    if (!info.read) return;
    std::string_view maker = Trim(info.maker);
    maker = maker.substr(0, maker.find(' '));
    info.maker = maker.empty() ? "_Maker" : std::string(maker);
    const std::string_view model = Trim(info.model);
    info.model = std::string(model);
}

}  // namespace

MediaFormat FormatOfName(std::string_view name) {
    const std::string extension = ConvertExtensionCase(GetExtension(name), 0);
    for (const Format& f : kFormats) {
        if (f.extension == extension) return f.format;
    }
    return MediaFormat::kUnknown;
}

ShootingInfo ReadShootingInfo(const std::string& path) {
    ShootingInfo info;
    switch (FormatOfName(path)) {
        case MediaFormat::kJpeg: {
            ExifInfo exif;
            if (exif.Read(path)) info = FromExif(exif);
            // Files that carry their time outside the EXIF dates (XMP, makers' own blocks) are
            // otherwise named by a file time that a copy off a card often changes.
            if (!info.hasTime) TakeOtherJpegDate(path, info);
            return info;  // makers and models exactly as a JPEG has always been read
        }
        case MediaFormat::kTiffRaw:
            info = ReadTiff(path);
            break;
        case MediaFormat::kFujiRaw:
            info = ReadFujiRaw(path);
            break;
        case MediaFormat::kMinoltaRaw:
            info = ReadMinoltaRaw(path);
            break;
        case MediaFormat::kLibraryRaw:
            info = ByLibrary(path, Exiv2Family::kCanonCiff);
            break;
        case MediaFormat::kIsoPicture:
            info = ReadIsoPicture(path);
            break;
        case MediaFormat::kIsoVideo:
            info = ReadIsoVideo(path);
            break;
        case MediaFormat::kAvi:
            info = ReadAvi(path);
            break;
        case MediaFormat::kAvchd:
            info = ReadAvchd(path);
            break;
        case MediaFormat::kUnknown:
            break;
    }
    TidyTexts(info);
    return info;
}

}  // namespace tavio
