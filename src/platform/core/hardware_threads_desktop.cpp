#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/core/hardware_threads.h"

namespace platform {

// The processors this thread may run on (taskset, a container's share), not
// every processor of the machine: threads beyond them only take turns.
unsigned HardwareThreads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
