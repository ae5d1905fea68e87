#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavio::test {

// A mock UDisks2 (python3-dbusmock) on a private D-Bus daemon of its own.
class UdisksMock {
public:
    struct Device {
        std::string name;   // kernel name of the block device, e.g. "sdb1"
        std::string drive;  // drive object name; devices may share one
        unsigned major = 8;
        unsigned minor = 17;
        int busy = 0;  // DeviceBusy answers before an unmount succeeds; -1 always busy
        bool media_removable = true;
        bool can_power_off = false;
        bool eject_fails = false;
        bool unmount_fails = false;
    };

    // Why the mock cannot run here, or empty when it can.
    static std::string Unavailable();

    explicit UdisksMock(const std::vector<Device>& devices);
    ~UdisksMock();
    UdisksMock(const UdisksMock&) = delete;
    UdisksMock& operator=(const UdisksMock&) = delete;

    bool ok() const { return !m_address.empty(); }
    const std::string& address() const { return m_address; }
    const std::string& error() const { return m_error; }

    // How often the mock logged "EVENT <what>" for the block or drive object named name.
    int Count(const std::string& what, const std::string& name) const;

private:
    std::filesystem::path m_work;
    std::string m_address;
    std::string m_error;
};

}  // namespace tavio::test
