#include "platform/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fault_inject.h"
#include "platform/sleep.h"
#include "platform/temporary_file.h"
#include "platform/write_all.h"

namespace tavio {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void Reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

bool IsFallbackError(int error) {
    return error == EXDEV || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ||
           error == ENOTSUP || error == EBADF || error == EPERM;
}

enum class Outcome { kDone, kFallback, kFailed };

// In-kernel copies go in chunks of this size, so that a request to abandon the copy is seen
// within one chunk even on a slow card.
constexpr std::size_t kKernelChunk = std::size_t{8} << 20;

// True (with ECANCELED in `error`) once the caller asked to abandon the copy.
bool Abandoned(const std::atomic<bool>* abandon, int& error) {
    if (!abandon || !abandon->load()) return false;
    error = ECANCELED;
    return true;
}

// Runs one kernel copy call until the source is used up. Some file systems answer 0 ("end of
// file") at once instead of an error when they cannot copy in the kernel; with data expected
// that means: use another way.
template <typename Step>
Outcome CopyInKernel(Step step, std::uint64_t expected, const std::atomic<bool>* abandon,
                     int& error) {
    const std::optional<KernelCopyFault> fault = InjectedKernelCopyFault();
    std::uint64_t copied = 0;
    for (;;) {
        if (Abandoned(abandon, error)) return Outcome::kFailed;
        std::size_t chunk = kKernelChunk;
        if (fault) {
            chunk = static_cast<std::size_t>(
                std::min<std::uint64_t>(chunk, fault->end_after_bytes - copied));
        }
        const ssize_t n = chunk > 0 ? step(chunk) : 0;
        if (n > 0) {
            copied += static_cast<std::uint64_t>(n);
            continue;
        }
        if (n == 0) return copied == 0 && expected > 0 ? Outcome::kFallback : Outcome::kDone;
        if (errno == EINTR) continue;
        error = errno;
        return copied == 0 && IsFallbackError(error) ? Outcome::kFallback : Outcome::kFailed;
    }
}

Outcome CopyByRange(int in, int out, std::uint64_t expected, const std::atomic<bool>* abandon,
                    int& error) {
    return CopyInKernel(
        [&](std::size_t chunk) { return ::copy_file_range(in, nullptr, out, nullptr, chunk, 0); },
        expected, abandon, error);
}

Outcome CopyBySendfile(int in, int out, std::uint64_t expected, const std::atomic<bool>* abandon,
                       int& error) {
    return CopyInKernel([&](std::size_t chunk) { return ::sendfile(out, in, nullptr, chunk); },
                        expected, abandon, error);
}

// Writes a block, failing as the injected fault says once `written` reaches its limit.
bool WriteBlock(int out, const char* data, std::size_t size, std::uint64_t& written,
                const std::optional<WriteFault>& fault, int& error) {
    std::size_t allowed = size;
    if (fault) {
        allowed = written >= fault->after_bytes ? 0
                                                : static_cast<std::size_t>(std::min<std::uint64_t>(
                                                      size, fault->after_bytes - written));
    }
    if (!WriteAll(out, data, allowed)) {
        error = errno;
        return false;
    }
    written += allowed;
    if (allowed < size) {
        error = fault->error;
        return false;
    }
    return true;
}

bool CopyByReadWrite(int in, int out, const std::optional<WriteFault>& fault,
                     const std::atomic<bool>* abandon, int& error) {
    const std::optional<SlowCopy> slow = InjectedSlowCopy();
    std::size_t block = std::size_t{1} << 20;
    if (slow && slow->block_bytes > 0)
        block = static_cast<std::size_t>(std::min<std::uint64_t>(block, slow->block_bytes));
    const std::unique_ptr<char[]> buffer(new char[block]);
    std::uint64_t written = 0;
    for (;;) {
        if (Abandoned(abandon, error)) return false;
        const ssize_t n = ::read(in, buffer.get(), block);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (n == 0) return true;
        if (!WriteBlock(out, buffer.get(), static_cast<std::size_t>(n), written, fault, error)) {
            return false;
        }
        if (slow) SleepFor(std::chrono::milliseconds(slow->pause_ms));
    }
}

// Copies the whole data of `in` to the empty file `out`: a shared-extent clone where the file
// system can, then in-kernel copies, then a plain read/write loop.
bool CopyData(int in, int out, std::uint64_t expected, const std::atomic<bool>* abandon,
              int& error) {
    const std::optional<WriteFault> fault = InjectedWriteFault();
    if (fault || InjectedSlowCopy()) return CopyByReadWrite(in, out, fault, abandon, error);

    if (Abandoned(abandon, error)) return false;
    if (!InjectedKernelCopyFault() && ::ioctl(out, FICLONE, in) == 0) return true;
    switch (CopyByRange(in, out, expected, abandon, error)) {
        case Outcome::kDone:
            return true;
        case Outcome::kFailed:
            return false;
        case Outcome::kFallback:
            break;
    }
    switch (CopyBySendfile(in, out, expected, abandon, error)) {
        case Outcome::kDone:
            return true;
        case Outcome::kFailed:
            return false;
        case Outcome::kFallback:
            break;
    }
    return CopyByReadWrite(in, out, std::nullopt, abandon, error);
}

CopyResult Fail(CopyStep step, int error) {
    return CopyResult{false, step, error};
}

}  // namespace

CopyResult CopyFileReplacing(const std::string& source, const std::string& target,
                             const std::atomic<bool>* abandon) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return Fail(CopyStep::kOpenSource, errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0) return Fail(CopyStep::kOpenSource, errno);
    if (!S_ISREG(st.st_mode)) return Fail(CopyStep::kOpenSource, EINVAL);
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return Fail(CopyStep::kRename, EISDIR);
        if (!(existing.st_mode & S_IWUSR)) return Fail(CopyStep::kTargetReadOnly, EACCES);
    }

    TemporaryFile temporary;
    if (!temporary.Create(target)) return Fail(CopyStep::kCreateTemporary, errno);
    const int out = temporary.fd();

    int error = 0;
    const auto expected = static_cast<std::uint64_t>(st.st_size);
    if (!CopyData(in.get(), out, expected, abandon, error)) {
        // The temporary file goes with `temporary`; the target was never touched.
        return Fail(error == ECANCELED ? CopyStep::kAbandoned : CopyStep::kData, error);
    }
    // A copy shorter than its source (a file system whose in-kernel copy stops early, a card
    // that shrank the file under us) is no copy.
    struct stat copied;
    struct stat source_now;
    if (::fstat(out, &copied) != 0 || ::fstat(in.get(), &source_now) != 0) {
        return Fail(CopyStep::kData, errno);
    }
    if (copied.st_size != source_now.st_size) return Fail(CopyStep::kData, EIO);

    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0) return Fail(CopyStep::kAttributes, errno);
    if (::fchmod(out, st.st_mode & 0777) != 0) return Fail(CopyStep::kAttributes, errno);
    if (!temporary.Close()) return Fail(CopyStep::kData, errno);
    if (!temporary.RenameOver(target)) return Fail(CopyStep::kRename, errno);
    return CopyResult{true, CopyStep::kNone, 0};
}

}  // namespace tavio
