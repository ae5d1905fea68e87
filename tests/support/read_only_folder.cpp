#include "support/read_only_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

// Sets or clears the folder's immutable attribute; false when the file system or the process
// cannot.
bool SetImmutable(const fs::path& folder, bool on) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : m_folder(std::move(folder)) {
    std::error_code ec;
    m_perms = fs::status(m_folder, ec).permissions();
    if (ec) return;
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
    if (geteuid() == 0) m_immutable = SetImmutable(m_folder, true);
    const fs::path probe = m_folder / ".tavio-probe";
    m_held = !std::ofstream(probe).is_open();
    if (!m_held) fs::remove(probe, ec);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_immutable) SetImmutable(m_folder, false);
    std::error_code ec;
    fs::permissions(m_folder, m_perms, ec);
}

}  // namespace tavio::test
