#include "support/imaging_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include <jpeglib.h>

#include "imaging/jpeg_structure.h"

namespace tavio::test {

Picture QuadrantPicture(int width, int height, int bpp) {
    Picture p;
    p.Create(width, height, 24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = p.MutableRow(y);
        for (int x = 0; x < width; ++x) {
            bool right = x >= width / 2, bottom = y >= height / 2;
            int shade = (x + y) * 40 / (width + height);
            RgbColor c;
            if (!right && !bottom) c = {230, static_cast<std::uint8_t>(20 + shade), 20};
            if (right && !bottom) c = {20, 220, static_cast<std::uint8_t>(20 + shade)};
            if (!right && bottom) c = {static_cast<std::uint8_t>(20 + shade), 20, 220};
            if (right && bottom) c = {235, 235, static_cast<std::uint8_t>(215 - shade)};
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
    }
    if (bpp == 8) {
        Picture grey;
        grey.Create(width, height, 8);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* s = p.Row(y) + x * 3;
                grey.MutableRow(y)[x] =
                    static_cast<std::uint8_t>((s[0] * 3 + s[1] * 6 + s[2]) / 10);
            }
        }
        return grey;
    }
    return p;
}

namespace {

void Put16(std::vector<std::uint8_t>& v, std::size_t at, unsigned value, bool big) {
    v[at] = static_cast<std::uint8_t>(big ? value >> 8 : value);
    v[at + 1] = static_cast<std::uint8_t>(big ? value : value >> 8);
}

void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value, bool big) {
    for (int i = 0; i < 4; ++i) {
        int shift = big ? 24 - 8 * i : 8 * i;
        v[at + i] = static_cast<std::uint8_t>(value >> shift);
    }
}

void Entry(std::vector<std::uint8_t>& t, std::size_t at, unsigned tag, unsigned type,
           std::uint32_t count, std::uint32_t value, bool big) {
    Put16(t, at, tag, big);
    Put16(t, at + 2, type, big);
    Put32(t, at + 4, count, big);
    if (type == 3 && count == 1) {
        Put16(t, at + 8, value, big);
    } else {
        Put32(t, at + 8, value, big);
    }
}

}  // namespace

std::vector<std::uint8_t> ExifPayload(int orientation, const std::string& date, bool big) {
    // TIFF header, IFD0 at 8, its data, then the Exif IFD.
    const unsigned n0 = orientation ? 3 : 2;
    const std::uint32_t ifd0 = 8;
    const std::uint32_t date0 = ifd0 + 2 + 12 * n0 + 4;
    const std::uint32_t exif_ifd = date0 + 20;
    const std::uint32_t date1 = exif_ifd + 2 + 12 + 4;
    std::vector<std::uint8_t> t(date1 + 20, 0);
    t[0] = t[1] = big ? 'M' : 'I';
    Put16(t, 2, 42, big);
    Put32(t, 4, ifd0, big);
    Put16(t, ifd0, n0, big);
    std::size_t e = ifd0 + 2;
    if (orientation) {
        Entry(t, e, 0x0112, 3, 1, static_cast<std::uint32_t>(orientation), big);
        e += 12;
    }
    Entry(t, e, 0x0132, 2, 20, date0, big);
    Entry(t, e + 12, 0x8769, 4, 1, exif_ifd, big);
    std::memcpy(&t[date0], date.c_str(), std::min<std::size_t>(date.size(), 19));
    Put16(t, exif_ifd, 1, big);
    Entry(t, exif_ifd + 2, 0x9003, 2, 20, date1, big);
    std::memcpy(&t[date1], date.c_str(), std::min<std::size_t>(date.size(), 19));
    std::vector<std::uint8_t> payload(6 + t.size());
    std::memcpy(payload.data(), "Exif\0\0", 6);
    std::memcpy(payload.data() + 6, t.data(), t.size());
    return payload;
}

void WriteSampleJpeg(const std::string& path, const SampleJpeg& s) {
    Picture p = QuadrantPicture(s.width, s.height, s.bpp);
    ASSERT_TRUE(p.IsValid());
    if (s.exif) p.MutableMarkers().push_back({0xE1, ExifPayload(s.orientation, s.date, true)});
    p.SetJpegQuality(s.quality);
    p.SetJpegSubsampling(s.subsampling);
    p.SetJpegProgressive(s.progressive);
    ASSERT_TRUE(p.Save(path)) << p.GetLastError();
}

void WriteCmykJpeg(const std::string& path, int width, int height, RgbColor color) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);  // writes an Adobe marker for CMYK
    // Inverted as Adobe writes it: ink 0 is stored as 255. K = 0 ink (stored 255).
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        row[x * 4] = color.r;
        row[x * 4 + 1] = color.g;
        row[x * 4 + 2] = color.b;
        row[x * 4 + 3] = 255;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    WriteBytes(path, std::vector<std::uint8_t>(out, out + size));
    std::free(out);
}

namespace {

// Calls f(marker, body, body_size) for each segment before the first scan.
template <typename F>
void ForEachSegment(const std::vector<std::uint8_t>& d, F f) {
    std::size_t pos = 2;
    while (pos + 4 <= d.size() && d[pos] == 0xFF) {
        int marker = d[pos + 1];
        std::size_t len = std::size_t{d[pos + 2]} << 8 | d[pos + 3];
        if (marker == 0xDA || len < 2 || pos + 2 + len > d.size()) return;
        f(marker, &d[pos + 4], len - 2);
        pos += 2 + len;
    }
}

}  // namespace

std::vector<std::uint8_t> ExifSegmentOf(const std::string& path) {
    std::vector<std::uint8_t> result;
    ForEachSegment(ReadBytes(path), [&](int m, const std::uint8_t* b, std::size_t n) {
        if (result.empty() && m == 0xE1 && n >= 6 && std::memcmp(b, "Exif\0\0", 6) == 0) {
            result.assign(b, b + n);
        }
    });
    return result;
}

int FirstQuantValue(const std::string& path) {
    int value = -1;
    ForEachSegment(ReadBytes(path), [&](int m, const std::uint8_t* b, std::size_t n) {
        if (value < 0 && m == 0xDB && n >= 2) value = b[1];
    });
    return value;
}

int MaxPixelDifference(const Picture& a, const Picture& b) {
    if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() ||
        a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp()) {
        return 256;
    }
    int worst = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        const std::uint8_t* ra = a.Row(y);
        const std::uint8_t* rb = b.Row(y);
        for (std::size_t i = 0; i < a.Stride(); ++i)
            worst = std::max(worst, std::abs(ra[i] - rb[i]));
    }
    return worst;
}

std::string CameraFixturesDir() {
    std::filesystem::path dir = std::filesystem::path(TAVIO_FIXTURES_DIR) / "cameras";
    std::error_code ec;
    if (!std::filesystem::exists(dir / "manifest.tsv", ec)) return {};
    return dir.string();
}

namespace {

struct ComponentCoefficients {
    int width_in_blocks = 0;
    int height_in_blocks = 0;
    std::vector<std::int32_t> values;  // dequantised, natural order, 64 per block
};

struct TestErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void TestErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<TestErrors*>(cinfo->err)->jump, 1);
}

// Reads the dequantised DCT coefficients of every component; false when libjpeg fails.
bool ReadCoefficients(const std::vector<std::uint8_t>& bytes,
                      std::vector<ComponentCoefficients>* out) {
    jpeg_decompress_struct cinfo;
    TestErrors err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = TestErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&cinfo);
    out->resize(static_cast<std::size_t>(cinfo.num_components));
    for (int c = 0; c < cinfo.num_components; ++c) {
        jpeg_component_info* comp = &cinfo.comp_info[c];
        ComponentCoefficients& cc = (*out)[static_cast<std::size_t>(c)];
        cc.width_in_blocks = static_cast<int>(comp->width_in_blocks);
        cc.height_in_blocks = static_cast<int>(comp->height_in_blocks);
        cc.values.resize(static_cast<std::size_t>(cc.width_in_blocks) * cc.height_in_blocks * 64);
        const UINT16* q = comp->quant_table->quantval;
        for (int by = 0; by < cc.height_in_blocks; ++by) {
            JBLOCKARRAY row =
                (*cinfo.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), arrays[c],
                                                 static_cast<JDIMENSION>(by), 1, FALSE);
            for (int bx = 0; bx < cc.width_in_blocks; ++bx) {
                for (int k = 0; k < 64; ++k) {
                    cc.values[(static_cast<std::size_t>(by) * cc.width_in_blocks + bx) * 64 + k] =
                        row[0][bx][k] * q[k];
                }
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool CoefficientsAreTurned(const std::vector<std::uint8_t>& before,
                           const std::vector<std::uint8_t>& after, bool clockwise,
                           std::string* why) {
    std::vector<ComponentCoefficients> in, out;
    if (!ReadCoefficients(before, &in) || !ReadCoefficients(after, &out)) {
        *why = "cannot read coefficients";
        return false;
    }
    if (in.size() != out.size()) {
        *why = "component count differs";
        return false;
    }
    for (std::size_t c = 0; c < in.size(); ++c) {
        const ComponentCoefficients& a = in[c];
        const ComponentCoefficients& b = out[c];
        if (b.width_in_blocks != a.height_in_blocks || b.height_in_blocks != a.width_in_blocks) {
            *why = "component " + std::to_string(c) + " has the wrong block count";
            return false;
        }
        for (int by = 0; by < b.height_in_blocks; ++by) {
            for (int bx = 0; bx < b.width_in_blocks; ++bx) {
                // Clockwise: out(x, y) = in(y, H - 1 - x); counter-clockwise: in(W - 1 - y, x).
                int sx = clockwise ? by : a.width_in_blocks - 1 - by;
                int sy = clockwise ? a.height_in_blocks - 1 - bx : bx;
                const std::int32_t* s =
                    &a.values[(static_cast<std::size_t>(sy) * a.width_in_blocks + sx) * 64];
                const std::int32_t* d =
                    &b.values[(static_cast<std::size_t>(by) * b.width_in_blocks + bx) * 64];
                for (int v = 0; v < 8; ++v) {
                    for (int u = 0; u < 8; ++u) {
                        // Transposed, with odd frequencies of the mirrored axis negated.
                        int odd = clockwise ? u : v;
                        std::int32_t want = s[u * 8 + v] * ((odd & 1) ? -1 : 1);
                        if (d[v * 8 + u] != want) {
                            *why = "component " + std::to_string(c) + " block " +
                                   std::to_string(bx) + "," + std::to_string(by) + " differs";
                            return false;
                        }
                    }
                }
            }
        }
    }
    return true;
}

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v, bool big) {
    if (big) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    } else {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v, bool big) {
    Put16(out, big ? v >> 16 : v & 0xFFFF, big);
    Put16(out, big ? v & 0xFFFF : v >> 16, big);
}

std::uint32_t Get32(const std::uint8_t* p, bool big) {
    return big ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
                     p[3]
               : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
                     p[0];
}

// Where the index's entries start below its header: the header (8), three tags (2 + 36) and
// the next IFD's offset (4).
constexpr std::size_t kEntriesBelowHeader = 50;

}  // namespace

