#include "platform/store/rename_no_replace.h"

namespace platform {

// The page's file system has neither RENAME_NOREPLACE nor hard links. Its
// calls all run one at a time on the page's main thread, so nothing takes
// the name between the look and the rename.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& err) {
  return RenameIfFree(from, to, err);
}

}  // namespace platform
