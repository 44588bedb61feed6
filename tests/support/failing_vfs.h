// A SQLite VFS that passes every call to the default one and, while told to,
// fails writes, truncations and syncs with a chosen result code, or the
// growth of the shared-memory file. It stands
// in for faults the machine cannot make on demand (a data folder that turns
// read-only under a running app, an I/O error), with the store and SQLite
// otherwise real.
#pragma once

#include <sqlite3.h>

namespace reliability {

class FailingVfs {
 public:
  // Becomes SQLite's default VFS, so connections opened from here on go
  // through it; the previous default returns when this is destroyed.
  FailingVfs();
  ~FailingVfs();
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

  // Every write, truncate and sync fails with `code` (SQLITE_OK heals).
  void Fail(int code);
  // Every mapping of a "-shm" file that may have to grow it fails with
  // SQLITE_IOERR_SHMSIZE, as on a full disk (false heals).
  void FailShmGrowth(bool fail);
  // Number of calls failed so far.
  int failures() const;

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
};

}  // namespace reliability
