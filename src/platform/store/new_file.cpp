/*
 * Writes bytes to a temporary file in the target folder, flushes and closes it, then renames it to
 * the first free numbered name, so that the final name appears only once the content is complete.
 * A failure after the temporary file exists removes it and reports the errno value that caused it.
 * Reading measures a regular file first and accepts the content only when exactly that many bytes
 * came out.
 */
#include "platform/store/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/store/rename_no_replace.h"
#include "platform/store/written_files.h"

namespace platform {
namespace {

// `err` is an errno value captured by the caller, because a later system call may change errno
// itself.
std::string Reason(const std::string& what, const std::filesystem::path& file, int err) {
  return what + " " + file.string() + ": " + std::strerror(err);
}

// Writes every byte, going on after short writes and interruptions.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& err) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // Without this exit a write that takes no bytes would repeat forever, so it is reported as a
    // full disk.
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string NumberedName(const std::string& stem, const std::string& extension, int n) {
  if (n <= 1) return stem + extension;
  return stem + " (" + std::to_string(n) + ")" + extension;
}

NewFileResult WriteNewFile(const NewFileDesc& desc, std::span<const std::uint8_t> bytes) {
  NewFileResult result;
  const std::string finalName = desc.stem + desc.extension;
  if (desc.stem.empty() || finalName.find('/') != std::string::npos) {
    result.error = "\"" + finalName + "\" is not a file name";
    return result;
  }
  // mkstemps replaces the six X before the ".part" suffix.
  std::string tmp = (desc.folder / ("." + finalName + ".XXXXXX.part")).string();
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  // The name is written back into the buffer, hence the mutable null-terminated copy; 5 is the
  // length of ".part".
  const int fd = ::mkstemps(name.data(), 5);
  if (fd < 0) {
    result.error = Reason("cannot create a file in", desc.folder, errno);
    return result;
  }
  const std::filesystem::path temporary(name.data());
  int err = 0;
  // mkstemps makes the file private to the user; a picture is for others to open too.
  ::fchmod(fd, 0644);
  bool ok = WriteAll(fd, bytes, err);
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // The descriptor is closed even after a failed write, but a close error counts only when nothing
  // failed earlier, so `err` keeps the first cause.
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    result.error = Reason("cannot write", temporary, err);
    return result;
  }

  for (int n = 1; n <= kMaxNameSuffix; ++n) {
    const std::filesystem::path target = desc.folder / NumberedName(desc.stem, desc.extension, n);
    if (RenameNoReplace(temporary, target, err)) {
      result.path = target;
      KeepWrittenFiles();
      return result;
    }
    // Only a taken name is worth another number: if "a.png" exists, "a (2).png" is next, while
    // other errors end the search.
    if (err != EEXIST) break;
  }
  ::unlink(temporary.c_str());
  result.error = err == EEXIST ? "every name for " + finalName + " is taken in " + desc.folder.string()
                               : Reason("cannot name the file in", desc.folder, err);
  return result;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + " is not a file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > maxBytes) {
    error = ec ? "cannot size " + file.string() + ": " + ec.message()
               : file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  // A file that grew or shrank since it was measured fails the size comparison; an empty file
  // passes with 0 bytes on both sides.
  if (!in || out.str().size() != size) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return out.str();
}

}  // namespace platform
