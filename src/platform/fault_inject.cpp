#include "platform/fault_inject.h"

#include <atomic>
#include <mutex>

namespace tavio {
namespace {

std::atomic<bool> g_write_fault_armed{false};
std::mutex g_write_fault_mutex;
WriteFault g_write_fault;
std::atomic<int> g_metadata_failures{0};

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

}  // namespace tavio
