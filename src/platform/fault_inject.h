#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tavio {

// Test hooks of the file layer: they let a test make the disk fail where a real disk
// would (a full file system half-way through a copy, a busy attribute write) without
// needing one. Nothing is injected unless a test asks; the checks cost one atomic load.

struct WriteFault {
    std::uint64_t after_bytes = 0;  // the copy's data writes fail once this many are written
    int error = 0;                  // errno reported by the failing write (ENOSPC, EIO ...)
};

// Arms (or, with nothing, disarms) a fault for every following file copy's data writes.
void InjectWriteFault(std::optional<WriteFault> fault);
std::optional<WriteFault> InjectedWriteFault();

// The next `count` attribute or time writes (permission bits, modification time) fail
// with EBUSY, as a virus scanner or an indexer holding the file would make them fail.
void InjectMetadataFailures(int count);
// Consumes one injected metadata failure; true when the caller must fail.
bool TakeMetadataFailure();

// The in-kernel copy calls (copy_file_range, sendfile) answer 0, "end of file", once
// `end_after_bytes` of a file are copied, as some file systems make them answer: at once (0)
// when they cannot copy in the kernel, early when the data stops before the file's size.
struct KernelCopyFault {
    std::uint64_t end_after_bytes = 0;
};
void InjectKernelCopyFault(std::optional<KernelCopyFault> fault);
std::optional<KernelCopyFault> InjectedKernelCopyFault();

// A slow card: every following file copy moves its data in blocks of `block_bytes`, pausing
// `pause_ms` after each, so that a test can meet a copy half-way.
struct SlowCopy {
    std::uint64_t block_bytes = 0;
    int pause_ms = 0;
};
void InjectSlowCopy(std::optional<SlowCopy> slow);
std::optional<SlowCopy> InjectedSlowCopy();

// Every following fsync of a file or folder first calls the fault with the path being made
// durable: an errno fails that sync, as a disk reporting a late write error would; 0 lets it
// run. An empty function disarms.
using SyncFault = std::function<int(const std::string& path)>;
void InjectSyncFault(SyncFault fault);
// The errno an injected fault gives the sync of `path`; 0 when the sync may run.
int InjectedSyncError(const std::string& path);

// What happens to a copy after it was made durable and before it is read back from the disk:
// a byte of it turns (a disk or cable that corrupts data) or the file goes (a read error).
enum class ReadBackFault { kNone, kFlipByte, kRemove };
using ReadBackFaultChooser = std::function<ReadBackFault(const std::string& path)>;
// Every following read-back of a file asks the chooser first; an empty function disarms.
void InjectReadBackFault(ReadBackFaultChooser chooser);
ReadBackFault InjectedReadBackFault(const std::string& path);

// Called with each file's path right after it was deleted, so that an end-to-end test can kill the
// process between two deletions. An empty function disarms.
using DeletionHook = std::function<void(const std::string& path)>;
void InjectDeletionHook(DeletionHook hook);
void RunDeletionHook(const std::string& path);

// For the benchmark that prices the verification only: copies are synced but not read back
// before their originals are deleted. Never set outside that benchmark.
void SkipReadBackForBenchmark(bool skip);
bool ReadBackSkippedForBenchmark();

}  // namespace tavio
