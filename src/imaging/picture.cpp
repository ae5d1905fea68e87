#include "imaging/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/input_file.h"
#include "platform/replace_file.h"

namespace tavio {

namespace {

// Larger pictures are refused rather than risking the process on one absurd header.
constexpr std::size_t kMaxPictureBytes = std::size_t{1536} << 20;
// Blocks at least this big are kept for reuse when released.
constexpr std::size_t kPoolMinBytes = std::size_t{1} << 20;
constexpr std::size_t kPoolSlots = 3;

struct BufferPool {
    struct Block {
        std::uint8_t* data = nullptr;
        std::size_t capacity = 0;
    };
    Block blocks[kPoolSlots];

    ~BufferPool() {
        for (Block& b : blocks)
            delete[] b.data;
    }
    // The smallest kept block that holds `size` bytes.
    Block Take(std::size_t size) {
        Block* best = nullptr;
        for (Block& b : blocks) {
            if (b.data && b.capacity >= size && (!best || b.capacity < best->capacity)) best = &b;
        }
        if (!best) return {};
        return std::exchange(*best, Block{});
    }
    void Give(std::uint8_t* data, std::size_t capacity) {
        Block* slot = nullptr;
        for (Block& b : blocks) {
            if (!b.data) {
                slot = &b;
                break;
            }
            if (!slot || b.capacity < slot->capacity) slot = &b;
        }
        if (slot->data && slot->capacity >= capacity) {
            delete[] data;
            return;
        }
        delete[] slot->data;
        *slot = {data, capacity};
    }
};

BufferPool& Pool() {
    thread_local BufferPool pool;
    return pool;
}

bool CheckedSize(int width, int height, int channels, std::size_t* bytes) {
    if (width <= 0 || height <= 0 || channels <= 0) return false;
    std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (n > kMaxPictureBytes / static_cast<std::size_t>(channels)) return false;
    *bytes = n * static_cast<std::size_t>(channels);
    return true;
}

std::vector<std::uint8_t>& FileBuffer() {
    thread_local std::vector<std::uint8_t> buffer;
    return buffer;
}

inline std::uint8_t Clamp255(int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

// ---- PixelBuffer ----

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    Release();
}

void PixelBuffer::swap(PixelBuffer& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_capacity, other.m_capacity);
}

bool PixelBuffer::Reserve(std::size_t size) noexcept {
    if (size <= m_capacity && m_data) return true;
    Release();
    if (size >= kPoolMinBytes) {
        BufferPool::Block b = Pool().Take(size);
        if (b.data) {
            m_data = b.data;
            m_capacity = b.capacity;
            return true;
        }
    }
    m_data = new (std::nothrow) std::uint8_t[size == 0 ? 1 : size];
    m_capacity = m_data ? size : 0;
    return m_data != nullptr;
}

void PixelBuffer::Release() noexcept {
    if (!m_data) return;
    if (m_capacity >= kPoolMinBytes) {
        Pool().Give(m_data, m_capacity);
    } else {
        delete[] m_data;
    }
    m_data = nullptr;
    m_capacity = 0;
}

// ---- loading ----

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
        if (!CheckedSize(width, height, channels, &bytes)) return nullptr;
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

Picture::Picture(const Picture& other)
    : m_width(other.m_width),
      m_height(other.m_height),
      m_channels(other.m_channels),
      m_source_width(other.m_source_width),
      m_source_height(other.m_source_height),
      m_quality(other.m_quality),
      m_subsampling(other.m_subsampling),
      m_progressive(other.m_progressive),
      m_markers(other.m_markers) {
    if (other.IsValid()) {
        std::size_t bytes = Stride() * static_cast<std::size_t>(m_height);
        if (m_pixels.Reserve(bytes)) {
            std::memcpy(m_pixels.data(), other.m_pixels.data(), bytes);
        } else {
            Clear();
            m_error = "not enough memory to copy the picture";
        }
    }
}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        Picture copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Picture::Clear() {
    m_width = m_height = m_channels = 0;
    m_source_width = m_source_height = 0;
    m_markers.clear();
}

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

bool Picture::Create(int width, int height, int bpp, RgbColor fill) {
    Clear();
    int channels = bpp == 8 ? 1 : bpp == 24 ? 3 : 0;
    std::size_t bytes = 0;
    if (!CheckedSize(width, height, channels, &bytes) || !m_pixels.Reserve(bytes)) {
        m_error = "cannot create a picture of that size";
        return false;
    }
    m_width = m_source_width = width;
    m_height = m_source_height = height;
    m_channels = channels;
    std::uint8_t* p = m_pixels.data();
    if (channels == 1) {
        std::memset(p, fill.r, bytes);
    } else {
        for (std::size_t i = 0; i < bytes; i += 3) {
            p[i] = fill.r;
            p[i + 1] = fill.g;
            p[i + 2] = fill.b;
        }
    }
    return true;
}

// ---- pixel operations ----

bool Picture::IncreaseBpp(int bpp) {
    if (!IsValid() || bpp != 24) return false;
    if (m_channels == 3) return true;
    std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    PixelBuffer out;
    if (!out.Reserve(pixels * 3)) return false;
    const std::uint8_t* s = m_pixels.data();
    std::uint8_t* d = out.data();
    for (std::size_t i = 0; i < pixels; ++i, d += 3)
        d[0] = d[1] = d[2] = s[i];
    m_pixels.swap(out);
    m_channels = 3;
    return true;
}

namespace {

// Averages fx x fy blocks (partial blocks at the right and bottom average what they hold).
void BoxReduce(const std::uint8_t* src, int sw, int sh, int c, int fx, int fy, std::uint8_t* dst,
               int dw, int dh) {
    std::vector<std::uint32_t> acc(static_cast<std::size_t>(dw) * c);
    const std::size_t sstride = static_cast<std::size_t>(sw) * c;
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0u);
        int y0 = y * fy, y1 = std::min(sh, y0 + fy);
        for (int sy = y0; sy < y1; ++sy) {
            const std::uint8_t* row = src + sstride * sy;
            for (int x = 0; x < dw; ++x) {
                int x0 = x * fx, x1 = std::min(sw, x0 + fx);
                std::uint32_t* a = &acc[static_cast<std::size_t>(x) * c];
                const std::uint8_t* p = row + static_cast<std::size_t>(x0) * c;
                for (int sx = x0; sx < x1; ++sx, p += c) {
                    for (int k = 0; k < c; ++k)
                        a[k] += p[k];
                }
            }
        }
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * dw * c;
        for (int x = 0; x < dw; ++x) {
            int x0 = x * fx, x1 = std::min(sw, x0 + fx);
            std::uint32_t n = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
            for (int k = 0; k < c; ++k) {
                out[x * c + k] = static_cast<std::uint8_t>(
                    (acc[static_cast<std::size_t>(x) * c + k] + n / 2) / n);
            }
        }
    }
}

