/*
 * Gives between 1 and 4 threads; an unknown count, 0, becomes 1.
 */
#include <algorithm>
#include <thread>

#include "platform/core/hardware_threads.h"

namespace platform {

unsigned HardwareThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

}  // namespace platform
