// The app's parallel work fits the processors it may run on, not the machine.
#include "platform/core/hardware_threads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace platform {
namespace {

TEST(HardwareThreads, CountsOnlyTheProcessorsTheThreadMayRunOn) {
  EXPECT_GE(HardwareThreads(), 1u);
  EXPECT_LE(HardwareThreads(), std::max(1u, std::thread::hardware_concurrency()));
  unsigned pinned = 0;
  std::thread([&] {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    pinned = HardwareThreads();
  }).join();
  EXPECT_EQ(pinned, 1u) << "a thread held to one processor plans for one";
}

}  // namespace
}  // namespace platform