struct Tap {
    int i0, i1, w1;  // sample = s[i0] * (256 - w1) + s[i1] * w1
};

std::vector<Tap> BilinearTaps(int src, int dst) {
    std::vector<Tap> taps(static_cast<std::size_t>(dst));
    double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        double s = (i + 0.5) * scale - 0.5;
        if (s < 0) s = 0;
        int i0 = static_cast<int>(s);
        if (i0 > src - 1) i0 = src - 1;
        int i1 = std::min(i0 + 1, src - 1);
        int w1 = static_cast<int>(std::lround((s - i0) * 256));
        if (i1 == i0) w1 = 0;
        taps[static_cast<std::size_t>(i)] = {i0, i1, w1};
    }
    return taps;
}

void Bilinear(const std::uint8_t* src, int sw, int sh, int c, std::uint8_t* dst, int dw, int dh) {
    std::vector<Tap> xt = BilinearTaps(sw, dw), yt = BilinearTaps(sh, dh);
    const std::size_t sstride = static_cast<std::size_t>(sw) * c;
    const std::size_t hstride = static_cast<std::size_t>(dw) * c;
    // Rows interpolated horizontally, 8 fractional bits: the upper and lower source row of the
    // current output row. Source rows are visited in order, so each is computed once.
    std::vector<std::uint16_t> upper(hstride), lower(hstride);
    int have_upper = -1, have_lower = -1;
    auto horizontal = [&](int sy, std::vector<std::uint16_t>& out) {
        const std::uint8_t* row = src + sstride * sy;
        for (int x = 0; x < dw; ++x) {
            const Tap& t = xt[static_cast<std::size_t>(x)];
            const std::uint8_t* a = row + static_cast<std::size_t>(t.i0) * c;
            const std::uint8_t* b = row + static_cast<std::size_t>(t.i1) * c;
            for (int k = 0; k < c; ++k) {
                out[static_cast<std::size_t>(x * c + k)] =
                    static_cast<std::uint16_t>(a[k] * (256 - t.w1) + b[k] * t.w1);
            }
        }
    };
    for (int y = 0; y < dh; ++y) {
        const Tap& t = yt[static_cast<std::size_t>(y)];
        if (t.i0 != have_upper) {
            if (t.i0 == have_lower) {
                upper.swap(lower);
                have_upper = have_lower;
                have_lower = -1;
            } else {
                horizontal(t.i0, upper);
                have_upper = t.i0;
            }
        }
        if (t.i1 != have_lower) {
            horizontal(t.i1, lower);
            have_lower = t.i1;
        }
        std::uint8_t* out = dst + hstride * y;
        const std::uint32_t w1 = static_cast<std::uint32_t>(t.w1), w0 = 256 - w1;
        for (std::size_t i = 0; i < hstride; ++i) {
            out[i] = static_cast<std::uint8_t>((upper[i] * w0 + lower[i] * w1 + 32768) >> 16);
        }
    }
}

}  // namespace

