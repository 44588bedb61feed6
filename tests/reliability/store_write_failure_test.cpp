// The preference store and the artwork write when the data folder is full or
// read-only: no crash, the write reports false with a "store.write_failed"
// line, the previous record reads back whole, and once the fault is gone the
// same store object writes again.
//
// Faults, by what the machine allows (each case says which one it used):
// - full, real: a small tmpfs filled to the last page. Mounting needs root
//   with CAP_SYS_ADMIN; skipped otherwise.
// - full, real, for any user: RLIMIT_FSIZE at 0 with SIGXFSZ ignored, so the
//   kernel refuses every write that would grow a file (EFBIG).
// - read-only at start, real: a read-only bind mount of the folder (root
//   with CAP_SYS_ADMIN) or permission bits (other users; root ignores them).
// - turned read-only or failing while running, injected: a SQLite VFS that
//   fails writes with SQLITE_READONLY, SQLITE_FULL or SQLITE_IOERR_WRITE.
//   Runs everywhere.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "artwork_records.h"
#include "support/failing_vfs.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;
using reliability::MakeArtwork;
using reliability::ReadArtworkRecord;
using reliability::RecordState;
using reliability::WriteArtworkRecord;

constexpr int kPicture = 4;

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return verdict;
}

// The values a store should hold after writing `version` of everything.
void ExpectValues(PreferenceStore& store, std::int64_t version) {
  const auto record = ReadArtworkRecord(store, kPicture);
  EXPECT_EQ(record.state, RecordState::Whole);
  EXPECT_EQ(record.artwork.version, version);
  EXPECT_EQ(store.GetString("SoundStatut"), version % 2 ? "True" : "False");
  EXPECT_EQ(store.GetInt("PersonalizeAds", -1), version);
}

bool WriteEverything(PreferenceStore& store, std::int64_t version) {
  bool ok = WriteArtworkRecord(store, kPicture, MakeArtwork(kPicture, version));
  ok = store.SetString("SoundStatut", version % 2 ? "True" : "False") && ok;
  ok = store.SetInt("PersonalizeAds", static_cast<std::int32_t>(version)) && ok;
  return ok;
}

// A fault that can be switched on and off under an open store.
struct Fault {
  std::function<void()> start;
  std::function<void()> stop;
};

// Version 1 is written, the fault starts, version 2 fails everywhere and
// leaves version 1, the fault stops, version 3 is written by the same store
// and survives reopening.
void WritesFailThenRecover(const fs::path& file, const Fault& fault) {
  auto store = PreferenceStore::Open(file);
  ASSERT_TRUE(store);
  ASSERT_TRUE(WriteEverything(*store, 1));
  ASSERT_TRUE(store->Save());
  // Opened again, the store starts with no write-ahead log (the last
  // connection's close removes it), so every later write needs new space.
  store.reset();
  store = PreferenceStore::Open(file);
  ASSERT_TRUE(store);

  fault.start();
  {
    platform::log::Capture capture;
    EXPECT_FALSE(WriteArtworkRecord(*store, kPicture, MakeArtwork(kPicture, 2)));
    EXPECT_TRUE(capture.Has("store.write_failed"));
    for (const auto& r : capture.records())
      if (r.id == "store.write_failed") {
        std::printf("[ fault    ] %s\n", r.text.c_str());
        break;
      }
    EXPECT_FALSE(store->SetString("SoundStatut", "False"));
    EXPECT_FALSE(store->SetInt("PersonalizeAds", 2));
    EXPECT_FALSE(store->DeleteKey(reliability::ArtworkKey(kPicture)));
    ExpectValues(*store, 1);
  }
  fault.stop();

  EXPECT_TRUE(WriteEverything(*store, 3));
  ExpectValues(*store, 3);
  store.reset();
  EXPECT_EQ(IntegrityCheck(file), "ok");
  platform::log::Capture capture;
  store = PreferenceStore::Open(file);
  ASSERT_TRUE(store);
  EXPECT_FALSE(capture.Has("store.corrupt"));
  ExpectValues(*store, 3);
}

// A store that cannot be written at start (holding version 1): it opens
// read-only, says so, reads every value, and refuses every write, through a
// worker's connection too.
void OpensReadOnlyWithItsValues(const fs::path& file, const char* fault) {
  platform::log::Capture capture;
  auto store = PreferenceStore::Open(file);
  EXPECT_FALSE(capture.Has("store.corrupt"));
  std::printf("[ fault    ] %s: the store %s\n", fault, store ? "opens and reads" : "does not open");
  for (const auto& r : capture.records())
    if (!store || r.id == "store.read_only") std::printf("[ fault    ] %s: %s\n", r.id.c_str(), r.text.c_str());
  ASSERT_TRUE(store) << "kept work would show as gone";
  EXPECT_TRUE(capture.Has("store.read_only"));
  ExpectValues(*store, 1);
  capture.Clear();
  EXPECT_FALSE(WriteArtworkRecord(*store, kPicture, MakeArtwork(kPicture, 2)));
  EXPECT_FALSE(store->SetInt("PersonalizeAds", 2));
  EXPECT_TRUE(capture.Has("store.write_failed"));
  ExpectValues(*store, 1);
  // A worker's own connection (finishing stores through one) reads the
  // same and is refused the same way.
  const auto worker = store->OpenAnotherConnection();
  ASSERT_TRUE(worker);
  ExpectValues(*worker, 1);
  EXPECT_FALSE(WriteArtworkRecord(*worker, kPicture, MakeArtwork(kPicture, 2)));
  ExpectValues(*store, 1);
}

