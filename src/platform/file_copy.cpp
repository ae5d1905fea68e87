#include "platform/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/temporary_file.h"
#include "platform/unnamed_file.h"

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

// Copies of sources below this size to a free name are made without a name until whole.
constexpr off_t kUnnamedBelow = off_t{1} << 20;

// Sources up to this size are read without the read-ahead hint.
constexpr off_t kAdviceFloor = off_t{1} << 20;

// True (with ECANCELED in `error`) once the caller asked to abandon the copy.
bool Abandoned(const std::atomic<bool>* abandon, int& error) {
    if (!abandon || !abandon->load()) return false;
    error = ECANCELED;
    return true;
}

// Runs one kernel copy call until the source's `expected` bytes are copied, or it ends sooner;
// `copied` counts the bytes. Some file systems answer 0 ("end of file") at once instead of an
// error when they cannot copy in the kernel; with data expected that means: use another way.
// Bytes beyond `expected` (a source that grew) are left for the size check that follows.
template <typename Step>
Outcome CopyInKernel(Step step, std::uint64_t expected, const std::atomic<bool>* abandon,
                     std::uint64_t& copied, int& error) {
    for (;;) {
        if (Abandoned(abandon, error)) return Outcome::kFailed;
        if (copied >= expected) return Outcome::kDone;
        const ssize_t n = step(kKernelChunk);
        if (n > 0) {
            copied += static_cast<std::uint64_t>(n);
            continue;
        }
        if (n == 0) return copied == 0 ? Outcome::kFallback : Outcome::kDone;
        if (errno == EINTR) continue;
        error = errno;
        return copied == 0 && IsFallbackError(error) ? Outcome::kFallback : Outcome::kFailed;
    }
}

Outcome CopyByRange(Disk& disk, int in, int out, std::uint64_t expected,
                    const std::atomic<bool>* abandon, std::uint64_t& copied, int& error) {
    return CopyInKernel([&](std::size_t chunk) { return disk.CopyRange(in, out, chunk); }, expected,
                        abandon, copied, error);
}

Outcome CopyBySendfile(Disk& disk, int in, int out, std::uint64_t expected,
                       const std::atomic<bool>* abandon, std::uint64_t& copied, int& error) {
    return CopyInKernel([&](std::size_t chunk) { return disk.SendFile(out, in, chunk); }, expected,
                        abandon, copied, error);
}

using Seen = std::function<void(const void*, std::size_t)>;

// Copies by reads and writes through a buffer of at most 1 MiB, a small file's in one read:
// `expected` bytes are asked for with one more, so that a short read that reaches them ends the
// copy without a read of the end (the size check after the copy sees a file that grew).
bool CopyByReadWrite(Disk& disk, int in, int out, std::uint64_t expected,
                     const std::atomic<bool>* abandon, const Seen& seen, std::uint64_t& written,
                     int& error) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, expected + 1));
    const std::unique_ptr<char[]> buffer(new char[size]);
    for (;;) {
        if (Abandoned(abandon, error)) return false;
        const ssize_t n = disk.Read(in, buffer.get(), size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (n == 0) return true;
        if (seen) seen(buffer.get(), static_cast<std::size_t>(n));
        if (!disk.Write(out, buffer.get(), static_cast<std::size_t>(n))) {
            error = errno;
            return false;
        }
        written += static_cast<std::uint64_t>(n);
        if (static_cast<std::size_t>(n) < size && written >= expected) return true;
    }
}

// Pairs of file systems (source device, target device) that refused to clone: not asked again.
// Asking is only a shortcut; where cloning works the kernel's copy clones by itself.
class CloneRefusals {
public:
    bool Known(std::uint64_t from, std::uint64_t to) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_pairs.count({from, to}) != 0;
    }
    void Note(std::uint64_t from, std::uint64_t to) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pairs.insert({from, to});
    }

private:
    std::mutex m_mutex;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_pairs;
};

CloneRefusals& Refusals() {
    static CloneRefusals refusals;
    return refusals;
}

bool IsCloneRefusal(int error) {
    return error == EOPNOTSUPP || error == ENOTSUP || error == EXDEV || error == EINVAL ||
           error == ENOTTY || error == ENOSYS;
}

// The end of a copy whose bytes were counted: the size it must have, not known by a clone.
constexpr std::uint64_t kSizeUnknown = ~std::uint64_t{0};

