/*
 * Keeps the path of each file under one folder that gets an fsync, or refuses the sync on request.
 * The spy objects and the replacement fsync share mutex-guarded globals, so a second live spy
 * would take over the first one's folder and list.
 */
#include "sync_spy.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>

namespace testing_support {
namespace {

std::mutex g_mutex;
std::optional<std::filesystem::path> g_folder;
bool g_fail = false;
std::vector<std::filesystem::path> g_synced;

// The path an open descriptor names now.
std::filesystem::path PathOf(int fd) {
  std::error_code ec;
  // On an error this is an empty path, which Under rejects.
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

bool Under(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::string f = file.string(), d = folder.string();
  // The slash check keeps siblings out: for folder "/t/a", "/t/ab/x" has 'b' at index 4.
  return f.size() > d.size() && f.compare(0, d.size(), d) == 0 && f[d.size()] == '/';
}

}  // namespace

SyncSpy::SyncSpy(std::filesystem::path folder) {
  std::error_code ec;
  // The /proc links give resolved paths, so a folder reached through a symlink would never match
  // as a prefix.
  const std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
  std::lock_guard lock(g_mutex);
  g_folder = ec ? folder : canonical;
  g_fail = false;
  g_synced.clear();
}

SyncSpy::~SyncSpy() {
  std::lock_guard lock(g_mutex);
  g_folder.reset();
  g_fail = false;
  g_synced.clear();
}

void SyncSpy::Fail(bool fail) {
  std::lock_guard lock(g_mutex);
  g_fail = fail;
}

std::vector<std::filesystem::path> SyncSpy::synced() const {
  std::lock_guard lock(g_mutex);
  return g_synced;
}

}  // namespace testing_support

// Takes the place of the C library's fsync in this program.
extern "C" int fsync(int fd) {
  using namespace testing_support;
  {
    std::lock_guard lock(g_mutex);
    if (g_folder) {
      const std::filesystem::path file = PathOf(fd);
      if (Under(file, *g_folder)) {
        g_synced.push_back(file);
        if (g_fail) {
          errno = EIO;
          return -1;
        }
      }
    }
  }
  // A raw system call, since calling fsync here would recurse; the lock is already released.
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
