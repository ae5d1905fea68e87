#pragma once

#include <memory>
#include <string>

namespace tavio {

// A connection to udisks2, the desktop's disk service, over the system D-Bus.
class UdisksClient {
public:
    enum class Status {
        kOk,
        kBusy,         // org.freedesktop.UDisks2.Error.DeviceBusy
        kNotMounted,   // already unmounted
        kUnavailable,  // no bus, or no udisks2 on it
        kFailed,       // any other refusal
    };

    struct DriveInfo {
        bool media_removable = false;
        bool ejectable = false;
        bool can_power_off = false;
    };

    // address: a D-Bus address, or empty for the system bus. Null when no bus can be reached.
    static std::unique_ptr<UdisksClient> Connect(const std::string& address);
    ~UdisksClient();
    UdisksClient(const UdisksClient&) = delete;
    UdisksClient& operator=(const UdisksClient&) = delete;

    // Finds the block object of the device major:minor and its drive object.
    Status FindBlock(unsigned major, unsigned minor, std::string& block_object,
                     std::string& drive_object);
    Status Unmount(const std::string& block_object);
    bool GetDriveInfo(const std::string& drive_object, DriveInfo& info);
    Status Eject(const std::string& drive_object);
    Status PowerOff(const std::string& drive_object);

    // D-Bus name of the last error, for diagnostics.
    const std::string& last_error() const { return m_last_error; }

private:
    struct Bus;
    explicit UdisksClient(std::unique_ptr<Bus> bus);
    Status CallWithOptions(const std::string& object, const char* interface, const char* method);

    std::unique_ptr<Bus> m_bus;
    std::string m_last_error;
};

}  // namespace tavio
