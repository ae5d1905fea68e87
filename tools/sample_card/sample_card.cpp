// Writes a memory card as cameras leave it: DCIM/100TAVIO/IMG_0001.JPG ... with EXIF shooting
// dates, maker, model and orientation, and a few video files.
//
//   tavio-sample-card FOLDER [--photos N] [--width W] [--height H] [--videos N]
//                            [--video-mb M] [--quality Q] [--distinct K]
//
// The pictures are smooth colour fields with fine noise, so they compress like photographs.
// Only K distinct pictures are encoded and reused under different EXIF headers, which keeps a
// card of hundreds of 12-megapixel files quick to make. Photos 2 and 3 share one second.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path folder;
    int photos = 6;
    int width = 640;
    int height = 480;
    int videos = 1;
    int video_mb = 1;
    int quality = 92;
    int distinct = 3;
};

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}

// A little-endian Exif APP1 payload: IFD0 (Make, Model, Orientation, DateTime, Exif pointer)
// and the Exif IFD (DateTimeOriginal, DateTimeDigitized).
std::vector<uint8_t> ExifPayload(const std::string& make, const std::string& model, int orientation,
                                 const std::string& date) {
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        std::vector<uint8_t> data;  // > 4 bytes go to the data area
        uint32_t value = 0;
    };
    auto ascii = [](const std::string& s) {
        std::vector<uint8_t> d(s.begin(), s.end());
        d.push_back(0);
        return d;
    };
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const std::vector<uint8_t> d = ascii(date), mk = ascii(make), md = ascii(model);
    // IFD0 at 8: 5 entries; Exif IFD follows; then the data area.
    const uint32_t ifd0_size = 2 + 5 * 12 + 4;
    const uint32_t exif_ifd = 8 + ifd0_size;
    const uint32_t exif_size = 2 + 2 * 12 + 4;
    uint32_t data_at = exif_ifd + exif_size;
    std::vector<uint8_t> data;
    auto place = [&](const std::vector<uint8_t>& bytes) {
        const uint32_t at = data_at + static_cast<uint32_t>(data.size());
        data.insert(data.end(), bytes.begin(), bytes.end());
        if (data.size() % 2) data.push_back(0);
        return at;
    };
    const uint32_t make_at = place(mk), model_at = place(md), date0_at = place(d),
                   date1_at = place(d), date2_at = place(d);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        Put16(tiff, tag);
        Put16(tiff, type);
        Put32(tiff, count);
        Put32(tiff, value);
    };
    Put16(tiff, 5);
    entry(0x010F, 2, static_cast<uint32_t>(mk.size()), make_at);
    entry(0x0110, 2, static_cast<uint32_t>(md.size()), model_at);
    entry(0x0112, 3, 1, static_cast<uint32_t>(orientation));
    entry(0x0132, 2, 20, date0_at);
    entry(0x8769, 4, 1, exif_ifd);
    Put32(tiff, 0);
    Put16(tiff, 2);
    entry(0x9003, 2, 20, date1_at);
    entry(0x9004, 2, 20, date2_at);
    Put32(tiff, 0);
    tiff.insert(tiff.end(), data.begin(), data.end());
    std::vector<uint8_t> payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    return payload;
}

