#include "support/sources_fake_system.h"

#include <fstream>
#include <random>

#include "platform/drive_letters.h"
#include "platform/system_root.h"

namespace tavio::test {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

fs::path MakeTempDir(const char* prefix) {
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() / (prefix + std::to_string(rd()));
        if (fs::create_directory(p)) return p;
    }
}

}  // namespace

FakeSystem::FakeSystem() {
    m_root = MakeTempDir("tavio-sysroot-");
    m_mounts = MakeTempDir("tavio-mounts-");
    fs::create_directories(m_root / "proc/self");
    fs::create_directories(m_root / "sys/dev/block");
    // The root file system on a fixed disk, as on every machine.
    AddDevice({Kind::kFixedDisk, "sda", "sda2", 8, 2, "", false, false});
    m_lines.push_back({1, "1 0 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw", "/"});
    m_lines.push_back({2, "2 1 0:22 / /proc rw,nosuid shared:5 - proc proc rw", "/proc"});
    WriteMountInfo();
    SetSystemRoot(m_root.string());
    ResetDriveLetters();
}

FakeSystem::~FakeSystem() {
    SetSystemRoot("");
    ResetDriveLetters();
    std::error_code ec;
    fs::remove_all(m_root, ec);
    fs::remove_all(m_mounts, ec);
}

std::string FakeSystem::Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ')
            out += "\\040";
        else if (c == '\t')
            out += "\\011";
        else if (c == '\n')
            out += "\\012";
        else if (c == '\\')
            out += "\\134";
        else
            out.push_back(c);
    }
    return out;
}

void FakeSystem::AddDevice(const Volume& v) {
    const fs::path disk = m_root / "sys/devices/fake/block" / v.disk;
    const bool is_mmc =
        v.kind == Kind::kSdBuiltIn || v.kind == Kind::kSdCombo || v.kind == Kind::kEmmc;
    const bool removable = v.kind == Kind::kUsbRemovable || v.kind == Kind::kOptical;
    WriteFile(disk / "removable", removable ? "1\n" : "0\n");
    if (is_mmc) {
        WriteFile(disk / "device/type", v.kind == Kind::kSdBuiltIn ? "SD\n"
                                        : v.kind == Kind::kSdCombo ? "SDcombo\n"
                                                                   : "MMC\n");
    } else {
        WriteFile(disk / "device/type", v.kind == Kind::kOptical ? "5\n" : "0\n");
    }
    fs::path device = disk;
    if (!v.partition.empty()) {
        device = disk / v.partition;
        WriteFile(device / "partition", "1\n");
    }
    const fs::path link =
        m_root / "sys/dev/block" / (std::to_string(v.major) + ":" + std::to_string(v.minor));
    std::error_code ec;
    fs::remove(link, ec);
    fs::create_symlink(fs::relative(device, link.parent_path()), link);
}

std::string FakeSystem::Mount(const Volume& v) {
    AddDevice(v);
    const fs::path mp = m_mounts / v.label;
    fs::create_directories(mp);
    if (v.dcim_is_file)
        WriteFile(mp / "DCIM", "not a folder");
    else if (v.dcim)
        fs::create_directories(mp / "DCIM/100CAMERA");
    const int id = m_next_id++;
    const std::string dev = "/dev/" + (v.partition.empty() ? v.disk : v.partition);
    m_lines.push_back({id,
                       std::to_string(id) + " 1 " + std::to_string(v.major) + ":" +
                           std::to_string(v.minor) + " / " + Escape(mp.string()) +
                           " rw,nosuid,nodev,relatime shared:" + std::to_string(id) + " - vfat " +
                           dev + " rw,fmask=0022,dmask=0022",
                       mp.string()});
    WriteMountInfo();
    return mp.string();
}

std::string FakeSystem::BindMount(const Volume& v, const std::string& sub_root,
                                  const std::string& name) {
    const fs::path mp = m_mounts / name;
    fs::create_directories(mp);
    const int id = m_next_id++;
    m_lines.push_back({id,
                       std::to_string(id) + " 1 " + std::to_string(v.major) + ":" +
                           std::to_string(v.minor) + " " + sub_root + " " + Escape(mp.string()) +
                           " rw,relatime - vfat /dev/" + v.partition + " rw",
                       mp.string()});
    WriteMountInfo();
    return mp.string();
}

void FakeSystem::MountVirtual(const std::string& fs_type, const std::string& name, bool dcim) {
    const fs::path mp = m_mounts / name;
    fs::create_directories(mp);
    if (dcim) fs::create_directories(mp / "DCIM");
    const int id = m_next_id++;
    m_lines.push_back({id,
                       std::to_string(id) + " 1 0:" + std::to_string(40 + id) + " / " +
                           Escape(mp.string()) + " rw,relatime - " + fs_type + " server:/x rw",
                       mp.string()});
    WriteMountInfo();
}

void FakeSystem::Unplug(const Volume& v) {
    std::error_code ec;
    fs::remove(m_root / "sys/dev/block" / (std::to_string(v.major) + ":" + std::to_string(v.minor)),
               ec);
    fs::remove_all(m_root / "sys/devices/fake/block" / v.disk / v.partition, ec);
}

void FakeSystem::Unmount(const std::string& mount_point) {
    std::erase_if(m_lines, [&](const Line& l) { return l.mount_point == mount_point; });
    WriteMountInfo();
}

void FakeSystem::WriteMountInfo() {
    std::string text;
    for (const auto& l : m_lines)
        text += l.text + "\n";
    WriteFile(m_root / "proc/self/mountinfo", text);
}

}  // namespace tavio::test
