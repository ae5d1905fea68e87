/*
 * Finds the label of the removable volume that holds a path. VolumeLabelOf picks the volume by
 * mount point, then searches the by-label links for the one leading to its kernel device name, and
 * decodes that link's file name. An empty string means that some step found nothing.
 */
#include "platform/volume_label.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/removable_volumes.h"
#include "platform/system_root.h"

namespace tavio {
namespace {

bool Holds(const std::string& mount_point, const std::string& path) {
    if (mount_point == "/") return true;
    // The character after the prefix must be a slash or the end, so "/media/a" does not hold
    // "/media/ab/x".
    return path.compare(0, mount_point.size(), mount_point) == 0 &&
           (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::string DecodeUdevLabel(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "A\x20B" becomes "A B": the digits 2 and 0 give 2 * 16 + 0 = 32. Incomplete or non-hex
        // escapes are copied as they stand.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int hi = HexValue(name[i + 2]);
            const int lo = HexValue(name[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

std::string VolumeLabelOf(const std::string& path) {
    const RemovableVolume* best = nullptr;
    const std::vector<RemovableVolume> volumes = ListRemovableVolumes();
    // With nested mounts the longest mount point wins. best points into volumes, which must
    // therefore outlive it.
    for (const RemovableVolume& v : volumes)
        if (Holds(v.mount_point, path) &&
            (!best || v.mount_point.size() > best->mount_point.size()))
            best = &v;
    if (!best || best->kernel_name.empty()) return {};
    const std::string folder = SystemPath("/dev/disk/by-label");
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return {};
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        char target[4096];
        const ssize_t n = ::readlink((folder + "/" + name).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        // readlink adds no terminator, so the length has to come from n.
        const std::string link(target, static_cast<std::size_t>(n));
        const auto slash = link.rfind('/');
        // A link such as "../../sdb1" is compared by its last part, "sdb1".
        if (link.substr(slash == std::string::npos ? 0 : slash + 1) == best->kernel_name)
            return DecodeUdevLabel(name);
    }
    return {};
}

}  // namespace tavio
