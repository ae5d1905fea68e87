#pragma once

#include <chrono>
#include <functional>

namespace tavio {

// A wait that a caller is handed rather than makes itself, so that tests of "three tries,
// 500 ms apart" neither wait nor guess: the job takes its sleeper from its context, and a test
// hands one that records instead.
using Sleeper = std::function<void(std::chrono::milliseconds)>;

// Blocks the calling thread for `duration`: the real sleeper.
void SleepFor(std::chrono::milliseconds duration);

}  // namespace tavio
