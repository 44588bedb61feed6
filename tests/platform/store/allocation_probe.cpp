/*
 * Keeps the largest size asked of operator new while a probe lives. Each scalar form passes its
 * size to Note before malloc, and the array forms forward to them. The probe count and the maximum
 * are program-wide atomics, so requests from other threads count too.
 */
#include "allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_probes{0};
std::atomic<std::size_t> g_largest{0};

[[maybe_unused]] void Note(std::size_t size) {
  if (g_probes.load(std::memory_order_relaxed) == 0) return;
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  // A failed swap reloads seen: at 100, a request of 300 that loses to another thread's 500 stops
  // there instead of lowering it.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

}  // namespace

#if TINTORA_ALLOCATION_PROBE
void* operator new(std::size_t size) {
  Note(size);
  // malloc(0) may return null, which would be thrown as a failure here.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return ::operator new(size); }
// The nothrow forms too: every allocation of the program must end in the
// free below, whichever form made it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace store_test {

AllocationProbe::AllocationProbe() {
  // Reset first, or a request noted between the two steps would be lost.
  g_largest.store(0);
  g_probes.fetch_add(1);
}

AllocationProbe::~AllocationProbe() { g_probes.fetch_sub(1); }

std::size_t AllocationProbe::largest() const { return g_largest.load(); }

}  // namespace store_test
