// Hands memory that the allocator holds free back to the system. The C
// allocator keeps what a thread freed for that thread's next allocations,
// in arenas of its own: after a burst of work on worker threads (pages
// decoded, then filtered down and freed) it stays resident though nothing
// uses it.
//
//   ReturnFreeMemory();   // any thread; takes a few milliseconds
#pragma once

namespace platform {

// Releases the free pages of every allocator arena to the system. Nothing
// on allocators that do not keep such pages.
void ReturnFreeMemory();

}  // namespace platform
