#include "support/naming_exif_builder.h"

#include <algorithm>
#include <fstream>

namespace tavio::test {

ExifBuilder& ExifBuilder::Add(TiffEntry entry) {
    m_ifd0.push_back(std::move(entry));
    return *this;
}

ExifBuilder& ExifBuilder::Text(std::uint16_t tag, std::string_view text) {
    Bytes data = TextBytes(text);
    data.push_back(0);
    const auto count = static_cast<std::uint32_t>(data.size());
    return Add({tag, 2, count, std::move(data), std::nullopt});
}

ExifBuilder& ExifBuilder::Short(std::uint16_t tag, std::uint16_t value) {
    Bytes data(2);
    Put16(data, 0, value);
    return Add({tag, 3, 1, std::move(data), std::nullopt});
}

ExifBuilder& ExifBuilder::AddExif(TiffEntry entry) {
    m_exif.push_back(std::move(entry));
    return *this;
}

ExifBuilder& ExifBuilder::ExifText(std::uint16_t tag, std::string_view text) {
    Bytes data = TextBytes(text);
    data.push_back(0);
    const auto count = static_cast<std::uint32_t>(data.size());
    return AddExif({tag, 2, count, std::move(data), std::nullopt});
}

ExifBuilder& ExifBuilder::AddAfterPointer(TiffEntry entry) {
    m_afterPointer.push_back(std::move(entry));
    return *this;
}

ExifBuilder& ExifBuilder::ExifPointerType(std::uint16_t type) {
    m_pointerType = type;
    return *this;
}

ExifBuilder& ExifBuilder::ExifAt(std::uint32_t offset) {
    m_exifAt = offset;
    return *this;
}

void ExifBuilder::Put16(Bytes& out, std::size_t at, std::uint32_t value) const {
    if (m_bigEndian) {
        out[at] = static_cast<std::uint8_t>(value >> 8);
        out[at + 1] = static_cast<std::uint8_t>(value);
    } else {
        out[at] = static_cast<std::uint8_t>(value);
        out[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

void ExifBuilder::Put32(Bytes& out, std::size_t at, std::uint32_t value) const {
    for (int i = 0; i < 4; ++i) {
        const int shift = m_bigEndian ? 24 - 8 * i : 8 * i;
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> shift);
    }
}

Bytes ExifBuilder::Tiff() const {
    std::vector<TiffEntry> first = m_ifd0;
    const bool hasExif = !m_exif.empty();
    const std::size_t pointerIndex = first.size();
    if (hasExif) first.push_back({0x8769, m_pointerType, 1, {}, 0});
    first.insert(first.end(), m_afterPointer.begin(), m_afterPointer.end());

    const std::size_t ifd0 = 8;
    const std::size_t ifd0_end = ifd0 + 2 + 12 * first.size() + 4;
    // A far Exif directory comes after the first directory's data, wherever the test puts it.
    std::size_t far_data = ifd0_end;
    for (const TiffEntry& e : first) {
        if (!e.value && e.data.size() > 4) far_data += e.data.size() + e.data.size() % 2;
    }
    const bool far = hasExif && m_exifAt != 0;
    const std::size_t exif = far ? std::max<std::size_t>(m_exifAt, far_data) : ifd0_end;
    std::size_t data = hasExif && !far ? exif + 2 + 12 * m_exif.size() + 4 : ifd0_end;
    Bytes out(data, 0);
    out[0] = out[1] = m_bigEndian ? 'M' : 'I';
    Put16(out, 2, 42);
    Put32(out, 4, static_cast<std::uint32_t>(ifd0));

    auto writeDirectory = [&](std::size_t at, const std::vector<TiffEntry>& entries) {
        Put16(out, at, static_cast<std::uint32_t>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TiffEntry& e = entries[i];
            const std::size_t entry = at + 2 + 12 * i;
            Put16(out, entry, e.tag);
            Put16(out, entry + 2, e.type);
            Put32(out, entry + 4, e.count);
            if (&entries == &first && hasExif && i == pointerIndex) {
                Put32(out, entry + 8, static_cast<std::uint32_t>(exif));
            } else if (e.value) {
                Put32(out, entry + 8, *e.value);
            } else if (e.data.size() <= 4) {
                for (std::size_t b = 0; b < e.data.size(); ++b)
                    out[entry + 8 + b] = e.data[b];
            } else {
                Put32(out, entry + 8, static_cast<std::uint32_t>(out.size()));
                out.insert(out.end(), e.data.begin(), e.data.end());
                if (out.size() % 2) out.push_back(0);
            }
        }
    };
    writeDirectory(ifd0, first);
    if (far) out.resize(exif + 2 + 12 * m_exif.size() + 4, 0);
    if (hasExif) writeDirectory(exif, m_exif);
    return out;
}

Bytes ExifBuilder::App1() const {
    const Bytes tiff = Tiff();
    const std::size_t length = 2 + 6 + tiff.size();
    Bytes out = {0xFF,
                 0xE1,
                 static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length),
                 'E',
                 'x',
                 'i',
                 'f',
                 0,
                 0};
    out.insert(out.end(), tiff.begin(), tiff.end());
    return out;
}

Bytes ExifBuilder::Jpeg(const Bytes& before) const {
    Bytes out = {0xFF, 0xD8};
    out.insert(out.end(), before.begin(), before.end());
    const Bytes app1 = App1();
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Bytes TextBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes JfifSegment() {
    return {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
}

Bytes App2Segment(std::size_t payload) {
    const std::size_t length = payload + 2;
    Bytes out = {0xFF, 0xE2, static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length)};
    out.resize(out.size() + payload, 0x5A);
    return out;
}

Bytes CommentSegment(std::string_view text) {
    const std::size_t length = text.size() + 2;
    Bytes out(4 + text.size());
    out[0] = 0xFF;
    out[1] = 0xFE;
    out[2] = static_cast<std::uint8_t>(length >> 8);
    out[3] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < text.size(); ++i)
        out[4 + i] = static_cast<std::uint8_t>(text[i]);
    return out;
}

void SetApp1Length(Bytes& file, std::uint16_t length) {
    file[4] = static_cast<std::uint8_t>(length >> 8);
    file[5] = static_cast<std::uint8_t>(length);
}

}  // namespace tavio::test
