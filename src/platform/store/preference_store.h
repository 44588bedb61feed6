// The persistent key-value preference store: 32-bit integers and strings,
// one SQLite row a key, in one database file of the data folder.
//
// Every Set and Delete is its own committed transaction in WAL mode with
// synchronous=FULL, so a value that was reported stored survives a crash or a
// power loss right after the call. Values of several megabytes (artwork
// records) are fine. Keys and values are bound as statement parameters and
// may hold any bytes, including NUL.
//
// A key has one type at a time, the type of its last Set. Reading it as the
// other type finds nothing: GetInt on a string gives the fallback and
// FindInt gives std::nullopt, and the other way round; HasKey is true for
// either. An integer row outside the 32-bit range (only a foreign writer can
// make one) also reads as absent.
//
// Opening checks the file (SQLite header, PRAGMA quick_check, the table
// layout and the application id). A file that fails is never deleted: it is
// renamed next to itself to "<name>.corrupt-<UTC stamp>" (with "-2", "-3"
// added if that name is taken, its "-wal" and "-shm" companions moved
// alongside), a warning "store.corrupt" names the new file, and an empty
// store starts. A file that cannot be opened for another reason (locked by
// another process, a folder without write access and no file yet) is left
// alone and Open returns nullptr with an error "store.open_failed". A store
// file that can be read but not written (a folder without write access, a
// read-only mount, a full disk) opens read-only with a warning
// "store.read_only": its values read, every write fails.
//
// Write failures (read-only file system, disk full, locked) leave the stored
// value as it was, log a warning "store.write_failed" and return false.
//
// A store object is one SQLite connection and is used by one thread at a
// time (the main thread, for the app's store). A worker thread that writes
// (a finished picture's record) uses a connection of its own
// (WithWorkerConnection, or OpenAnotherConnection): the two see each
// other's committed values, the main thread goes on reading while the
// worker's transaction runs, and two writers take turns (each waiting up to
// a second for the other).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreferenceStore {
 public:
  // Opens or creates the store in `file`; see above for damaged files.
  // nullptr (with a log error "store.open_failed") when no usable store can
  // be opened at that path.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Stores `value` under `key`, replacing any value of either type; true once
  // the value is durable.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetString(std::string_view key, std::string_view value);

  // The integer or string under `key`; `fallback` when there is none of that type.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
  std::string GetString(std::string_view key, std::string_view fallback = {});

  // The integer or string under `key`; std::nullopt when there is none of that type.
  std::optional<std::int32_t> FindInt(std::string_view key);
  std::optional<std::string> FindString(std::string_view key);

  // True when `key` holds a value of either type.
  bool HasKey(std::string_view key);

  // Removes `key` / every key; true when durable (also when nothing was there).
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Every Set is already durable when it returns; Save folds the write-ahead
  // log back into the database file, so that the file alone holds every
  // value (for copies and backups of the data folder). True on success.
  bool Save();

  // The database file.
  const std::filesystem::path& file() const { return file_; }

  // Another connection to the same file, for another thread (see the top of
  // the file), set up as this one is (WAL, synchronous=FULL), without the
  // checks of Open: the file was checked when this store opened. A store
  // that opened read-only gives a read-only connection. nullptr, with a
  // warning "store.connect_failed", when it cannot be opened. May be called
  // from any thread while this store is in use: it reads only what does not
  // change after Open.
  std::unique_ptr<PreferenceStore> OpenAnotherConnection() const;

  // Runs `use` on the calling thread with this store's worker connection:
  // one OpenAnotherConnection, made on first use and kept until this store
  // closes, so that a worker's large writes (a record after each finish)
  // skip the opening and the schema read. One caller at a time; others
  // wait. False,
  // without calling `use`, when the connection cannot be opened (the next
  // call tries again). May be called from any thread while this store is in
  // use.
  bool WithWorkerConnection(const std::function<void(PreferenceStore&)>& use);

 private:
  struct Statements;
  struct WorkerSlot;
  PreferenceStore(std::filesystem::path file, sqlite3* db, bool immutable);

  bool Write(sqlite3_stmt* statement, std::string_view key, const char* what);
  // Steps the lookup for `key`; true with the statement on the row when found.
  bool Lookup(std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool immutable_ = false;  // opened read-only: nothing can change the file
  std::unique_ptr<Statements> statements_;
  std::unique_ptr<WorkerSlot> worker_;
};

}  // namespace platform
