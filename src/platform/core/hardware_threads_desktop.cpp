#include <algorithm>
#include <thread>

#include "platform/core/hardware_threads.h"

namespace platform {

unsigned HardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace platform
