#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_file.h"

namespace tavio {

// Bytes of a file by their offset, for parsers that must not read a whole video: the file
// itself, or bytes in memory for tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly `size` bytes at `offset`; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    // `size` bytes at `offset` into `out`; false when they are not all there or exceed `limit`.
    bool Load(std::uint64_t offset, std::uint64_t size, std::uint64_t limit,
              std::vector<std::uint8_t>& out);
};

class FileByteSource final : public ByteSource {
public:
    // False when the file cannot be opened or its size read.
    bool Open(const std::string& path);
    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

private:
    InputFile m_file;
    std::uint64_t m_size = 0;
};

class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

}  // namespace tavio