// Once the fault is gone the store opens for writing again, as it was.
void OpensWritableAgain(const fs::path& file) {
  EXPECT_EQ(IntegrityCheck(file), "ok");
  platform::log::Capture capture;
  auto store = PreferenceStore::Open(file);
  ASSERT_TRUE(store);
  EXPECT_FALSE(capture.Has("store.read_only"));
  ExpectValues(*store, 1);
  EXPECT_TRUE(WriteEverything(*store, 3));
  ExpectValues(*store, 3);
}

// Version 1 written and the store closed: the last connection's close
// folds the log in and removes it with its "-shm" file.
void KeepVersionOne(const fs::path& file) {
  {
    auto store = PreferenceStore::Open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(WriteEverything(*store, 1));
  }
  ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
  ASSERT_FALSE(fs::exists(fs::path(file.string() + "-shm")));
}

// [SECTION] Mounts, for root with CAP_SYS_ADMIN

class Mount {
 public:
  // A tmpfs of `options` ("size=4m") on `dir`.
  static std::unique_ptr<Mount> Tmpfs(const fs::path& dir, const char* options) {
    if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) return nullptr;
    return std::unique_ptr<Mount>(new Mount(dir));
  }
  // `source` seen read-only at `dir`.
  static std::unique_ptr<Mount> ReadOnlyBind(const fs::path& source, const fs::path& dir) {
    if (::mount(source.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return nullptr;
    std::unique_ptr<Mount> m(new Mount(dir));
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return nullptr;
    return m;
  }
  ~Mount() { ::umount2(dir_.c_str(), MNT_DETACH); }

 private:
  explicit Mount(fs::path dir) : dir_(std::move(dir)) {}
  fs::path dir_;
};

// Fills the file system of `dir` with one file until it refuses more.
void FillUp(const fs::path& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::vector<char> block(64 * 1024, 'f');
  for (std::size_t size = block.size(); size > 0; size /= 2)
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  ::close(fd);
}

class StoreWriteFailureTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  fs::path data_ = dir_ / "data";
  fs::path file_ = data_ / "prefs.db";
  void SetUp() override { fs::create_directories(data_); }
};

// [SECTION] Full

TEST_F(StoreWriteFailureTest, FullTmpfs) {
  auto mount = Mount::Tmpfs(data_, "size=4m");
  if (!mount) GTEST_SKIP() << "mounting a tmpfs needs root with CAP_SYS_ADMIN (" << std::strerror(errno) << ")";
  const fs::path filler = data_ / "filler";
  WritesFailThenRecover(file_, {[&] { FillUp(filler); }, [&] { fs::remove(filler); }});
}

TEST_F(StoreWriteFailureTest, FullByFileSizeLimit) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
  WritesFailThenRecover(file_, {[&] {
                                  rlimit none = saved;
                                  none.rlim_cur = 0;
                                  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
                                },
                                [&] { ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0); }});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);
}

// [SECTION] Read-only or failing while running (injected)

TEST_F(StoreWriteFailureTest, InjectedWriteErrors) {
  struct Case {
    const char* what;
    int code;
  };
  const Case cases[] = {
      {"read-only", SQLITE_READONLY},
      {"full", SQLITE_FULL},
      {"I/O error", SQLITE_IOERR_WRITE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    reliability::FailingVfs vfs;
    WritesFailThenRecover(dir / "prefs.db", {[&] { vfs.Fail(c.code); }, [&] { vfs.Fail(SQLITE_OK); }});
    EXPECT_GT(vfs.failures(), 0);
  }
}

// [SECTION] Read-only at start (real)

TEST_F(StoreWriteFailureTest, ReadOnlyDataFolderAtStart) {
  KeepVersionOne(file_);

  fs::path folder = data_;
  std::unique_ptr<Mount> mount;
  const bool root = ::geteuid() == 0;
  if (root) {
    folder = dir_ / "read-only";
    fs::create_directories(folder);
    mount = Mount::ReadOnlyBind(data_, folder);
    if (!mount) GTEST_SKIP() << "root ignores permission bits and may not mount here (" << std::strerror(errno) << ")";
  } else {
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  OpensReadOnlyWithItsValues(folder / "prefs.db", root ? "read-only mounted folder" : "unwritable folder");
  mount.reset();
  if (!root) fs::permissions(data_, fs::perms::owner_all);
  if (!root) fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  OpensWritableAgain(file_);
}

// [SECTION] Full at start

// The disk of the data folder full before the app starts: the "-shm" file
// that reading needs cannot grow.
TEST_F(StoreWriteFailureTest, FullDiskAtStartInjected) {
  KeepVersionOne(file_);
  {
    reliability::FailingVfs vfs;
    vfs.FailShmGrowth(true);
    OpensReadOnlyWithItsValues(file_, "-shm cannot grow (injected)");
    EXPECT_GT(vfs.failures(), 0);
  }
  OpensWritableAgain(file_);
}

TEST_F(StoreWriteFailureTest, FullTmpfsAtStart) {
  auto mount = Mount::Tmpfs(data_, "size=4m");
  if (!mount) GTEST_SKIP() << "mounting a tmpfs needs root with CAP_SYS_ADMIN (" << std::strerror(errno) << ")";
  KeepVersionOne(file_);
  const fs::path filler = data_ / "filler";
  FillUp(filler);
  OpensReadOnlyWithItsValues(file_, "full tmpfs");
  fs::remove(filler);
  OpensWritableAgain(file_);
}

}  // namespace
