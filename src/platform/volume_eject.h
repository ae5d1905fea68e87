#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/removable_volumes.h"

namespace tavio {

// What ejection needs from the system, replaceable so that tests need neither hardware, root,
// nor the real system bus, and do not wait for the retry pauses.
struct EjectHooks {
    std::function<void(std::chrono::milliseconds)> sleep;
    // D-Bus address of the bus udisks2 is asked on; empty for the system bus.
    std::string bus_address;
    // Fallback without udisks2 (root only): unmount a mount point, answering 0 or an errno.
    std::function<int(const std::string& mount_point)> kernel_unmount;
    // Fallback: ask the whole-disk device node to eject its medium.
    std::function<bool(const std::string& device_node)> kernel_eject;
    std::function<bool()> is_root;
};

// The process-wide hooks (real system by default).
EjectHooks& CurrentEjectHooks();
EjectHooks DefaultEjectHooks();

// Unmount attempts and the pause after each refused one: a busy card costs about 5 s.
inline constexpr int kUnmountAttempts = 10;
inline constexpr std::chrono::milliseconds kUnmountRetryPause{500};

struct VolumeEjectResult {
    bool unmounted = false;  // the volume is no longer mounted: safe to pull out
    bool ejected = false;    // the medium was ejected or the drive powered off as well
};

// Unmounts the volume (udisks2 Filesystem.Unmount, retried while busy; as root without udisks2,
// umount2 retried on EBUSY, never lazy), then ejects the medium (Drive.Eject when removable
// media, else Drive.PowerOff when the drive can; eject ioctls in the fallback).
VolumeEjectResult EjectRemovableVolume(const RemovableVolume& volume);

}  // namespace tavio
