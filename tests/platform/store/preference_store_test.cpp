// The preference store on a real SQLite file in a temporary folder.
#include "platform/store/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace {

using platform::PreferenceStore;
namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  fs::path file_ = dir_ / "prefs.db";
  std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(file_); }
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningWithTheirTypes) {
  const std::string big(3 * 1024 * 1024, 'x');
  const std::string withNul("a\0b", 3);
  {
    auto s = Open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->SetInt("PersonalizeAds", 1));
    EXPECT_TRUE(s->SetString("SoundStatut", "True"));
    EXPECT_TRUE(s->SetString("image_3", big));
    EXPECT_TRUE(s->SetString("nul", withNul));
    EXPECT_TRUE(s->SetInt("min", INT32_MIN));
    EXPECT_TRUE(s->SetString("quote'; DROP TABLE x; --", "v"));
  }
  auto s = Open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("PersonalizeAds"), 1);
  EXPECT_EQ(s->GetString("SoundStatut"), "True");
  EXPECT_EQ(s->GetString("image_3"), big);
  EXPECT_EQ(s->GetString("nul"), withNul);
  EXPECT_EQ(s->GetInt("min"), INT32_MIN);
  EXPECT_EQ(s->GetString("quote'; DROP TABLE x; --"), "v");
}

TEST_F(PreferenceStoreTest, AKeyHasTheTypeOfItsLastSet) {
  auto s = Open();
  ASSERT_TRUE(s);
  s->SetInt("k", 7);
  EXPECT_EQ(s->FindString("k"), std::nullopt);
  EXPECT_EQ(s->GetString("k", "fallback"), "fallback");
  s->SetString("k", "7");
  EXPECT_EQ(s->FindInt("k"), std::nullopt);
  EXPECT_EQ(s->GetInt("k", -1), -1);
  EXPECT_TRUE(s->HasKey("k"));
  EXPECT_TRUE(s->DeleteKey("k"));
  EXPECT_FALSE(s->HasKey("k"));
  EXPECT_TRUE(s->DeleteKey("never there"));
  s->SetInt("a", 1);
  s->SetInt("b", 2);
  EXPECT_TRUE(s->DeleteAll());
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_FALSE(s->HasKey("b"));
}

// A worker thread writes through a connection of its own while the main one
// goes on reading and writing: every read finds the old value or a whole
// new one, both connections' writes land, and what the worker stored is
// durable.
TEST_F(PreferenceStoreTest, AnotherConnectionWritesFromAWorkerThread) {
  auto store = Open();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->SetString("image_1", "old"));
  const std::string big(2 << 20, 'n');
  std::atomic<bool> done{false};
  std::thread worker([&] {
    const auto other = store->OpenAnotherConnection();
    EXPECT_TRUE(other);
    for (int i = 0; other && i < 10; ++i) EXPECT_TRUE(other->SetString("image_1", big + std::to_string(i)));
    done = true;
  });
  // The main thread as the app's: reading every frame, writing now and then.
  int reads = 0, written = 0;
  while (!done) {
    const auto value = store->FindString("image_1");
    EXPECT_TRUE(value && (*value == "old" || value->compare(0, big.size(), big) == 0));
    if (++reads % 8 == 0) EXPECT_TRUE(store->SetInt("reads", written = reads));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  worker.join();
  EXPECT_EQ(store->FindString("image_1"), big + "9");
  store.reset();
  store = Open();
  EXPECT_EQ(store->FindString("image_1"), big + "9");
  EXPECT_EQ(store->GetInt("reads"), written);
}

// Two workers share the store's kept worker connection, one at a time:
// every write of both lands, the main connection sees them, and they are
// there after the store closes and opens again.
TEST_F(PreferenceStoreTest, WorkersTakeTurnsOnTheKeptWorkerConnection) {
  auto store = Open();
  ASSERT_TRUE(store);
  const std::string big(1 << 20, 'w');
  auto writes = [&](const std::string& key) {
    for (int i = 0; i < 6; ++i) {
      bool stored = false;
      EXPECT_TRUE(store->WithWorkerConnection([&](PreferenceStore& connection) {
        stored = connection.SetString(key, big + std::to_string(i)) && connection.Save();
      }));
      EXPECT_TRUE(stored);
    }
  };
  std::thread a(writes, "image_1"), b(writes, "image_2");
  a.join();
  b.join();
  EXPECT_EQ(store->FindString("image_1"), big + "5");
  EXPECT_EQ(store->FindString("image_2"), big + "5");
  store.reset();
  store = Open();
  EXPECT_EQ(store->FindString("image_1"), big + "5");
  EXPECT_EQ(store->FindString("image_2"), big + "5");
}

