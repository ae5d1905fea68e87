#include "platform/disk.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/input_file.h"
#include "platform/write_all.h"

namespace tavio {

bool Disk::Clone(int in, int out) {
    return ::ioctl(out, FICLONE, in) == 0;
}

ssize_t Disk::CopyRange(int in, int out, std::size_t size) {
    return ::copy_file_range(in, nullptr, out, nullptr, size, 0);
}

ssize_t Disk::SendFile(int out, int in, std::size_t size) {
    return ::sendfile(out, in, nullptr, size);
}

ssize_t Disk::Read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

bool Disk::Write(int fd, const void* data, std::size_t size) {
    return WriteAll(fd, data, size);
}

bool Disk::Sync(int fd, const std::string&) {
    return ::fsync(fd) == 0;
}

bool Disk::Delete(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool Disk::AddOwnerWrite(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    if (st.st_mode & S_IWUSR) return true;
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool Disk::SetModificationTime(const std::string& path, std::int64_t seconds) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool Disk::OpenForReadBack(InputFile& file, const std::string& path) {
    return file.OpenFromDisk(path);
}

Disk& SystemDisk() {
    static Disk disk;
    return disk;
}

}  // namespace tavio