// Copies the whole data of `in` (on `from`) to the empty file `out` (on `to`): a shared-extent
// clone where the file systems can, then in-kernel copies, then a plain read/write loop. Counts
// the bytes in `copied` (kSizeUnknown after a clone).
bool CopyData(Disk& disk, int in, int out, const struct stat& from, const struct stat& to,
              const std::atomic<bool>* abandon, const Seen& seen, std::uint64_t& copied,
              int& error) {
    copied = 0;
    const auto expected = static_cast<std::uint64_t>(from.st_size);
    if (seen || !disk.CopiesInKernel())
        return CopyByReadWrite(disk, in, out, expected, abandon, seen, copied, error);

    if (Abandoned(abandon, error)) return false;
    const auto source_device = static_cast<std::uint64_t>(from.st_dev);
    const auto target_device = static_cast<std::uint64_t>(to.st_dev);
    if (expected > 0 && !Refusals().Known(source_device, target_device)) {
        if (disk.Clone(in, out)) {
            copied = kSizeUnknown;
            return true;
        }
        if (IsCloneRefusal(errno)) Refusals().Note(source_device, target_device);
    }
    switch (CopyByRange(disk, in, out, expected, abandon, copied, error)) {
        case Outcome::kDone:
            return true;
        case Outcome::kFailed:
            return false;
        case Outcome::kFallback:
            break;
    }
    switch (CopyBySendfile(disk, in, out, expected, abandon, copied, error)) {
        case Outcome::kDone:
            return true;
        case Outcome::kFailed:
            return false;
        case Outcome::kFallback:
            break;
    }
    return CopyByReadWrite(disk, in, out, expected, abandon, seen, copied, error);
}

CopyResult Fail(CopyStep step, int error) {
    return CopyResult{false, step, error};
}

}  // namespace

CopyResult CopyFileReplacing(const std::string& source, const std::string& target,
                             const CopyOptions& options) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return Fail(CopyStep::kOpenSource, errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0) return Fail(CopyStep::kOpenSource, errno);
    if (!S_ISREG(st.st_mode)) return Fail(CopyStep::kOpenSource, EINVAL);
    // A larger read-ahead for a slow card; a small file comes in one window anyway.
    if (st.st_size > kAdviceFloor) ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    // A target found free needs no look: the rename below will not replace what appeared since.
    struct stat existing;
    if (!options.target_free && ::stat(target.c_str(), &existing) == 0) {
        if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino)
            return Fail(CopyStep::kSameFile, 0);
        if (S_ISDIR(existing.st_mode)) return Fail(CopyStep::kRename, EISDIR);
        if (!(existing.st_mode & S_IWUSR)) return Fail(CopyStep::kTargetReadOnly, EACCES);
    }

    // A small file to a free name is made without one and named when whole: its folder's
    // lookups and changes cost more than its data. A large one, one that replaces a file, and
    // any where the file system cannot, go under a temporary name renamed when whole (seen in
    // the folder while the copy runs, and cleared by the next job should this one be killed).
    UnnamedFile unnamed;
    TemporaryFile temporary;
    const bool nameless =
        options.target_free && st.st_size < kUnnamedBelow && unnamed.Create(target);
    if (!nameless && !temporary.Create(target)) return Fail(CopyStep::kCreateTemporary, errno);
    const int out = nameless ? unnamed.fd() : temporary.fd();
    struct stat made;
    if (nameless)
        made = unnamed.Status();
    else if (::fstat(out, &made) != 0)
        return Fail(CopyStep::kCreateTemporary, errno);

    int error = 0;
    std::uint64_t copied = 0;
    if (!CopyData(*options.disk, in.get(), out, st, made, options.abandon, options.seen, copied,
                  error)) {
        // The temporary file goes with `temporary`; the target was never touched.
        return Fail(error == ECANCELED ? CopyStep::kAbandoned : CopyStep::kData, error);
    }
    // A copy shorter than its source (a file system whose in-kernel copy stops early, a card
    // that shrank the file under us) or a source that grew meanwhile is no copy.
    if (copied == kSizeUnknown) {
        struct stat cloned;
        if (::fstat(out, &cloned) != 0) return Fail(CopyStep::kData, errno);
        copied = static_cast<std::uint64_t>(cloned.st_size);
    }
    struct stat source_now;
    if (::fstat(in.get(), &source_now) != 0) return Fail(CopyStep::kData, errno);
    // Whatever was read of a source that changed size (a read loop reads what grew, too).
    if (source_now.st_size != st.st_size) return Fail(CopyStep::kSourceChanged, 0);
    if (copied != static_cast<std::uint64_t>(st.st_size))
        return Fail(CopyStep::kData, EIO);  // the data stopped short of the file's end

    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (options.modified != 0) times[1] = {static_cast<time_t>(options.modified), 0};
    if (::futimens(out, times) != 0) return Fail(CopyStep::kAttributes, errno);
    if (::fchmod(out, st.st_mode & 0777) != 0) return Fail(CopyStep::kAttributes, errno);
    if (options.start_writeback) ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (nameless) {
        if (!unnamed.Name(target)) return Fail(CopyStep::kRename, errno);
        if (!unnamed.Close()) return Fail(CopyStep::kData, errno);
    } else {
        if (!temporary.Close()) return Fail(CopyStep::kData, errno);
        const bool named =
            options.target_free ? temporary.RenameToFreeName(target) : temporary.RenameOver(target);
        if (!named) return Fail(CopyStep::kRename, errno);
    }
    CopyResult result{true, CopyStep::kNone, 0};
    result.device = static_cast<std::uint64_t>(made.st_dev);
    result.inode = static_cast<std::uint64_t>(made.st_ino);
    result.permissions = static_cast<std::uint32_t>(st.st_mode & 0777);
    return result;
}

}  // namespace tavio
