#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/disk.h"
#include "platform/sleep.h"

namespace tavio::test {

// A disk that fails where a real one would, without needing one: a full file system half-way
// through a copy, a busy attribute write, a late write error at a sync, a copy that turns or goes
// before it is read back, a slow card; and the points where an end-to-end test kills the program.
// What is not armed runs as the system's disk. Arm it before the job starts: the job calls it
// from several threads at once.
class FaultyDisk : public Disk {
public:
    // Every copy's data writes fail with `error` (ENOSPC, EIO ...) once `after_bytes` of that
    // copy are written.
    struct WriteFault {
        std::uint64_t after_bytes = 0;
        int error = 0;
    };
    std::optional<WriteFault> write_fault;

    // A slow card: copies move their data in blocks of `block_bytes`, pausing after each.
    struct SlowCopy {
        std::uint64_t block_bytes = 0;
        std::chrono::milliseconds pause{0};
    };
    std::optional<SlowCopy> slow_copy;
    Sleeper pause = SleepFor;  // how a slow copy pauses

    // The in-kernel copy calls (copy_file_range, sendfile) answer 0, "end of file", once this many
    // bytes of a file are copied, as some file systems answer: at once (0) when they cannot copy
    // in the kernel, early when the data stops before the file's size. No clone is made then.
    std::optional<std::uint64_t> kernel_copy_end;

    // The next this many attribute or time writes fail, as a virus scanner or an indexer holding
    // the file would make them fail.
    std::atomic<int> metadata_failures{0};

    // Asked before every sync with the path being made durable: an errno fails that sync, as a
    // disk reporting a late write error would; 0 lets it run.
    std::function<int(const std::string& path)> sync_fault;

    // Asked before every read-back of a copy: a byte in its middle turns, written through to the
    // disk (a disk or cable that corrupts data), or the file goes (a read error).
    enum class ReadBackFault { kNone, kFlipByte, kRemove };
    std::function<ReadBackFault(const std::string& path)> read_back_fault;

    // Called with each file's path right after it was deleted.
    std::function<void(const std::string& path)> after_delete;

    bool CopiesInKernel() override;
    bool Clone(int in, int out) override;
    ssize_t CopyRange(int in, int out, std::size_t size) override;
    ssize_t SendFile(int out, int in, std::size_t size) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    bool Write(int fd, const void* data, std::size_t size) override;
    bool Sync(int fd, const std::string& path) override;
    bool Delete(const std::string& path) override;
    bool AddOwnerWrite(const std::string& path) override;
    bool SetModificationTime(const std::string& path, std::int64_t seconds) override;
    bool OpenForReadBack(InputFile& file, const std::string& path) override;

private:
    bool TakeMetadataFailure();
    // What the in-kernel copy to `out` may still move of `size`.
    std::size_t KernelCopyAllowed(int out, std::size_t size) const;
};

}  // namespace tavio::test
