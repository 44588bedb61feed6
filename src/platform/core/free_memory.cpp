#include "platform/core/free_memory.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

// Measured at 1080x1920 over ten finishes: two arenas kept about 100 MB less
// resident than one a thread; the frame times of a scripted run showed no
// difference above the machine's noise.
void LimitAllocatorArenas() {
#if defined(__GLIBC__)
  constexpr int kAllocatorArenas = 2;
  mallopt(M_ARENA_MAX, kAllocatorArenas);
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform
