#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavio {

// A file opened for reading, closed when the object goes. The one way the program reads a
// file's bytes.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False with errno set when the file cannot be opened.
    bool Open(const std::string& path);
    // Opens a file to read it back from the disk rather than from the page cache. Where the
    // file system allows it the reads bypass the cache (O_DIRECT): then Read must be given a
    // buffer aligned to kDiskAlignment and a size that is a multiple of it. Elsewhere the file's
    // cached pages are dropped first; only clean pages can be, so the file must have been made
    // durable (fsync) before. Direct reads ask for no more than the file's size at opening,
    // rounded up to kDiskAlignment (asking for more costs the kernel a zero-fill of the rest),
    // and go on past it should the file have grown.
    bool OpenFromDisk(const std::string& path);
    static constexpr std::size_t kDiskAlignment = 4096;
    bool IsOpen() const { return m_fd >= 0; }
    // Hints that the file is read once from start to end (larger read-ahead).
    void AdviseSequential();
    // Reads up to `size` bytes, fewer only at the end of the file; 0 at the end, -1 on error.
    std::int64_t Read(void* buffer, std::size_t size);
    // Reads exactly `size` bytes at `offset`, without moving the position of Read; false when
    // they are not all there or the read fails.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size);
    // Size of the open file, -1 when its status cannot be read.
    std::int64_t Size() const;
    void Close();

private:
    // How much of `wanted` a direct read asks for: up to the size seen at opening.
    std::size_t DirectRequest(std::size_t wanted) const;

    int m_fd = -1;
    bool m_direct = false;          // reads bypass the page cache
    bool m_ended = false;           // a direct read came short: the end of the file
    std::uint64_t m_offset = 0;     // of the next direct read
    std::uint64_t m_known_end = 0;  // the file's size when opened for direct reads
};

// The whole content of a file into `out` (its old content dropped, its capacity reused);
// false with `error` saying why (path and the system's reason) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error);

// The whole content of a file as text; nothing when it is absent or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace tavio
