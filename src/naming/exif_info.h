#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/exif_fallback.h"
#include "naming/byte_cursor.h"
#include "naming/byte_source.h"
#include "naming/shot_time.h"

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

    // Takes what a decoder other than our own reader found (the imaging kit's, libexiv2's):
    // the same rules for blank dates, makers and models. True when its date is usable or blank.
    bool TakeDecoded(const FallbackExif& decoded);

    // Our own reader alone. Reads the file's first 4 KiB, and the rest of a longer first
    // segment (at most 65539 bytes, one allocation). True when `status` is 0 at its end.
    bool ParseApp1(const std::string& path);

    // The same reader over the leading bytes of a file held in memory.
    bool ParseApp1(const std::uint8_t* data, std::size_t size);

    // The same walk over a TIFF block held in memory, its offsets counting from `tiff`: the
    // start of a TIFF-based RAW file, a HEIC's Exif item, a CR3's first metadata box. True
    // when `status` is 0 at its end; offsets that reach beyond `length` count as absent.
    bool ParseTiff(const std::uint8_t* tiff, std::size_t length);
    // The same walk over a TIFF file: `head` holds its first `length` bytes; directories and
    // texts beyond them are read from `file` where they lie, and only they.
    bool ParseTiffFile(ByteSource& file, const std::uint8_t* head, std::size_t length);
    // A TIFF block whose first directory is itself an Exif directory (a CR3's second metadata
    // box): its DateTimeOriginal, as ParseTiff takes it.
    bool ParseExifDirectoryBlock(const std::uint8_t* tiff, std::size_t length);

    std::int64_t time = 0;  // seconds since 1970-01-01 UTC
    // A usable date was read into `time`. A read can succeed without one (no date tag, or only
    // blank or all-zero ones); the caller then takes the file's time stamp but keeps the
    // maker, the model and the orientation.
    bool hasTime = false;
    // The date's fields as the camera wrote them (carried into range), for names; valid
    // with `hasTime`. `time` is the same date as an instant in the computer's zone.
    LocalTime clock;
    // A date that a camera's maker note holds in place of the EXIF dates (Reconyx' HyperFire
    // trail cameras), the camera's wall clock; set by the walk whatever the other dates, for
    // callers that rank it themselves.
    std::optional<ShotTime> makerTime;
    std::int32_t orientation = 0;
    std::int32_t status = 0;
    std::uint8_t bigEndian = 0;
    std::string maker = "_Maker";
    std::string model = "_Model";

private:
    // A TIFF block: bytes read, where in them the TIFF block starts (its offsets count from
    // there), and for a file the file itself, read where the directories lie beyond them.
    struct Block {
        const std::uint8_t* data;
        std::size_t length;
        std::size_t tiff;
        ByteSource* more;    // nullptr: nothing beyond `length`
        std::uint64_t size;  // what offsets may reach: `length`, or the file's size
    };
    struct Entry {
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::uint32_t value = 0;  // the value field as a number, an offset for longer data
        std::uint8_t inline_value[4] = {};
    };
    // A date entry read: absent, converted, its text kept for a conversion only if it counts
    // (a DateTime that a DateTimeOriginal may replace: converting costs the C library a look
    // at the zone file), or bad.
    struct DateRead {
        enum Kind { kAbsent, kDate, kText, kBad } kind = kAbsent;
        ShotTime time;
        char text[19] = {};
    };
    // The dates of the Exif directory.
    struct Directory {
        std::optional<DateRead> original;
        std::optional<DateRead> digitized;
    };
    void ReadMakerNote(const Block& block, const Entry& entry);
    // Steps on the 16 leading bytes; sets `status` and answers the segment length, or 0.
    std::size_t CheckHeader(const std::uint8_t* head);
    // Takes the byte order at the block's start; false (status 6) when there is none.
    bool ReadByteOrder(const Block& block);
    // Walks the directories of a block.
    void ParseBlock(const Block& block);
    void ParseExifDirectory(const Block& block, std::int64_t offset, Directory& exif);
    // Settles the time: DateTimeOriginal, else DateTime, else DateTimeDigitized.
    void TakeDates(const DateRead& date_time, const Directory* exif);
    // `size` bytes at `offset` of the TIFF block, from memory or read into `buffer`; nothing
    // when they are not all there.
    std::optional<ByteCursor> Bytes(const Block& block, std::int64_t offset, std::uint64_t size,
                                    std::vector<std::uint8_t>& buffer) const;
    // The entries of the directory at `offset`; `whole` false when it is cut short.
    std::optional<std::vector<Entry>> ReadDirectory(const Block& block, std::int64_t offset,
                                                    bool& whole) const;
    Entry ReadEntry(ByteCursor& c) const;
    // `defer`: a date that surely converts keeps its text (kText) instead.
    DateRead ReadDate(const Block& block, const Entry& entry, bool defer) const;
    static DateRead Converted(const DateRead& date);
    // Takes a date read: a bad one fails the read (status 10), an absent one keeps the last.
    bool TakeDate(const DateRead& date);
    std::optional<std::string> EntryText(const Block& block, const Entry& entry) const;
    std::uint32_t Get16(ByteCursor& c) const;
    std::uint32_t Get32(ByteCursor& c) const;
};

// The EXIF standard's "unknown" date: a text of blanks, zeros and colons only ("0000:00:00
// 00:00:00", "    :  :     :  :  ", or nothing). Such a date counts as absent.
bool IsBlankExifDate(std::string_view text);

// An EXIF date text "YYYY:MM:DD HH:MM:SS" (exactly 19 characters) as local time, seconds
// since 1970; fields out of range are brought into it (year at least 1971). -1 when the
// text has another length or the time lies beyond what the conversion takes (year 3000).
std::int64_t ParseExifDateTime(std::string_view text);

// The same date with the wall clock as written beside the instant; nothing where
// ParseExifDateTime gives -1.
std::optional<ShotTime> ParseExifShotTime(std::string_view text);

}  // namespace tavio
