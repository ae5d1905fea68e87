#pragma once

#include <string>

namespace tavio {

// The per-user folder where the one-instance lock (and the window's local socket) live:
// $XDG_RUNTIME_DIR when it is set and usable, else a private folder /tmp/tavio-<uid>/ that this
// user owns with mode 0700. Ends with "/"; empty when neither can be had.
std::string InstanceFolder();

// The one-instance lock "tavio_tavio", shared by Tavio and tavio-cli: an flock on a file in
// InstanceFolder(). A holder that dies releases it by itself.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;

    enum class Result {
        kAcquired,       // this process is the only instance
        kHeldElsewhere,  // another Tavio or tavio-cli runs
        kUnavailable,    // no lock file could be made; the caller decides (Tavio runs anyway)
    };
    // Tries to take the lock without waiting.
    Result Acquire();
    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    int m_fd = -1;
};

}  // namespace tavio
