#include "platform/store/rename_no_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& err) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return false;
  // File systems without RENAME_NOREPLACE: a hard link fails on a taken name too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  err = errno;
  if (err == EEXIST) return false;
  // Nor hard links.
  return RenameIfFree(from, to, err);
}

}  // namespace platform
