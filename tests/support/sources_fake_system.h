#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavio::test {

// A fake system root for detection and ejection: a sysfs tree and a mountinfo whose mount
// points are real temporary folders. Installs itself as the system root and forgets drive
// letters while it lives.
class FakeSystem {
public:
    enum class Kind {
        kUsbRemovable,  // USB reader or stick: removable 1
        kUsbHardDisk,   // removable 0
        kFixedDisk,     // SATA/NVMe: removable 0
        kSdBuiltIn,     // mmcblk with device/type SD, removable 0
        kSdCombo,       // mmcblk with device/type SDcombo
        kEmmc,          // mmcblk with device/type MMC
        kOptical,       // sr: removable 1
    };

    struct Volume {
        Kind kind = Kind::kUsbRemovable;
        std::string disk;       // e.g. "sdb"
        std::string partition;  // e.g. "sdb1"; empty for a whole-disk file system
        unsigned major = 8;
        unsigned minor = 17;
        std::string label;  // mount point folder name; may hold blanks
        bool dcim = true;
        bool dcim_is_file = false;
    };

    FakeSystem();
    ~FakeSystem();
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    // Adds the device and mounts it; answers the mount point.
    std::string Mount(const Volume& v);
    // A second mount of an already mounted device (a bind mount of its root or a sub-folder).
    std::string BindMount(const Volume& v, const std::string& sub_root, const std::string& name);
    // A mount that is no block device (tmpfs, network).
    void MountVirtual(const std::string& fs_type, const std::string& name, bool dcim);
    // The device goes away (card pulled out) while its mount stays behind.
    void Unplug(const Volume& v);
    // Removes the volume's mount line(s).
    void Unmount(const std::string& mount_point);

    const std::filesystem::path& root() const { return m_root; }
    const std::filesystem::path& mounts() const { return m_mounts; }

private:
    struct Line {
        int id;
        std::string text;
        std::string mount_point;
    };
    void AddDevice(const Volume& v);
    void WriteMountInfo();
    static std::string Escape(const std::string& s);

    std::filesystem::path m_root;
    std::filesystem::path m_mounts;
    std::vector<Line> m_lines;
    int m_next_id = 100;
};

}  // namespace tavio::test
