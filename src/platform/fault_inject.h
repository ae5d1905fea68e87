#pragma once

#include <cstdint>
#include <optional>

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

}  // namespace tavio
