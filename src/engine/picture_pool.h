#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/picture_prep.h"

namespace tavio {

// The memory each file's preparation takes, by index, and how much all files started and not
// yet taken may take together (0: no bound). A file larger than the bound still starts when
// nothing else is under way.
struct PoolMemory {
    std::vector<std::uint64_t> bytes;
    std::uint64_t limit = 0;
};

// Prepares the pictures of the files a copy loop reaches next on helper threads, at most a
// fixed window of files ahead of the loop, which takes them in its own order and does all that
// the user sees with them itself. Helpers write nothing and touch no front end.
class PicturePool {
public:
    // Prepares file `index`; `buffer` is the calling thread's file buffer, reused across files.
    using Prepare = std::function<PreparedPictures(int index, std::vector<std::uint8_t>& buffer)>;

    // `wanted[i]`: file i has pictures to prepare. `threads` threads prepare: the loop's own
    // (in `Take`) and threads - 1 helpers. A file is started only while it is fewer than
    // `window` files ahead of the file reached, while it fits in `memory`, and none once
    // `cancel` is set. One thread prepares each file just when it is taken.
    PicturePool(std::vector<bool> wanted, Prepare prepare, int threads, int window,
                const std::atomic<bool>* cancel, PoolMemory memory = {});
    // Stops the helpers (a file being prepared is finished first) and drops what they made.
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // The loop has reached file `index`: earlier files will not be taken, and the window moves.
    void Reach(int index);
    // The pictures of file `index` (the loop reaches it), preparing them on this thread when no
    // helper has started them; while a helper is on them, this thread prepares files ahead
    // within the window until they are done. Nothing when the file is not wanted or was passed
    // by. It prepares none ahead while a later file is ready: the helpers keep up.
    std::optional<PreparedPictures> Take(int index);

    // How many files were started so far.
    int Started() const;
    // The most memory that files started and not yet taken held at once, by `PoolMemory::bytes`.
    std::uint64_t PeakBytes() const;

private:
    enum class State : std::uint8_t { kNone, kWaiting, kRunning, kDone, kGone };
    struct Slot {
        State state = State::kNone;
        std::optional<PreparedPictures> result;
    };

    void Work();
    void ReachLocked(int index);
    // Marks the next file (`index`) as being prepared.
    Slot& StartLocked(int index);
    // Prepares the next file on the calling thread (unlocked meanwhile) and files its result.
    void RunLocked(std::unique_lock<std::mutex>& lock, std::vector<std::uint8_t>& buffer);
    int NextWaiting(int from) const;
    bool Startable() const;
    std::uint64_t BytesOf(int index) const;
    // Whether a file after `index` is prepared and waits for the loop.
    bool ReadyAfterLocked(int index) const;
    // The slot of file `index` is left: its memory is free again.
    void LeaveLocked(int index, Slot& slot);

    Prepare m_prepare;
    const std::atomic<bool>* m_cancel;
    const int m_window;
    const PoolMemory m_memory;
    std::uint64_t m_held = 0;  // of files started and not yet taken or dropped
    std::uint64_t m_peak = 0;
    std::vector<Slot> m_slots;
    int m_next = 0;     // the first file not started
    int m_reached = 0;  // the file the loop works on
    int m_started = 0;
    bool m_stop = false;
    std::vector<std::uint8_t> m_own_buffer;  // the loop thread's
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::vector<std::thread> m_helpers;
};

// How many threads prepare pictures: TAVIO_PREP_THREADS when it holds a number from 1 to 64,
// else every core the process may run on.
int PreparationThreads();

// What preparing the pictures of a JPEG of `file_size` bytes holds in memory: the file's bytes
// and the decode at the scale the pictures need.
std::uint64_t PreparationBytes(std::uint64_t file_size);

// How much memory the pictures in preparation may hold together.
inline constexpr std::uint64_t kPreparationMemory = std::uint64_t{96} << 20;

}  // namespace tavio
