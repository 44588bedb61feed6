// How many threads the app's parallel work may use at once. On the desktop,
// the hardware threads the process may run on (a machine's share given by
// taskset or a container counts, not the machine's own count). In the browser each thread is a Web Worker
// from a pool made before the start (its size is the web build's
// TINTORA_WEB_THREADS): a wait on the page's main thread for a thread that
// needs a new worker would never end, so the work there spreads over at most
// four, which the pool always has to spare.
#pragma once

namespace platform {

// At least 1.
unsigned HardwareThreads();

}  // namespace platform
