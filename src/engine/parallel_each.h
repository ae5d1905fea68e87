#pragma once

#include <cstddef>
#include <functional>

namespace tavio {

// Runs work(0) .. work(count - 1) on up to `threads` threads (the caller's among them) and
// returns when every call has returned. Meant for steps that mostly wait on a disk: syncs,
// read-backs and deletions of many files cost little more together than one alone. Each call
// must touch only what belongs to its index; results go back as values in slots by index.
// The helper threads live as long as the process and serve every caller, several at once.
void ForEachInParallel(std::size_t count, int threads,
                       const std::function<void(std::size_t index)>& work);

}  // namespace tavio
