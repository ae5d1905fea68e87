#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"

namespace tavio::test {

// One directory entry. Data of up to 4 bytes is stored in the entry's value field, longer
// data after the directories with its offset in the value field; `value`, when set, is
// written into the value field as it stands (an offset of the test's choosing).
struct TiffEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 2;
    std::uint32_t count = 0;
    Bytes data;
    std::optional<std::uint32_t> value;
};

// Builds small EXIF blocks and JPEG files around them, in either byte order.
class ExifBuilder {
public:
    explicit ExifBuilder(bool bigEndian) : m_bigEndian(bigEndian) {}

    // Entries of the first directory, in the order given.
    ExifBuilder& Add(TiffEntry entry);
    // A text entry with its closing zero byte counted.
    ExifBuilder& Text(std::uint16_t tag, std::string_view text);
    ExifBuilder& Short(std::uint16_t tag, std::uint16_t value);
    // Entries of the Exif directory; the first directory then ends with its pointer.
    ExifBuilder& AddExif(TiffEntry entry);
    ExifBuilder& ExifText(std::uint16_t tag, std::string_view text);
    // Entries of the first directory after the Exif directory pointer.
    ExifBuilder& AddAfterPointer(TiffEntry entry);
    // The type of the Exif directory pointer (4, LONG, unless a test says otherwise).
    ExifBuilder& ExifPointerType(std::uint16_t type);
    // Places the Exif directory and its texts at `offset`, zeros between (a RAW file's picture
    // data); an offset below where the first directory's data ends places it there.
    ExifBuilder& ExifAt(std::uint32_t offset);

    // The TIFF block: header, first directory, Exif directory, then the longer data.
    Bytes Tiff() const;
    // FF E1, the length, "Exif\0\0" and the TIFF block.
    Bytes App1() const;
    // A JPEG file: start of image, `before` (whole segments), the APP1, end of image.
    Bytes Jpeg(const Bytes& before = {}) const;

private:
    void Put16(Bytes& out, std::size_t at, std::uint32_t value) const;
    void Put32(Bytes& out, std::size_t at, std::uint32_t value) const;

    bool m_bigEndian;
    std::vector<TiffEntry> m_ifd0;
    std::vector<TiffEntry> m_exif;
    std::vector<TiffEntry> m_afterPointer;
    std::uint16_t m_pointerType = 4;
    std::uint32_t m_exifAt = 0;
};

// Tag numbers the tests use.
inline constexpr std::uint16_t kMake = 0x010F;
inline constexpr std::uint16_t kModel = 0x0110;
inline constexpr std::uint16_t kOrientation = 0x0112;
inline constexpr std::uint16_t kDateTime = 0x0132;
inline constexpr std::uint16_t kDateTimeOriginal = 0x9003;
inline constexpr std::uint16_t kDateTimeDigitized = 0x9004;

// Raw bytes of a text, without a closing zero byte.
Bytes TextBytes(std::string_view text);
// A JFIF APP0 segment, an ICC-like APP2 segment and a comment, as cameras and editors put
// them before the Exif block.
Bytes JfifSegment();
Bytes App2Segment(std::size_t payload);
Bytes CommentSegment(std::string_view text);
// Sets the APP1 length field (bytes 4 and 5 of a file that starts with SOI and the APP1).
void SetApp1Length(Bytes& file, std::uint16_t length);

}  // namespace tavio::test
