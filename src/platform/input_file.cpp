#include "platform/input_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavio {

namespace {

// Reads the whole file in blocks, handing each to `take`; errno is set on failure.
template <typename Take>
bool ReadBlocks(InputFile& file, Take take) {
    char block[65536];
    for (;;) {
        const std::int64_t n = file.Read(block, sizeof block);
        if (n < 0) return false;
        if (n == 0) return true;
        take(block, static_cast<std::size_t>(n));
    }
}

}  // namespace

InputFile::~InputFile() {
    Close();
}

bool InputFile::Open(const std::string& path) {
    Close();
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

bool InputFile::OpenFromDisk(const std::string& path) {
    Close();
    // Direct reads come from the disk whatever the cache holds, and cost no copy through it.
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd >= 0) {
        m_direct = true;
        struct stat st;
        if (::fstat(m_fd, &st) == 0) m_known_end = static_cast<std::uint64_t>(st.st_size);
        return true;
    }
    if (errno != EINVAL) return false;  // EINVAL: the file system reads only through the cache
    if (!Open(path)) return false;
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    AdviseSequential();
    return true;
}

void InputFile::AdviseSequential() {
    if (m_fd >= 0) ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

std::size_t InputFile::DirectRequest(std::size_t wanted) const {
    // Past the size seen at opening the file has grown (or its size was not known): read on
    // uncapped until a read comes short.
    if (m_offset >= m_known_end) return wanted;
    const std::uint64_t left = m_known_end - m_offset;
    const std::uint64_t aligned = (left + kDiskAlignment - 1) / kDiskAlignment * kDiskAlignment;
    return aligned < wanted ? static_cast<std::size_t>(aligned) : wanted;
}

std::int64_t InputFile::Read(void* buffer, std::size_t size) {
    if (m_fd < 0) return -1;
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size && !m_ended) {
        const std::size_t request = m_direct ? DirectRequest(size - done) : size - done;
        const ssize_t n = ::read(m_fd, out + done, request);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        m_offset += static_cast<std::uint64_t>(n);
        // A direct read stops short only at the end of the file, whose offset is no longer
        // aligned for another.
        if (m_direct && static_cast<std::size_t>(n) < request) m_ended = true;
    }
    return static_cast<std::int64_t>(done);
}

bool InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    if (m_fd < 0) return false;
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t InputFile::Size() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

void InputFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_direct = false;
    m_ended = false;
    m_offset = 0;
    m_known_end = 0;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error) {
    out.clear();
    InputFile file;
    const bool ok = file.Open(path) && [&] {
        // Straight into the buffer, sized from the file's status (one byte more to meet the
        // end in the same read) and grown should the file grow meanwhile.
        const std::int64_t size = file.Size();
        out.resize(size > 0 ? static_cast<std::size_t>(size) + 1 : 65536);
        std::size_t have = 0;
        for (;;) {
            const std::size_t want = out.size() - have;
            const std::int64_t n = file.Read(out.data() + have, want);
            if (n < 0) return false;
            have += static_cast<std::size_t>(n);
            if (static_cast<std::size_t>(n) < want) break;  // the end
            out.resize(out.size() * 2);
        }
        out.resize(have);
        return true;
    }();
    if (!ok && error) *error = "cannot read " + path + ": " + std::strerror(errno);
    return ok;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    InputFile file;
    if (!file.Open(path)) return std::nullopt;
    std::string text;
    if (!ReadBlocks(file, [&](const char* data, std::size_t n) { text.append(data, n); }))
        return std::nullopt;
    return text;
}

}  // namespace tavio