bool Picture::Resample(int width, int height) {
    if (!IsValid()) return false;
    std::size_t bytes = 0;
    if (!CheckedSize(width, height, m_channels, &bytes)) return false;
    if (width == m_width && height == m_height) return true;

    const std::uint8_t* src = m_pixels.data();
    int sw = m_width, sh = m_height;
    PixelBuffer reduced;
    int fx = std::max(1, sw / width), fy = std::max(1, sh / height);
    if (fx > 1 || fy > 1) {
        int rw = (sw + fx - 1) / fx, rh = (sh + fy - 1) / fy;
        if (!reduced.Reserve(static_cast<std::size_t>(rw) * rh * m_channels)) return false;
        BoxReduce(src, sw, sh, m_channels, fx, fy, reduced.data(), rw, rh);
        src = reduced.data();
        sw = rw;
        sh = rh;
    }
    PixelBuffer out;
    if (!out.Reserve(bytes)) return false;
    if (sw == width && sh == height) {
        std::memcpy(out.data(), src, bytes);
    } else {
        Bilinear(src, sw, sh, m_channels, out.data(), width, height);
    }
    m_pixels.swap(out);
    m_width = width;
    m_height = height;
    return true;
}

bool Picture::Thumbnail(int width, int height, RgbColor canvas) {
    if (!IsValid() || width <= 0 || height <= 0) return false;
    if (m_channels == 1 && !(canvas.r == canvas.g && canvas.g == canvas.b)) {
        if (!IncreaseBpp(24)) return false;
    }
    if (m_width > width || m_height > height) {
        // Integer arithmetic keeps exact fits exact (4000 x 3000 into 128 x 128 is 128 x 96).
        long long w = m_width, h = m_height;
        int nw, nh;
        if (w * height >= h * width) {
            nw = width;
            nh = static_cast<int>(std::max(1LL, h * width / w));
        } else {
            nh = height;
            nw = static_cast<int>(std::max(1LL, w * height / h));
        }
        if (!Resample(nw, nh)) return false;
    }
    if (m_width == width && m_height == height) return true;

    Picture framed;
    framed.Create(width, height, GetBpp(), canvas);
    if (!framed.IsValid()) return false;
    int left = (width - m_width) / 2, top = (height - m_height) / 2;
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(framed.MutableRow(top + y) + static_cast<std::size_t>(left) * m_channels,
                    Row(y), Stride());
    }
    m_pixels.swap(framed.m_pixels);
    m_width = width;
    m_height = height;
    return true;
}

bool Picture::UnsharpMask(float radius, float amount, int threshold) {
    if (!IsValid()) return false;
    if (!(radius > 0) || amount == 0) return true;
    // The kernel reaches out to `radius`, where the Gaussian has fallen to 1/255.
    const double sigma = radius / std::sqrt(2.0 * std::log(255.0));
    const int reach = std::max(1, static_cast<int>(std::ceil(radius)));
    std::vector<int> kernel(static_cast<std::size_t>(2 * reach + 1));
    {
        std::vector<double> k(kernel.size());
        double sum = 0;
        for (int i = -reach; i <= reach; ++i) {
            k[static_cast<std::size_t>(i + reach)] = std::exp(-(i * i) / (2 * sigma * sigma));
            sum += k[static_cast<std::size_t>(i + reach)];
        }
        int total = 0;
        for (std::size_t i = 0; i < k.size(); ++i) {
            kernel[i] = static_cast<int>(std::lround(k[i] / sum * 4096));
            total += kernel[i];
        }
        kernel[static_cast<std::size_t>(reach)] += 4096 - total;
    }
    const int w = m_width, h = m_height, c = m_channels;
    const std::size_t stride = Stride();
    const std::size_t count = stride * static_cast<std::size_t>(h);
    // Horizontal pass into 16-bit values with 4 extra bits, then vertical into the blur.
    std::vector<std::uint16_t> across(count);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = Row(y);
        std::uint16_t* out = &across[stride * static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < c; ++k) {
                int sum = 0;
                for (int i = -reach; i <= reach; ++i) {
                    int sx = std::clamp(x + i, 0, w - 1);
                    sum += kernel[static_cast<std::size_t>(i + reach)] * row[sx * c + k];
                }
                out[x * c + k] = static_cast<std::uint16_t>((sum + 128) >> 8);
            }
        }
    }
    const int gain = static_cast<int>(std::lround(amount * 256));
    std::vector<std::uint8_t> sharpened(count);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = Row(y);
        std::uint8_t* out = &sharpened[stride * static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < stride; ++i) {
            int sum = 0;
            for (int k = -reach; k <= reach; ++k) {
                int sy = std::clamp(y + k, 0, h - 1);
                sum += kernel[static_cast<std::size_t>(k + reach)] *
                       across[stride * static_cast<std::size_t>(sy) + i];
            }
            int blurred = (sum + (1 << 15)) >> 16;
            int diff = row[i] - blurred;
            if (std::abs(diff) >= threshold) {
                out[i] = Clamp255(row[i] + (diff * gain + (diff >= 0 ? 128 : -128)) / 256);
            } else {
                out[i] = row[i];
            }
        }
    }
    std::memcpy(m_pixels.data(), sharpened.data(), count);
    return true;
}