// A new store's file has large pages (a record of megabytes spans few of
// them); a file made with SQLite's default pages keeps them, and its values.
TEST_F(PreferenceStoreTest, NewFilesHaveLargePagesOldFilesKeepTheirs) {
  auto pageSize = [](const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
    const int size = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return size;
  };
  {
    auto s = Open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->SetString("image_0", "new"));
  }
  EXPECT_EQ(pageSize(file_), 65536);
  {
    // Each small write adds a whole page to the log; it is still folded in
    // on its own after a few megabytes, not after a thousand large pages.
    auto s = Open();
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(s->SetInt("SoundStatut", i));
    EXPECT_LE(fs::file_size(fs::path(file_.string() + "-wal")), 8u << 20);
  }

  const fs::path old = dir_ / "old.db";
  {
    auto s = PreferenceStore::Open(old);
    ASSERT_TRUE(s);
  }
  {
    // Rewrite it as a file of 4 KB pages, as an earlier version made it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(old.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=DELETE; PRAGMA page_size=4096; VACUUM; PRAGMA journal_mode=WAL;"
                           "INSERT INTO prefs VALUES('image_0', 'old');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
  }
  ASSERT_EQ(pageSize(old), 4096);
  {
    auto s = PreferenceStore::Open(old);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetString("image_0"), "old");
    EXPECT_TRUE(s->SetString("image_0", std::string(1 << 20, 'o')));
  }
  EXPECT_EQ(pageSize(old), 4096);
  EXPECT_EQ(PreferenceStore::Open(old)->GetString("image_0"), std::string(1 << 20, 'o'));
}

TEST_F(PreferenceStoreTest, SaveFoldsTheLogIntoTheFileAlone) {
  {
    auto s = Open();
    ASSERT_TRUE(s);
    s->SetString("image_0", "record");
    EXPECT_TRUE(s->Save());
    // A copy of the database file alone, taken while the store is open, holds the value.
    fs::copy_file(file_, dir_ / "copy.db");
  }
  auto copy = PreferenceStore::Open(dir_ / "copy.db");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetString("image_0"), "record");
}

TEST_F(PreferenceStoreTest, DamagedFilesAreSetAsideNeverDeleted) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"text", "this is not a database"},
      {"a truncated SQLite header", std::string("SQLite format 3\0\x10\x00", 18)},
      {"zeros", std::string(8192, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    const fs::path file = dir / "prefs.db";
    std::ofstream(file, std::ios::binary) << c.bytes;
    platform::log::Capture cap;
    auto s = PreferenceStore::Open(file);
    ASSERT_TRUE(s);
    EXPECT_TRUE(cap.Has("store.corrupt"));
    EXPECT_TRUE(s->SetString("SoundStatut", "False"));
    int setAside = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (e.path().filename().string().starts_with("prefs.db.corrupt-")) {
        ++setAside;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, c.bytes);
      }
    }
    EXPECT_EQ(setAside, 1);
  }
}

TEST_F(PreferenceStoreTest, AForeignDatabaseIsNotTakenOver) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE other(x); INSERT INTO other VALUES (1);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  platform::log::Capture cap;
  auto s = Open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(cap.Has("store.corrupt"));
  EXPECT_FALSE(s->HasKey("x"));
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheOldValueAndSaysSo) {
  {
    auto s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->SetString("image_1", "first"));
    ASSERT_TRUE(s->Save());
  }
  // A second connection holds an exclusive lock, so writes fail as on a
  // locked or unwritable file (permission bits do not stop root).
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &locker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(locker, "PRAGMA busy_timeout=0; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto s = Open();
    ASSERT_TRUE(s);
    platform::log::Capture cap;
    EXPECT_FALSE(s->SetString("image_1", "second"));
    EXPECT_TRUE(cap.Has("store.write_failed"));
  }
  sqlite3_exec(locker, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(locker);
  auto s = Open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetString("image_1"), "first");
}

}  // namespace
