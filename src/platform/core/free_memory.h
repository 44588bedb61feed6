// Keeps memory that the allocator holds free from staying resident. The C
// allocator keeps what a thread freed for that thread's next allocations,
// in arenas of its own: after a burst of work on worker threads (pages
// decoded, then filtered down and freed) it stays resident though nothing
// uses it.
//
//   LimitAllocatorArenas();   // first thing in main, before any thread starts
//   ReturnFreeMemory();       // any thread; takes a few milliseconds
#pragma once

namespace platform {

// Lets the allocator keep only a few arenas, shared by every thread, instead
// of one for each thread that allocates (dozens here: the GL driver's
// threads, decoders, encoders), each holding on to what its thread freed.
// Only effective before other threads allocate.
void LimitAllocatorArenas();

// Releases the free pages of every allocator arena to the system. Nothing
// on allocators that do not keep such pages.
void ReturnFreeMemory();

}  // namespace platform
