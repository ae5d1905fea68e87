#pragma once

#include <chrono>
#include <functional>

namespace tavio {

// Waits between retries go through one replaceable sleeper, so tests of "three tries,
// 500 ms apart" neither wait nor guess: they install a recorder instead.
using Sleeper = std::function<void(std::chrono::milliseconds)>;

// Blocks the calling thread for `duration` (or hands it to the installed sleeper).
void SleepFor(std::chrono::milliseconds duration);

// Installs `sleeper` (an empty one restores the real sleep); answers the previous one.
// Not meant to be swapped while other threads sleep.
Sleeper SetSleeper(Sleeper sleeper);

}  // namespace tavio
