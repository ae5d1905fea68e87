#include "imaging/picture.h"

#include <vector>

#include "platform/input_file.h"

namespace tavio {

namespace {

std::vector<std::uint8_t>& FileBuffer() {
    thread_local std::vector<std::uint8_t> buffer;
    return buffer;
}

}  // namespace

class Picture::Sink : public jpeg::DecodeSink {
public:
    Sink(PixelBuffer* buffer, int scale_denom, const SizeNeed* need, bool keep_markers,
         std::vector<JpegMarker>* markers)
        : m_buffer(buffer),
          m_scale(scale_denom),
          m_need(need),
          m_keep(keep_markers),
          m_markers(markers) {}

    int ChooseScale(int full_width, int full_height) noexcept override {
        if (!m_need) return m_scale;
        int min_w = full_width, min_h = full_height;
        try {
            (*m_need)(full_width, full_height, &min_w, &min_h);
        } catch (...) {
            return 1;
        }
        for (int d : {8, 4, 2}) {
            int w = (full_width + d - 1) / d, h = (full_height + d - 1) / d;
            if (w >= min_w && h >= min_h) return d;
        }
        return 1;
    }
    std::uint8_t* Acquire(int width, int height, int channels) noexcept override {
        std::size_t bytes = 0;
        if (!PixelBytes(width, height, channels, &bytes)) return nullptr;
        if (!m_buffer->Reserve(bytes)) return nullptr;
        return m_buffer->data();
    }
    void OnMarker(int code, const std::uint8_t* data, unsigned size) noexcept override {
        if (!m_keep) return;
        try {
            m_markers->push_back(JpegMarker{code, std::vector<std::uint8_t>(data, data + size)});
        } catch (...) {
            m_failed = true;
        }
    }
    bool failed() const { return m_failed; }

private:
    PixelBuffer* m_buffer;
    int m_scale;
    const SizeNeed* m_need;
    bool m_keep;
    std::vector<JpegMarker>* m_markers;
    bool m_failed = false;
};

bool Picture::Decode(const std::uint8_t* data, std::size_t size, int scale_denom,
                     bool keep_metadata, const SizeNeed* need) {
    Clear();
    m_error.clear();
    std::vector<JpegMarker> markers;
    Sink sink(&m_pixels, scale_denom, need, keep_metadata, &markers);
    jpeg::DecodeOptions options;
    options.keep_markers = keep_metadata;
    jpeg::DecodeInfo info;
    if (!jpeg::Decode(data, size, options, &sink, &info, &m_error)) return false;
    if (sink.failed()) {
        m_error = "not enough memory for the metadata";
        return false;
    }
    m_width = info.width;
    m_height = info.height;
    m_channels = info.channels;
    m_source_width = info.full_width;
    m_source_height = info.full_height;
    m_markers = std::move(markers);
    return true;
}

bool Picture::LoadFile(const std::string& path, int scale_denom, bool keep_metadata,
                       const SizeNeed* need) {
    std::vector<std::uint8_t>& buffer = FileBuffer();
    std::string error;
    if (!ReadWholeFile(path, buffer, &error)) {
        Clear();
        m_error = error;
        return false;
    }
    bool ok = Decode(buffer.data(), buffer.size(), scale_denom, keep_metadata, need);
    // Keep the buffer's room for the next file, unless one odd file made it huge.
    if (buffer.capacity() > (std::size_t{64} << 20)) std::vector<std::uint8_t>().swap(buffer);
    return ok;
}

bool Picture::Load(const std::string& path, int scale_denom, bool keep_metadata) {
    return LoadFile(path, scale_denom, keep_metadata, nullptr);
}

bool Picture::LoadFromMemory(const std::uint8_t* data, std::size_t size, int scale_denom,
                             bool keep_metadata) {
    return Decode(data, size, scale_denom, keep_metadata, nullptr);
}

bool Picture::LoadCovering(const std::string& path, const SizeNeed& need) {
    return LoadFile(path, kFullScale, false, &need);
}

bool Picture::LoadCoveringFromMemory(const std::uint8_t* data, std::size_t size,
                                     const SizeNeed& need) {
    return Decode(data, size, kFullScale, false, &need);
}
}  // namespace tavio
