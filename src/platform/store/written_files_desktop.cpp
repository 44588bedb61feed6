/*
 * Does nothing, since on the desktop the writers sync their own files.
 */
#include "platform/store/written_files.h"

namespace platform {

void KeepWrittenFiles() {}

}  // namespace platform
