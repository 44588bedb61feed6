#include <emscripten.h>

#include "platform/store/written_files.h"

namespace platform {

// The copy is the page's (platform/web/pre.js, tintoraKeepFiles): the file system
// and IndexedDB belong to its main thread.
void KeepWrittenFiles() {
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.tintoraKeepFiles) Module.tintoraKeepFiles();
  });
}

}  // namespace platform