MpfFile MakeMpfFile(const std::vector<std::uint8_t>& primary,
                    const std::vector<std::vector<std::uint8_t>>& further, bool big_endian) {
    const bool big = big_endian;
    // After SOI and the APP0 and APP1 segments that lead the file.
    std::size_t insert = 2;
    while (insert + 4 <= primary.size() && primary[insert] == 0xFF &&
           (primary[insert + 1] == 0xE0 || primary[insert + 1] == 0xE1))
        insert += 2 + (std::size_t{primary[insert + 2]} << 8 | primary[insert + 3]);
    const std::uint32_t count = static_cast<std::uint32_t>(further.size() + 1);
    const std::size_t payload = 4 + kEntriesBelowHeader + 16 * count;
    const std::size_t header = insert + 4 + 4;
    const std::size_t picture_end = primary.size() + 2 + 2 + payload;

    std::vector<std::uint8_t> segment = {0xFF, 0xE2};
    segment.push_back(static_cast<std::uint8_t>((payload + 2) >> 8));
    segment.push_back(static_cast<std::uint8_t>(payload + 2));
    for (char c : {'M', 'P', 'F', '\0'})
        segment.push_back(static_cast<std::uint8_t>(c));
    for (char c : big ? std::string("MM\0*", 4) : std::string("II*\0", 4))
        segment.push_back(static_cast<std::uint8_t>(c));
    Put32(segment, 8, big);
    Put16(segment, 3, big);
    Put16(segment, 0xB000, big);  // version "0100"
    Put16(segment, 7, big);
    Put32(segment, 4, big);
    for (char c : {'0', '1', '0', '0'})
        segment.push_back(static_cast<std::uint8_t>(c));
    Put16(segment, 0xB001, big);  // number of pictures
    Put16(segment, 4, big);
    Put32(segment, 1, big);
    Put32(segment, count, big);
    Put16(segment, 0xB002, big);  // the entries
    Put16(segment, 7, big);
    Put32(segment, 16 * count, big);
    Put32(segment, kEntriesBelowHeader, big);
    Put32(segment, 0, big);           // no attribute IFD
    Put32(segment, 0x00030000, big);  // the first picture: baseline, primary
    Put32(segment, static_cast<std::uint32_t>(picture_end), big);
    Put32(segment, 0, big);
    Put32(segment, 0, big);
    std::size_t at = picture_end;
    for (const auto& picture : further) {
        Put32(segment, 0x00010001, big);  // a large thumbnail
        Put32(segment, static_cast<std::uint32_t>(picture.size()), big);
        Put32(segment, static_cast<std::uint32_t>(at - header), big);
        Put32(segment, 0, big);
        at += picture.size();
    }
    MpfFile file;
    file.bytes.assign(primary.begin(), primary.begin() + static_cast<std::ptrdiff_t>(insert));
    file.bytes.insert(file.bytes.end(), segment.begin(), segment.end());
    file.bytes.insert(file.bytes.end(), primary.begin() + static_cast<std::ptrdiff_t>(insert),
                      primary.end());
    for (const auto& picture : further)
        file.bytes.insert(file.bytes.end(), picture.begin(), picture.end());
    file.picture_end = picture_end;
    return file;
}

MpfEntries ReadMpfEntries(const std::vector<std::uint8_t>& file, bool big_endian, int count) {
    MpfEntries found;
    const std::string mark("MPF\0", 4);
    const auto it = std::search(file.begin(), file.end(), mark.begin(), mark.end());
    if (it == file.end()) return found;
    found.header = static_cast<std::size_t>(it - file.begin()) + 4;
    for (int i = 0; i < count; ++i) {
        const std::size_t entry = found.header + kEntriesBelowHeader + 16 * std::size_t(i);
        if (entry + 16 > file.size()) return found;
        found.entries.emplace_back(Get32(file.data() + entry + 4, big_endian),
                                   Get32(file.data() + entry + 8, big_endian));
    }
    return found;
}

}  // namespace tavio::test
