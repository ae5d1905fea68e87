#pragma once

namespace tavio {

// How many CPUs this process may run on: those of its CPU affinity mask (taskset, a container's
// cpuset), else the machine's online cores; at least 1.
int UsableCores();

}  // namespace tavio
