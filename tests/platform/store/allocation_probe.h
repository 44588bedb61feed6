// Records the largest single operator-new request made while a probe lives,
// so a test can show that refusing a file claiming a huge size never asks
// for the pixel buffer. The test program replaces the global operator new
// (allocation_probe.cpp); outside a probe it only forwards to malloc.
//
// Under ThreadSanitizer the replacement steps aside: its runtime defines
// the global operator new itself, and a second definition does not link.
// The probe then records nothing and says so (kAllocationProbeWorks), and
// the tests skip what they cannot see.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_THREAD__)
#define TINTORA_ALLOCATION_PROBE 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TINTORA_ALLOCATION_PROBE 0
#endif
#endif
#ifndef TINTORA_ALLOCATION_PROBE
#define TINTORA_ALLOCATION_PROBE 1
#endif

namespace store_test {

// Whether the probe sees the program's allocations in this build.
inline constexpr bool kAllocationProbeWorks = TINTORA_ALLOCATION_PROBE != 0;

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The largest request since the probe was made, in bytes (0 when the
  // probe does not work in this build).
  std::size_t largest() const;
};

}  // namespace store_test
