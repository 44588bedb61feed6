/*
 * Checks that the target name is free, then does a plain rename.
 */
#include "platform/store/rename_no_replace.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace platform {

bool RenameIfFree(const std::filesystem::path& from, const std::filesystem::path& to, int& err) {
  std::error_code ec;
  // Unlike status, symlink_status also sees a dangling link, which rename would replace.
  if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found) {
    errno = err = EEXIST;
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  err = errno;
  return false;
}

}  // namespace platform
