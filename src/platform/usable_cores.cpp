#include "platform/usable_cores.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace tavio {

int UsableCores() {
    // The mask may be larger than cpu_set_t on machines with more than 1024 CPUs.
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 4) {
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> mask(
            CPU_ALLOC(cpus), [](cpu_set_t* m) { CPU_FREE(m); });
        if (!mask) break;
        CPU_ZERO_S(size, mask.get());
        if (::sched_getaffinity(0, size, mask.get()) == 0) {
            const int count = CPU_COUNT_S(size, mask.get());
            if (count > 0) return count;
            break;
        }
        if (errno != EINVAL) break;
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace tavio
