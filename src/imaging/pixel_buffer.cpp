#include "imaging/pixel_buffer.h"

#include <new>
#include <utility>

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

}  // namespace

bool PixelBytes(int width, int height, int channels, std::size_t* bytes) {
    if (width <= 0 || height <= 0 || channels <= 0) return false;
    std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (n > kMaxPictureBytes / static_cast<std::size_t>(channels)) return false;
    *bytes = n * static_cast<std::size_t>(channels);
    return true;
}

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
}  // namespace tavio
