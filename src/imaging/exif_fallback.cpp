#include "imaging/exif_fallback.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/input_file.h"

namespace tavio {
namespace {

constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
// A file whose Exif block sits behind more segments than this is not a camera file.
constexpr int kMaxLeadingSegments = 64;

struct ExifDataDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataDeleter>;

// Where the next segment's bytes come from: a file or a block of memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads exactly `size` bytes at `offset`; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) = 0;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(InputFile& file) : m_file(file) {}
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        return m_file.ReadAt(offset, out, size);
    }

private:
    InputFile& m_file;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        if (m_data == nullptr || offset > m_size || size > m_size - offset) return false;
        std::memcpy(out, m_data + offset, size);
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// The payload of the first APP1 segment that starts with "Exif\0\0", searched among the
// segments before the image data; empty when there is none.
std::vector<std::uint8_t> FindExifPayload(ByteSource& source) {
    std::uint8_t bytes[2];
    if (!source.ReadAt(0, bytes, 2) || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
    std::uint64_t offset = 2;
    for (int segment = 0; segment < kMaxLeadingSegments; ++segment) {
        // A marker is FF and a code; further FF bytes before the code are fill.
        if (!source.ReadAt(offset, bytes, 1) || bytes[0] != 0xFF) return {};
        std::uint8_t code = 0xFF;
        for (int fill = 0; code == 0xFF && fill < 16; ++fill) {
            if (!source.ReadAt(++offset, &code, 1)) return {};
        }
        ++offset;
        if (code == 0xFF || code == 0x00) return {};
        if (code == 0xD8 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
        if (code == 0xDA || code == 0xD9) return {};  // image data or the end: no Exif block
        if (!source.ReadAt(offset, bytes, 2)) return {};
        const std::size_t length = std::size_t{bytes[0]} << 8 | bytes[1];
        if (length < 2) return {};
        const std::size_t payloadSize = length - 2;
        if (code == 0xE1 && payloadSize >= sizeof kExifHeader) {
            std::vector<std::uint8_t> payload(payloadSize);
            if (!source.ReadAt(offset + 2, payload.data(), payloadSize)) return {};
            if (std::memcmp(payload.data(), kExifHeader, sizeof kExifHeader) == 0) {
                return payload;
            }
        }
        offset += length;
    }
    return {};
}

// An ASCII entry's text, ending at its first zero byte and cut to the kit's field size.
std::string EntryText(ExifContent* content, ExifTag tag, std::size_t maxSize) {
    ExifEntry* entry = content ? exif_content_get_entry(content, tag) : nullptr;
    if (entry == nullptr || entry->data == nullptr) return {};
    const char* text = reinterpret_cast<const char*>(entry->data);
    std::size_t size = entry->size;
    if (const void* zero = std::memchr(text, 0, size)) {
        size = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
    }
    return std::string(text, size < maxSize ? size : maxSize);
}

bool HasDirectory(const ExifData& data) {
    for (const ExifContent* content : data.ifd) {
        if (content != nullptr && content->count > 0) return true;
    }
    return false;
}

FallbackExif Decode(ByteSource& source) {
    FallbackExif result;
    const std::vector<std::uint8_t> payload = FindExifPayload(source);
    if (payload.empty()) return result;

    ExifDataPtr data(exif_data_new());
    if (!data) return result;
    // The strict mode would add the mandatory tags a file lacks, among them a DateTime
    // of the current moment: a picture without a date would look taken now.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), payload.data(), static_cast<unsigned int>(payload.size()));
    if (!HasDirectory(*data)) return result;
    result.found = true;

    ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
    ExifContent* exif = data->ifd[EXIF_IFD_EXIF];
    result.ifd0DateTime = EntryText(ifd0, EXIF_TAG_DATE_TIME, FallbackExif::kDateTimeSize);
    if (exif != nullptr && exif_content_get_entry(exif, EXIF_TAG_DATE_TIME_ORIGINAL)) {
        result.dateTime = EntryText(exif, EXIF_TAG_DATE_TIME_ORIGINAL, FallbackExif::kDateTimeSize);
    } else {
        result.dateTime = result.ifd0DateTime;
    }
    result.cameraMake = EntryText(ifd0, EXIF_TAG_MAKE, FallbackExif::kMakeSize);
    result.cameraModel = EntryText(ifd0, EXIF_TAG_MODEL, FallbackExif::kModelSize);
    if (ExifEntry* entry = ifd0 ? exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION) : nullptr;
        entry != nullptr && entry->data != nullptr && entry->format == EXIF_FORMAT_SHORT &&
        entry->size >= 2) {
        result.orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    }
    return result;
}

}  // namespace

FallbackExif DecodeExifFallback(const std::string& path) {
    InputFile file;
    if (!file.Open(path)) return {};
    FileSource source(file);
    return Decode(source);
}

FallbackExif DecodeExifFallback(const std::uint8_t* data, std::size_t size) {
    MemorySource source(data, size);
    return Decode(source);
}

}  // namespace tavio
