#include "platform/volume_eject.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/system_root.h"
#include "platform/udisks.h"

namespace tavio {

namespace {

int KernelUnmount(const std::string& mount_point) {
    return ::umount2(mount_point.c_str(), 0) == 0 ? 0 : errno;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool SendScsi(int fd, unsigned char* cdb, unsigned char len) {
    unsigned char sense[32] = {};
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.cmd_len = len;
    io.cmdp = cdb;
    io.dxfer_direction = SG_DXFER_NONE;
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.timeout = 10000;
    return ::ioctl(fd, SG_IO, &io) == 0 && io.status == 0 && io.host_status == 0 &&
           io.driver_status == 0;
}

// What the eject tool does for a USB reader: allow medium removal, then START STOP UNIT with
// the eject bit; the CD-ROM request where the driver offers it.
bool KernelEject(const std::string& device_node) {
    Fd fd(::open(device_node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return false;
    unsigned char allow[6] = {0x1E, 0, 0, 0, 0, 0};
    unsigned char stop_eject[6] = {0x1B, 0, 0, 0, 0x02, 0};
    if (SendScsi(fd.get(), allow, 6) && SendScsi(fd.get(), stop_eject, 6)) return true;
    return ::ioctl(fd.get(), CDROMEJECT) == 0;
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// The kernel path: only root may unmount here.
VolumeEjectResult EjectWithKernel(const RemovableVolume& v, const EjectHooks& hooks,
                                  bool already_unmounted) {
    VolumeEjectResult result;
    if (already_unmounted) {
        result.unmounted = true;
    } else {
        if (!hooks.is_root()) return result;
        for (int attempt = 0; attempt < kUnmountAttempts; ++attempt) {
            const int err = hooks.kernel_unmount(v.mount_point);
            if (err == 0) {
                result.unmounted = true;
                break;
            }
            if (err != EBUSY) {
                // Another unmount may have won the race; then the volume is gone all the same.
                result.unmounted = !IsMountIdPresent(v.mount_id);
                break;
            }
            hooks.sleep(kUnmountRetryPause);
        }
        if (!result.unmounted) return result;
    }
    result.ejected = hooks.kernel_eject(SystemPath("/dev/" + v.disk_name));
    return result;
}

}  // namespace

EjectHooks DefaultEjectHooks() {
    EjectHooks h;
    h.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    h.kernel_unmount = KernelUnmount;
    h.kernel_eject = KernelEject;
    h.is_root = RunningAsRoot;
    return h;
}

EjectHooks& CurrentEjectHooks() {
    static EjectHooks hooks = DefaultEjectHooks();
    return hooks;
}

VolumeEjectResult EjectRemovableVolume(const RemovableVolume& v) {
    const EjectHooks& hooks = CurrentEjectHooks();
    // A volume unmounted meanwhile (by the desktop, or by an earlier item of the same list) is
    // safe already; its medium is still ejected.
    const bool already_unmounted = !IsMountIdPresent(v.mount_id);

    auto client = UdisksClient::Connect(hooks.bus_address);
    std::string block, drive;
    if (!client || client->FindBlock(v.major, v.minor, block, drive) != UdisksClient::Status::kOk)
        return EjectWithKernel(v, hooks, already_unmounted);

    VolumeEjectResult result;
    if (already_unmounted) {
        result.unmounted = true;
    } else {
        for (int attempt = 0; attempt < kUnmountAttempts; ++attempt) {
            const auto status = client->Unmount(block);
            if (status == UdisksClient::Status::kOk ||
                status == UdisksClient::Status::kNotMounted) {
                result.unmounted = true;
                break;
            }
            if (status != UdisksClient::Status::kBusy) {
                // Refused for another reason (not authorised, for one): root can still do it.
                if (hooks.is_root()) return EjectWithKernel(v, hooks, false);
                return result;
            }
            hooks.sleep(kUnmountRetryPause);
        }
        if (!result.unmounted) return result;
    }

    UdisksClient::DriveInfo info;
    if (client->GetDriveInfo(drive, info)) {
        if (info.media_removable)
            result.ejected = client->Eject(drive) == UdisksClient::Status::kOk;
        else if (info.can_power_off)
            result.ejected = client->PowerOff(drive) == UdisksClient::Status::kOk;
    }
    return result;
}

}  // namespace tavio
