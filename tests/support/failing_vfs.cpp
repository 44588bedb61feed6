/*
 * Puts a shim between SQLite and the platform's default VFS so that tests can make storage fail on
 * demand. The constructor registers the shim as the default, so a database opened afterwards
 * without naming a VFS goes through Open, which pairs each real file with the forwarding methods.
 * Writes, truncations, syncs and deletions first consult the switches kept in globals here, as
 * does growing the shared memory; other calls go straight through. Because that state is global,
 * use one FailingVfs at a time, and close its databases before it is destroyed.
 */
#include "support/failing_vfs.h"

#include <cstring>

namespace reliability {
namespace {

// The result code the failing calls return; SQLITE_OK means nothing is made to fail.
int g_code = SQLITE_OK;
int g_failures = 0;
bool g_failShmGrowth = false;

// SQLite sees only a sqlite3_file pointer, so base must stay the first member for the cast in Real
// to hold.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default VFS's file, right after this struct
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// Counts as well as tests, so it must be called once for each operation: with a code set, one
// write and one sync make failures() 2.
bool Failing() {
  if (g_code == SQLITE_OK) return false;
  ++g_failures;
  return true;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
// Reads are left working, so a test can still look at the data while writes fail.
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  return Failing() ? g_code : Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Failing() ? g_code : Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Failing() ? g_code : Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  // Only a request that may extend the shared memory is refused; mapping what is already there
  // still works. This switch is independent of g_code.
  if (extend && g_failShmGrowth) {
    ++g_failures;
    *out = nullptr;
    return SQLITE_IOERR_SHMSIZE;
  }
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), o, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 promises the
// shared-memory and fetch calls, which are forwarded without a check, so the real file must offer
// them too.
const sqlite3_io_methods kMethods = {
    3,          Close,      Read,        Write,  Truncate, Sync,    FileSize,
    Lock,       Unlock,     CheckReservedLock,   FileControl,       SectorSize,
    DeviceCharacteristics,  ShmMap,      ShmLock, ShmBarrier, ShmUnmap, Fetch,
    Unfetch,
};

sqlite3_vfs* g_real = nullptr;

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  auto* shim = reinterpret_cast<ShimFile*>(f);
  // The real file lives in the same block SQLite allocated, just past the shim; szOsFile in the
  // constructor reserves the room.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Cleared first so that an open that fails without setting the real methods leaves nothing for
  // SQLite to close.
  shim->base.pMethods = nullptr;
  const int rc = g_real->xOpen(g_real, name, shim->real, flags, out_flags);
  // SQLite calls xClose only when pMethods is set; the real file's own
  // methods are set whenever it needs closing.
  if (shim->real->pMethods) shim->base.pMethods = &kMethods;
  return rc;
}

// In SQLite's default journal mode deleting the journal is what commits, so this failure strikes
// at the commit itself.
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return Failing() ? g_code : g_real->xDelete(g_real, name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FailingVfs::FailingVfs() {
  sqlite3_initialize();
  // Looked up before the shim is registered; afterwards the default would be the shim, which would
  // forward to itself.
  real_ = g_real = sqlite3_vfs_find(nullptr);
  g_code = SQLITE_OK;
  g_failures = 0;
  g_failShmGrowth = false;
  // Version 2 ends with xCurrentTimeInt64, the last method filled in here.
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes for each open file: the shim and, behind it, the real file.
  vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "tintora-failing";
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xDlOpen = DlOpen;
  vfs_.xDlError = DlError;
  vfs_.xDlSym = DlSym;
  vfs_.xDlClose = DlClose;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = GetLastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  sqlite3_vfs_register(&vfs_, 1);
}

FailingVfs::~FailingVfs() {
  sqlite3_vfs_unregister(&vfs_);
  // Registering the real VFS again with 1 makes it the default once more, whatever others are
  // registered.
  sqlite3_vfs_register(real_, 1);
  g_code = SQLITE_OK;
  g_failShmGrowth = false;
}

// Takes effect at the next call, also for files already open; SQLITE_OK ends the failures without
// resetting the count.
void FailingVfs::Fail(int code) { g_code = code; }
void FailingVfs::FailShmGrowth(bool fail) { g_failShmGrowth = fail; }
int FailingVfs::failures() const { return g_failures; }

}  // namespace reliability