namespace {

// dst is h x w; clockwise: dst(x', y') = src(y', h - 1 - x'); counter-clockwise:
// dst(x', y') = src(w - 1 - y', x').
void QuarterTurn(const std::uint8_t* src, int w, int h, int c, bool clockwise, std::uint8_t* dst) {
    const int dw = h, dh = w;
    const std::size_t sstride = static_cast<std::size_t>(w) * c;
    const std::size_t dstride = static_cast<std::size_t>(dw) * c;
    constexpr int kTile = 32;
    for (int ty = 0; ty < dh; ty += kTile) {
        for (int tx = 0; tx < dw; tx += kTile) {
            int ey = std::min(dh, ty + kTile), ex = std::min(dw, tx + kTile);
            for (int y = ty; y < ey; ++y) {
                std::uint8_t* out = dst + dstride * y + static_cast<std::size_t>(tx) * c;
                for (int x = tx; x < ex; ++x, out += c) {
                    int sx = clockwise ? y : w - 1 - y;
                    int sy = clockwise ? h - 1 - x : x;
                    const std::uint8_t* in = src + sstride * sy + static_cast<std::size_t>(sx) * c;
                    for (int k = 0; k < c; ++k)
                        out[k] = in[k];
                }
            }
        }
    }
}

}  // namespace

bool Picture::RotateRight() {
    if (!IsValid()) return false;
    PixelBuffer out;
    if (!out.Reserve(Stride() * static_cast<std::size_t>(m_height))) return false;
    QuarterTurn(m_pixels.data(), m_width, m_height, m_channels, true, out.data());
    m_pixels.swap(out);
    std::swap(m_width, m_height);
    return true;
}

bool Picture::RotateLeft() {
    if (!IsValid()) return false;
    PixelBuffer out;
    if (!out.Reserve(Stride() * static_cast<std::size_t>(m_height))) return false;
    QuarterTurn(m_pixels.data(), m_width, m_height, m_channels, false, out.data());
    m_pixels.swap(out);
    std::swap(m_width, m_height);
    return true;
}

// ---- saving and reading ----

bool Picture::Encode(jpeg::EncodedJpeg* out) {
    if (!IsValid()) {
        m_error = "no picture to save";
        return false;
    }
    std::vector<jpeg::MarkerRef> refs;
    refs.reserve(m_markers.size());
    for (const JpegMarker& m : m_markers) {
        refs.push_back({m.code, m.data.data(), static_cast<unsigned>(m.data.size())});
    }
    jpeg::EncodeRequest request;
    request.pixels = m_pixels.data();
    request.width = m_width;
    request.height = m_height;
    request.channels = m_channels;
    request.quality = m_quality;
    request.subsampling = m_subsampling;
    request.progressive = m_progressive;
    request.markers = refs.data();
    request.marker_count = refs.size();
    return jpeg::Encode(request, out, &m_error);
}

bool Picture::Save(const std::string& path, bool durable) {
    jpeg::EncodedJpeg encoded;
    if (!Encode(&encoded)) return false;
    return ReplaceFileContents(path, encoded.data, encoded.size, durable, &m_error);
}

RgbColor Picture::GetPixelColor(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    const std::uint8_t* p = Row(m_height - 1 - y) + static_cast<std::size_t>(x) * m_channels;
    if (m_channels == 1) return {p[0], p[0], p[0]};
    return {p[0], p[1], p[2]};
}

}  // namespace tavio