// Encodes one picture; APP1 is added later per file, so the JPEG is kept without it.
std::vector<uint8_t> EncodePicture(int width, int height, int quality, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-14, 14);
    const double a = (seed % 7) * 0.9 + 0.3, b = (seed % 5) * 1.1 + 0.7;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);

    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long out_size = 0;
    jpeg_mem_dest(&cinfo, &out, &out_size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const double y = static_cast<double>(cinfo.next_scanline) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const int r =
                static_cast<int>(128 + 100 * std::sin(6.0 * u * a + y * 2)) + noise(random);
            const int g = static_cast<int>(128 + 90 * std::cos(5.0 * y * b + u)) + noise(random);
            const int bl = static_cast<int>(110 + 80 * std::sin(4.0 * (u + y) * a)) + noise(random);
            row[x * 3] = static_cast<uint8_t>(std::clamp(r, 0, 255));
            row[x * 3 + 1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
            row[x * 3 + 2] = static_cast<uint8_t>(std::clamp(bl, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> jpeg(out, out + out_size);
    std::free(out);
    return jpeg;
}

bool WriteJpegWithExif(const fs::path& path, const std::vector<uint8_t>& jpeg,
                       const std::vector<uint8_t>& exif) {
    std::ofstream file(path, std::ios::binary);
    const uint8_t soi[] = {0xFF, 0xD8, 0xFF, 0xE1};
    file.write(reinterpret_cast<const char*>(soi), 4);
    const uint16_t length = static_cast<uint16_t>(exif.size() + 2);
    const uint8_t len[] = {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
    file.write(reinterpret_cast<const char*>(len), 2);
    file.write(reinterpret_cast<const char*>(exif.data()),
               static_cast<std::streamsize>(exif.size()));
    // The encoded stream without its own SOI (and its JFIF APP0, which cameras do not write).
    size_t at = 2;
    if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + ((jpeg[4] << 8) | jpeg[5]);
    file.write(reinterpret_cast<const char*>(jpeg.data() + at),
               static_cast<std::streamsize>(jpeg.size() - at));
    return static_cast<bool>(file);
}

std::string ExifDate(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[20];
    std::strftime(buffer, sizeof buffer, "%Y:%m:%d %H:%M:%S", &tm);
    return buffer;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const int v = std::atoi(argv[++i]);
        if (a == "--photos")
            o.photos = v;
        else if (a == "--width")
            o.width = v;
        else if (a == "--height")
            o.height = v;
        else if (a == "--videos")
            o.videos = v;
        else if (a == "--video-mb")
            o.video_mb = v;
        else if (a == "--quality")
            o.quality = v;
        else if (a == "--distinct")
            o.distinct = v;
        else
            return false;
    }
    return o.photos >= 0 && o.width >= 16 && o.height >= 16 && o.videos >= 0 && o.video_mb >= 0 &&
           o.distinct >= 1;
}

constexpr char kUsage[] =
    "usage: tavio-sample-card FOLDER [--photos N] [--width W] [--height H]"
    " [--videos N] [--video-mb M] [--quality Q] [--distinct K]\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    Options o;
    // A first argument that looks like an option is a slip, not a folder to write a card into.
    if (!ParseArgs(argc, argv, o) || argv[1][0] == '-') {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path dcim = o.folder / "DCIM" / "100TAVIO";
    std::error_code ec;
    fs::create_directories(dcim, ec);
    if (ec) {
        std::cerr << "tavio-sample-card: cannot create " << dcim << ": " << ec.message() << "\n";
        return 1;
    }
    std::vector<std::vector<uint8_t>> pictures;
    for (int k = 0; k < std::min(o.distinct, std::max(o.photos, 1)); ++k)
        pictures.push_back(EncodePicture(o.width, o.height, o.quality, 17u + k * 31u));

    const char* makers[][2] = {
        {"Canon", "Canon EOS 80D"}, {"NIKON CORPORATION", "NIKON D750"}, {"FUJIFILM", "X-T3"}};
    // 2023-02-14 12:34:56 local time, then one shot every 7 seconds; photos 2 and 3 (index 1
    // and 2) are taken in the same second.
    std::tm base{};
    base.tm_year = 123;
    base.tm_mon = 1;
    base.tm_mday = 14;
    base.tm_hour = 12;
    base.tm_min = 34;
    base.tm_sec = 56;
    base.tm_isdst = -1;
    const std::time_t start = std::mktime(&base);
    for (int i = 0; i < o.photos; ++i) {
        const std::time_t shot = start + (i <= 1 ? i * 7 : (i - 1) * 7);
        const auto& mk = makers[i % 3];
        const int orientation = i == 3 ? 6 : 1;
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
        const auto exif = ExifPayload(mk[0], mk[1], orientation, ExifDate(shot));
        if (!WriteJpegWithExif(dcim / name, pictures[i % pictures.size()], exif)) {
            std::cerr << "tavio-sample-card: cannot write " << (dcim / name) << "\n";
            return 1;
        }
        // Cameras stamp the file with the shooting time, too.
        const auto file_time =
            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(shot));
        fs::last_write_time(dcim / name, file_time, ec);
    }
    std::mt19937 random(99);
    std::vector<char> block(1 << 20);
    for (int v = 0; v < o.videos; ++v) {
        char name[32];
        std::snprintf(name, sizeof name, "MVI_%04d.MOV", v + 1);
        std::ofstream file(dcim / name, std::ios::binary);
        // A QuickTime-like head, then data that does not compress.
        const char head[] =
            "\0\0\0\x14"
            "ftypqt  \0\0\0\0qt  ";
        file.write(head, sizeof head - 1);
        for (int m = 0; m < o.video_mb; ++m) {
            for (auto& c : block)
                c = static_cast<char>(random());
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        if (!file) {
            std::cerr << "tavio-sample-card: cannot write " << (dcim / name) << "\n";
            return 1;
        }
        const auto file_time = std::chrono::file_clock::from_sys(
            std::chrono::system_clock::from_time_t(start + 3600 + v * 60));
        file.close();
        fs::last_write_time(dcim / name, file_time, ec);
    }
    std::cout << o.photos << " photos and " << o.videos << " videos in " << dcim.string() << "\n";
    return 0;
}
