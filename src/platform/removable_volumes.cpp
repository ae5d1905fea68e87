#include "platform/removable_volumes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <mutex>

#include "platform/mountinfo.h"
#include "platform/system_root.h"

namespace tavio {

namespace fs = std::filesystem;

namespace {

// First line of a small sysfs attribute, without the newline; empty when unreadable.
std::string ReadAttribute(const fs::path& path) {
    std::string line;
    if (!ReadSmallFile(path.string(), line)) return {};
    if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

bool IsRemovableBlockDevice(unsigned major, unsigned minor, std::string* kernel_name,
                            std::string* disk_name) {
    if (major == 0) return false;  // tmpfs, proc, network file systems, overlays
    const fs::path link =
        SystemPath("/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor));
    std::error_code ec;
    fs::path target = fs::read_symlink(link, ec);
    if (ec) return false;
    fs::path device = target.is_absolute() ? fs::path(SystemRoot() + target.string())
                                           : (link.parent_path() / target).lexically_normal();
    fs::path disk = device;
    struct stat st {};
    if (::stat((device / "partition").c_str(), &st) == 0) disk = device.parent_path();
    const std::string name = disk.filename().string();

    bool removable = false;
    if (StartsWith(name, "sr")) {
        removable = false;  // optical drives report removable 1 but never hold cards
    } else if (StartsWith(name, "mmcblk")) {
        // Built-in SD readers report removable 0; "MMC" is soldered eMMC.
        const std::string type = ReadAttribute(disk / "device" / "type");
        removable = type == "SD" || type == "SDcombo";
    } else if (ReadAttribute(disk / "removable") == "1") {
        const std::string scsi_type = ReadAttribute(disk / "device" / "type");
        removable = scsi_type != "4" && scsi_type != "5";  // WORM and CD/DVD drives
    }
    if (!removable) return false;
    if (kernel_name) *kernel_name = device.filename().string();
    if (disk_name) *disk_name = name;
    return true;
}

namespace {

std::vector<RemovableVolume> ClassifyMounts(std::vector<MountEntry> mounts) {
    std::vector<RemovableVolume> out;
    for (auto& m : mounts) {
        if (m.major == 0 || m.root != "/") continue;
        bool seen = false;
        for (const auto& v : out)
            seen = seen || (v.major == m.major && v.minor == m.minor);
        if (seen) continue;
        RemovableVolume v;
        if (!IsRemovableBlockDevice(m.major, m.minor, &v.kernel_name, &v.disk_name)) continue;
        v.mount_id = m.mount_id;
        v.major = m.major;
        v.minor = m.minor;
        v.mount_point = std::move(m.mount_point);
        while (v.mount_point.size() > 1 && v.mount_point.back() == '/')
            v.mount_point.pop_back();
        v.fs_type = std::move(m.fs_type);
        v.source = std::move(m.source);
        out.push_back(std::move(v));
    }
    return out;
}

// The last mount table and what it held. A mounted device cannot change what it is, and every
// mount or unmount changes the table's text (mount IDs included), so an unchanged text spares
// the sysfs probes on each detection tick; only the devices' presence is checked again.
struct VolumeCache {
    std::mutex mutex;
    std::string root;
    std::string text;
    std::vector<RemovableVolume> volumes;
    bool valid = false;
};

VolumeCache& Cache() {
    static VolumeCache cache;
    return cache;
}

}  // namespace

std::vector<RemovableVolume> ListRemovableVolumes() {
    const std::string root = SystemRoot();
    std::string text;
    if (!ReadSmallFile(root + "/proc/self/mountinfo", text)) return {};
    VolumeCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.valid && cache.root == root && cache.text == text) {
            // A card pulled without unmounting leaves its mount behind but its device goes.
            bool devices_present = true;
            for (const auto& v : cache.volumes) {
                struct stat st {};
                const std::string link = root + "/sys/dev/block/" + std::to_string(v.major) + ":" +
                                         std::to_string(v.minor);
                devices_present = devices_present && ::lstat(link.c_str(), &st) == 0;
            }
            if (devices_present) return cache.volumes;
        }
    }
    auto volumes = ClassifyMounts(ParseMountInfo(text));
    std::lock_guard lock(cache.mutex);
    cache.root = root;
    cache.text = std::move(text);
    cache.volumes = volumes;
    cache.valid = true;
    return volumes;
}

bool IsMountIdPresent(int mount_id) {
    for (const auto& m : ReadMountInfo())
        if (m.mount_id == mount_id) return true;
    return false;
}

bool CanReadDirectory(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystemTotalBytes(const std::string& path, std::uint64_t& bytes) {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0) return false;
    bytes = static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
    return true;
}

}  // namespace tavio
