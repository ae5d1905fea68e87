#include "naming/byte_source.h"

#include <cstring>

namespace tavio {

bool ByteSource::Load(std::uint64_t offset, std::uint64_t size, std::uint64_t limit,
                      std::vector<std::uint8_t>& out) {
    const std::uint64_t total = Size();
    if (size > limit || offset > total || size > total - offset) return false;
    out.resize(static_cast<std::size_t>(size));
    return size == 0 || ReadAt(offset, out.data(), out.size());
}

bool FileByteSource::Open(const std::string& path) {
    if (!m_file.Open(path)) return false;
    const std::int64_t size = m_file.Size();
    if (size < 0) return false;
    m_size = static_cast<std::uint64_t>(size);
    return true;
}

bool FileByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    return m_file.ReadAt(offset, buffer, size);
}

bool MemoryByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    if (offset > m_size || size > m_size - offset) return false;
    if (size > 0) std::memcpy(buffer, m_data + offset, size);
    return true;
}

}  // namespace tavio
