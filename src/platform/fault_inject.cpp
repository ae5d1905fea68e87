#include "platform/fault_inject.h"

#include <atomic>
#include <mutex>

namespace tavio {
namespace {

std::atomic<bool> g_write_fault_armed{false};
std::mutex g_write_fault_mutex;
WriteFault g_write_fault;
std::atomic<int> g_metadata_failures{0};
std::atomic<bool> g_kernel_copy_fault_armed{false};
std::atomic<std::uint64_t> g_kernel_copy_end{0};
std::atomic<bool> g_slow_copy_armed{false};
std::atomic<std::uint64_t> g_slow_copy_block{0};
std::atomic<int> g_slow_copy_pause{0};
std::atomic<bool> g_sync_fault_armed{false};
std::mutex g_sync_fault_mutex;
SyncFault g_sync_fault;
std::atomic<bool> g_read_back_armed{false};
std::mutex g_read_back_mutex;
ReadBackFaultChooser g_read_back;
std::atomic<bool> g_read_back_skipped{false};
std::atomic<bool> g_deletion_hook_armed{false};
std::mutex g_deletion_hook_mutex;
DeletionHook g_deletion_hook;

}  // namespace

void InjectWriteFault(std::optional<WriteFault> fault) {
    std::lock_guard lock(g_write_fault_mutex);
    if (fault) g_write_fault = *fault;
    g_write_fault_armed.store(fault.has_value());
}

std::optional<WriteFault> InjectedWriteFault() {
    if (!g_write_fault_armed.load()) return std::nullopt;
    std::lock_guard lock(g_write_fault_mutex);
    return g_write_fault;
}

void InjectMetadataFailures(int count) {
    g_metadata_failures.store(count > 0 ? count : 0);
}

bool TakeMetadataFailure() {
    int left = g_metadata_failures.load();
    while (left > 0) {
        if (g_metadata_failures.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}

void InjectKernelCopyFault(std::optional<KernelCopyFault> fault) {
    g_kernel_copy_end.store(fault ? fault->end_after_bytes : 0);
    g_kernel_copy_fault_armed.store(fault.has_value());
}

std::optional<KernelCopyFault> InjectedKernelCopyFault() {
    if (!g_kernel_copy_fault_armed.load()) return std::nullopt;
    return KernelCopyFault{g_kernel_copy_end.load()};
}

void InjectSlowCopy(std::optional<SlowCopy> slow) {
    g_slow_copy_block.store(slow ? slow->block_bytes : 0);
    g_slow_copy_pause.store(slow ? slow->pause_ms : 0);
    g_slow_copy_armed.store(slow.has_value());
}

std::optional<SlowCopy> InjectedSlowCopy() {
    if (!g_slow_copy_armed.load()) return std::nullopt;
    return SlowCopy{g_slow_copy_block.load(), g_slow_copy_pause.load()};
}

void InjectSyncFault(SyncFault fault) {
    std::lock_guard lock(g_sync_fault_mutex);
    g_sync_fault_armed.store(static_cast<bool>(fault));
    g_sync_fault = std::move(fault);
}

int InjectedSyncError(const std::string& path) {
    if (!g_sync_fault_armed.load()) return 0;
    SyncFault fault;
    {
        std::lock_guard lock(g_sync_fault_mutex);
        fault = g_sync_fault;
    }
    return fault ? fault(path) : 0;
}

void InjectReadBackFault(ReadBackFaultChooser chooser) {
    std::lock_guard lock(g_read_back_mutex);
    g_read_back_armed.store(static_cast<bool>(chooser));
    g_read_back = std::move(chooser);
}

ReadBackFault InjectedReadBackFault(const std::string& path) {
    if (!g_read_back_armed.load()) return ReadBackFault::kNone;
    ReadBackFaultChooser chooser;
    {
        std::lock_guard lock(g_read_back_mutex);
        chooser = g_read_back;
    }
    return chooser ? chooser(path) : ReadBackFault::kNone;
}

void InjectDeletionHook(DeletionHook hook) {
    std::lock_guard lock(g_deletion_hook_mutex);
    g_deletion_hook_armed.store(static_cast<bool>(hook));
    g_deletion_hook = std::move(hook);
}

void RunDeletionHook(const std::string& path) {
    if (!g_deletion_hook_armed.load()) return;
    DeletionHook hook;
    {
        std::lock_guard lock(g_deletion_hook_mutex);
        hook = g_deletion_hook;
    }
    if (hook) hook(path);
}

void SkipReadBackForBenchmark(bool skip) {
    g_read_back_skipped.store(skip);
}

bool ReadBackSkippedForBenchmark() {
    return g_read_back_skipped.load();
}

}  // namespace tavio
