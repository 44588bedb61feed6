// Records the largest single operator-new request made while a probe lives,
// so a test can show that refusing a file claiming a huge size never asks
// for the pixel buffer. The test program replaces the global operator new
// (allocation_probe.cpp); outside a probe it only forwards to malloc.
#pragma once

#include <cstddef>

namespace store_test {

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The largest request since the probe was made, in bytes.
  std::size_t largest() const;
};

}  // namespace store_test
