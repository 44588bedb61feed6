// Making what was written to the data folder last.
//
// On the desktop a file is lasting once written and synced (the store and
// WriteNewFile sync their files). In the browser the data folder lives in
// the page's memory and is copied into the page's IndexedDB storage, which
// survives a reload and closing the tab: each call here asks for that copy
// (one runs at a time; one more follows when files changed meanwhile), and
// the page makes one more when it is hidden or closed.
#pragma once

namespace platform {

// Called after each committed write to the data folder; from any thread.
void KeepWrittenFiles();

}  // namespace platform
