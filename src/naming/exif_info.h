#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavio {

// Shooting information of one JPEG file: time, orientation, camera maker and model.
// Our own reader handles the common layout (an Exif APP1 straight after the start of image)
// from one read of that segment; anything else goes to the imaging kit's decoder.
class ExifInfo {
public:
    // Results of the last read (`status`).
    static constexpr std::int32_t kOk = 0;
    static constexpr std::int32_t kCannotRead = 2;    // cannot open, or under 16 bytes
    static constexpr std::int32_t kNotApp1First = 3;  // not FF D8 FF E1
    static constexpr std::int32_t kNotExif = 4;       // bytes 6..11 not "Exif\0\0"
    static constexpr std::int32_t kShortSegment = 9;  // segment length + 4 < 32
    static constexpr std::int32_t kTruncated = 5;     // the segment cannot be read whole
    static constexpr std::int32_t kBadByteOrder = 6;  // neither "II" nor "MM"
    static constexpr std::int32_t kBadDate = 10;      // date of wrong type/count, or unusable

    ExifInfo() = default;
    virtual ~ExifInfo() = default;

    // Reads the shooting information of the JPEG file at `path`: our own reader first, the
    // imaging kit's decoder when it fails. True on success; on failure `status` says why
    // and the caller falls back to the file's time stamp.
    bool Read(const std::string& path);

    // Our own reader alone. Touches only the first segment (at most 65539 bytes, one
    // allocation). True when `status` is 0 at its end.
    bool ParseApp1(const std::string& path);

    // The same reader over the leading bytes of a file held in memory.
    bool ParseApp1(const std::uint8_t* data, std::size_t size);

    std::int64_t time = 0;  // seconds since 1970-01-01 UTC
    // A usable date was read into `time`. A read can succeed without one (no date tag, or only
    // blank or all-zero ones); the caller then takes the file's time stamp but keeps the
    // maker, the model and the orientation.
    bool hasTime = false;
    std::int32_t orientation = 0;
    std::int32_t status = 0;
    std::uint8_t bigEndian = 0;
    std::string maker = "_Maker";
    std::string model = "_Model";

private:
    // Steps on the 16 leading bytes; sets `status` and answers the segment length, or 0.
    std::size_t CheckHeader(const std::uint8_t* head);
    // Walks the directories of a segment of `length` bytes already read.
    void ParseSegment(const std::uint8_t* segment, std::size_t length);
    bool ReadDateEntry(const std::uint8_t* segment, std::size_t length, std::size_t entry);
    std::optional<std::string> EntryText(const std::uint8_t* segment, std::size_t length,
                                         std::size_t entry) const;
    std::uint32_t Get16(const std::uint8_t* at) const;
    std::uint32_t Get32(const std::uint8_t* at) const;
};

// The EXIF standard's "unknown" date: a text of blanks, zeros and colons only ("0000:00:00
// 00:00:00", "    :  :     :  :  ", or nothing). Such a date counts as absent.
bool IsBlankExifDate(std::string_view text);

// An EXIF date text "YYYY:MM:DD HH:MM:SS" (exactly 19 characters) as local time, seconds
// since 1970; fields out of range are brought into it (year at least 1971). -1 when the
// text has another length or the time lies beyond what the conversion takes (year 3000).
std::int64_t ParseExifDateTime(std::string_view text);

}  // namespace tavio
