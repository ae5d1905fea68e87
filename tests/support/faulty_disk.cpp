#include "support/faulty_disk.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavio::test {
namespace {

// How far the data of the file open as `fd` has come: a copy writes its temporary file from
// the start, in order.
std::uint64_t Written(int fd) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

void FlipMiddleByte(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    unsigned char byte = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const off_t at = st.st_size / 2;
        if (::pread(fd, &byte, 1, at) == 1) {
            byte ^= 0xFF;
            if (::pwrite(fd, &byte, 1, at) == 1) ::fsync(fd);
        }
    }
    ::close(fd);
}

}  // namespace

bool FaultyDisk::CopiesInKernel() {
    return !write_fault && !slow_copy;
}

bool FaultyDisk::Clone(int in, int out) {
    if (!kernel_copy_end) return Disk::Clone(in, out);
    errno = 0;  // not asked, rather than refused
    return false;
}

std::size_t FaultyDisk::KernelCopyAllowed(int out, std::size_t size) const {
    if (!kernel_copy_end) return size;
    const std::uint64_t done = Written(out);
    return done >= *kernel_copy_end
               ? 0
               : static_cast<std::size_t>(std::min<std::uint64_t>(size, *kernel_copy_end - done));
}

ssize_t FaultyDisk::CopyRange(int in, int out, std::size_t size) {
    const std::size_t allowed = KernelCopyAllowed(out, size);
    return allowed > 0 ? Disk::CopyRange(in, out, allowed) : 0;
}

ssize_t FaultyDisk::SendFile(int out, int in, std::size_t size) {
    const std::size_t allowed = KernelCopyAllowed(out, size);
    return allowed > 0 ? Disk::SendFile(out, in, allowed) : 0;
}

ssize_t FaultyDisk::Read(int fd, void* buffer, std::size_t size) {
    if (slow_copy && slow_copy->block_bytes > 0)
        size = static_cast<std::size_t>(std::min<std::uint64_t>(size, slow_copy->block_bytes));
    return Disk::Read(fd, buffer, size);
}

bool FaultyDisk::Write(int fd, const void* data, std::size_t size) {
    std::size_t allowed = size;
    if (write_fault) {
        const std::uint64_t done = Written(fd);
        allowed = done >= write_fault->after_bytes
                      ? 0
                      : static_cast<std::size_t>(
                            std::min<std::uint64_t>(size, write_fault->after_bytes - done));
    }
    if (!Disk::Write(fd, data, allowed)) return false;
    if (allowed < size) {
        errno = write_fault->error;
        return false;
    }
    if (slow_copy) pause(slow_copy->pause);
    return true;
}

bool FaultyDisk::Sync(int fd, const std::string& path) {
    if (sync_fault) {
        if (const int error = sync_fault(path)) {
            errno = error;
            return false;
        }
    }
    return Disk::Sync(fd, path);
}

bool FaultyDisk::Delete(const std::string& path) {
    if (!Disk::Delete(path)) return false;
    if (after_delete) after_delete(path);
    return true;
}

bool FaultyDisk::TakeMetadataFailure() {
    int left = metadata_failures.load();
    while (left > 0) {
        if (metadata_failures.compare_exchange_weak(left, left - 1)) {
            errno = EBUSY;
            return true;
        }
    }
    return false;
}

bool FaultyDisk::AddOwnerWrite(const std::string& path) {
    return !TakeMetadataFailure() && Disk::AddOwnerWrite(path);
}

bool FaultyDisk::SetModificationTime(const std::string& path, std::int64_t seconds) {
    return !TakeMetadataFailure() && Disk::SetModificationTime(path, seconds);
}

bool FaultyDisk::OpenForReadBack(InputFile& file, const std::string& path) {
    switch (read_back_fault ? read_back_fault(path) : ReadBackFault::kNone) {
        case ReadBackFault::kNone:
            break;
        case ReadBackFault::kFlipByte:
            FlipMiddleByte(path);
            break;
        case ReadBackFault::kRemove:
            ::unlink(path.c_str());
            break;
    }
    return Disk::OpenForReadBack(file, path);
}

}  // namespace tavio::test
