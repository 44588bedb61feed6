#include "platform/store/preference_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/rename_no_replace.h"
#include "platform/store/written_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Written into the database header when the file is created, so that a
// SQLite file of someone else's is never taken for a preference store.
constexpr int kApplicationId = 0x54696E74;  // "Tint"
constexpr int kLayoutVersion = 1;
// Another process (a second copy of the app) may hold the write lock for a
// moment; waiting longer than this would freeze the frame loop.
constexpr int kBusyTimeoutMs = 1000;
// The write-ahead log is cut back to this size after each checkpoint; it
// grows past it only while one transaction is larger.
constexpr long long kWalSizeLimit = 8LL << 20;
// The page size of a new store's file (an existing file keeps its own). An
// artwork record of a few megabytes spans pages of 64 KB rather than of
// 4 KB: sixteen times fewer pages to write to the log, and to walk when the
// record is replaced. A 2.3 MB record commits in about 5 ms this way
// against about 8 ms (through a fresh connection).
constexpr int kNewFilePageSize = 65536;
// The log is folded in on its own once it holds about this much (SQLite
// counts it in pages: its default of 1000 pages of 4 KB), whatever the
// file's page size.
constexpr long long kAutoCheckpointBytes = 4LL << 20;

// [SECTION] SQLite helpers

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : s_(o.s_), rc_(o.rc_) { o.s_ = nullptr; }

  sqlite3_stmt* get() const { return s_; }
  int prepare_result() const { return rc_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Resets a statement and drops its bindings when a call is done with it, so
// that no bound pointer outlives the call.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* s) : s_(s) {}
  ~ResetOnExit() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* s_;
};

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty value is an empty string.
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a statement that returns at most one interesting value in its first
// column, read as text. The result code is SQLITE_OK or the error.
struct QueryResult {
  int rc = SQLITE_OK;
  std::string text;
  bool has_row = false;
};

QueryResult QueryFirst(sqlite3* db, const char* sql) {
  QueryResult r;
  sqlite3_stmt* s = nullptr;
  r.rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (r.rc != SQLITE_OK) return r;
  int step = sqlite3_step(s);
  if (step == SQLITE_ROW) {
    r.has_row = true;
    if (const unsigned char* t = sqlite3_column_text(s, 0)) r.text.assign(reinterpret_cast<const char*>(t));
    while (step == SQLITE_ROW) step = sqlite3_step(s);
  }
  r.rc = step == SQLITE_DONE ? SQLITE_OK : step;
  sqlite3_finalize(s);
  return r;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// What every connection to the store sets: each commit synced, the log cut
// back to kWalSizeLimit after a checkpoint, and folded in on its own at
// kAutoCheckpointBytes.
int ApplyConnectionSettings(sqlite3* db) {
  const QueryResult page = QueryFirst(db, "PRAGMA page_size");
  if (page.rc != SQLITE_OK) return page.rc;
  const long long pageSize = std::max(512LL, std::atoll(page.text.c_str()));
  const std::string settings = "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit) +
                               "; PRAGMA wal_autocheckpoint=" +
                               std::to_string(std::max(1LL, kAutoCheckpointBytes / pageSize)) + ";";
  return sqlite3_exec(db, settings.c_str(), nullptr, nullptr, nullptr);
}

// [SECTION] Opening and checking

enum class Verdict { Ok, Damaged, Failed };

struct Attempt {
  Verdict verdict = Verdict::Failed;
  std::string reason;
  sqlite3* db = nullptr;  // set when verdict is Ok
  bool immutable = false;  // opened read-only as a file nothing changes
};

Attempt Reject(sqlite3* db, Verdict verdict, std::string reason) {
  sqlite3_close_v2(db);
  return Attempt{verdict, std::move(reason), nullptr};
}

Attempt RejectCode(sqlite3* db, int rc, const char* step) {
  return Reject(db, IsDamage(rc) ? Verdict::Damaged : Verdict::Failed, std::string(step) + ": " + Describe(db, rc));
}

// Creates the table in an empty database, or checks that the database holds
// this store's table and nothing of another kind.
Attempt CheckLayout(sqlite3* db) {
  const QueryResult objects = QueryFirst(db, "SELECT count(*) FROM sqlite_schema");
  if (objects.rc != SQLITE_OK) return RejectCode(db, objects.rc, "reading the schema");

  if (objects.text == "0") {
    char* message = nullptr;
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";"
        "COMMIT;";
    const int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      std::string reason = "creating the table: " + std::string(message ? message : sqlite3_errstr(rc));
      sqlite3_free(message);
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return Reject(db, IsDamage(rc) ? Verdict::Damaged : Verdict::Failed, std::move(reason));
    }
    return Attempt{Verdict::Ok, {}, db};
  }

  const QueryResult app = QueryFirst(db, "PRAGMA application_id");
  if (app.rc != SQLITE_OK) return RejectCode(db, app.rc, "reading the application id");
  if (app.text != std::to_string(kApplicationId))
    return Reject(db, Verdict::Damaged, "a SQLite database of another application (id " + app.text + ")");

  const QueryResult version = QueryFirst(db, "PRAGMA user_version");
  if (version.rc != SQLITE_OK) return RejectCode(db, version.rc, "reading the layout version");
  if (version.text != std::to_string(kLayoutVersion))
    return Reject(db, Verdict::Damaged, "unknown layout version " + version.text);

  // Exactly the columns (key primary key, value), in that order.
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &s, nullptr);
  if (rc != SQLITE_OK) return RejectCode(db, rc, "reading the table layout");
  std::string layout;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(s, 0);
    layout += std::string(name ? reinterpret_cast<const char*>(name) : "") + ":" +
              std::to_string(sqlite3_column_int(s, 1)) + ";";
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return RejectCode(db, rc, "reading the table layout");
  if (layout != "key:1;value:0;")
    return Reject(db, Verdict::Damaged, "unexpected table layout \"" + layout + "\"");
  return Attempt{Verdict::Ok, {}, db};
}

// "file:" URI of a path, for opening with URI parameters.
std::string FileUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// A WAL database is read through its "-shm" file, which the first reader
// makes and grows to the size the log needs. One whose log was folded in at
// its last close has neither, and where nothing can be written none can be
// made: in a folder without write access (a read-only mount), SQLite says
// SQLITE_CANTOPEN or SQLITE_READONLY_CANTINIT; on a full disk the file is
// made but cannot grow, SQLITE_IOERR_SHMSIZE (or SQLITE_FULL). SQLite then
// cannot even read the store.
bool NeedsWriteToRead(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_FULL ||
         rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_SHMMAP;
}

// With no log left (none, or the empty one a failed first read leaves) the
// file alone holds every value, and while nothing can be written nothing
// can change it: it is opened immutable and read-only, and writes fail as
// on any read-only store. A log with content holds commits the file lacks;
// that store does not open read-only (its "-shm" is then kept too, and
// reading needs no new space).
bool OnlyReadableWithoutLog(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  const fs::path log(file.string() + "-wal");
  const fs::file_status status = fs::symlink_status(log, ec);
  if (status.type() == fs::file_type::not_found) return true;
  return fs::is_regular_file(status) && fs::file_size(log, ec) == 0 && !ec;
}

Attempt TryOpen(const fs::path& file) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return RejectCode(db, rc, "opening");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // The first read of the file happens here: a file that is not SQLite at
  // all fails with SQLITE_NOTADB, a damaged one with SQLITE_CORRUPT or a
  // report other than "ok".
  QueryResult check = QueryFirst(db, "PRAGMA quick_check(1)");
  bool immutable = false;
  if (NeedsWriteToRead(check.rc) && OnlyReadableWithoutLog(file)) {
    immutable = true;
    const std::string why = ::access(file.parent_path().empty() ? "." : file.parent_path().c_str(), W_OK) != 0
                                ? "is in a folder without write access"
                                : "cannot be written (" + Describe(db, check.rc) + "; the disk may be full)";
    sqlite3_close_v2(db);
    db = nullptr;
    const std::string uri = FileUri(file) + "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                                               SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) return RejectCode(db, rc, "opening read-only");
    log::Warn("store.read_only", "preference store " + file.string() + " " + why + ": its values read, writes fail");
    check = QueryFirst(db, "PRAGMA quick_check(1)");
  }
  if (check.rc != SQLITE_OK) return RejectCode(db, check.rc, "checking");
  if (check.text != "ok") return Reject(db, Verdict::Damaged, "quick_check: " + check.text);

  // Only an empty file takes it; it must come before WAL mode writes the
  // file's first page.
  if (!immutable) {
    rc = sqlite3_exec(db, ("PRAGMA page_size=" + std::to_string(kNewFilePageSize)).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return RejectCode(db, rc, "setting the page size");
  }
  const QueryResult mode = QueryFirst(db, "PRAGMA journal_mode=WAL");
  if (mode.rc != SQLITE_OK) return RejectCode(db, mode.rc, "switching to WAL");
  // A read-only store said so already; it never writes a log.
  if (mode.text != "wal" && !immutable)
    log::Warn("store.no_wal", "preference store " + file.string() + " runs in journal mode " + mode.text +
                                  " (the folder may be read-only)");

  rc = ApplyConnectionSettings(db);
  if (rc != SQLITE_OK) return RejectCode(db, rc, "setting up");

  Attempt checked = CheckLayout(db);
  checked.immutable = immutable;
  return checked;
}

// [SECTION] Moving a damaged file aside

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

bool Exists(const fs::path& p) {
  // Anything but a clear "not found" (a dangling link, no permission to look)
  // counts as taken.
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Renames without ever replacing `to`; false with errno set when it fails.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  int err = 0;
  return platform::RenameNoReplace(from, to, err);
}

fs::path WithSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

// Moves `file` and its "-wal" and "-shm" companions to a new name next to
// it; the new name of the database file, or std::nullopt with `error` set.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  const bool has_file = Exists(file);
  for (int n = 1; n <= 1000; ++n) {
    const fs::path target(n == 1 ? base : base + "-" + std::to_string(n));
    if (Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm"))) continue;
    if (has_file && !RenameNoReplace(file, target)) {
      if (errno == EEXIST) continue;
      error = "cannot rename " + file.string() + " to " + target.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    // A write-ahead log left next to a fresh database would be replayed into
    // it, so a log that cannot be moved stops the open.
    for (const char* suffix : {"-wal", "-shm"}) {
      const fs::path from = WithSuffix(file, suffix);
      if (Exists(from) && !RenameNoReplace(from, WithSuffix(target, suffix))) {
        error = "cannot rename " + from.string() + ": " + std::strerror(errno);
        return std::nullopt;
      }
    }
    return target;
  }
  error = "no free name next to " + file.string();
  return std::nullopt;
}

}  // namespace

// [SECTION] PreferenceStore

struct PreferenceStore::Statements {
  explicit Statements(sqlite3* db)
      : upsert(db,
               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
        lookup(db, "SELECT value FROM prefs WHERE key = ?1"),
        erase(db, "DELETE FROM prefs WHERE key = ?1"),
        erase_all(db, "DELETE FROM prefs") {}

  Statement upsert;
  Statement lookup;
  Statement erase;
  Statement erase_all;
};

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
  Attempt attempt = TryOpen(file);
  if (attempt.verdict == Verdict::Damaged) {
    std::string error;
    const auto moved = MoveAside(file, error);
    if (!moved) {
      log::Error("store.open_failed", "preference store " + file.string() + " is unreadable (" + attempt.reason +
                                          ") and could not be moved aside: " + error);
      return nullptr;
    }
    log::Warn("store.corrupt", "preference store " + file.string() + " was unreadable (" + attempt.reason +
                                   "); moved it to " + moved->string() + " and started an empty store");
    attempt = TryOpen(file);
  }
  if (attempt.verdict != Verdict::Ok) {
    log::Error("store.open_failed", "cannot open the preference store " + file.string() + ": " + attempt.reason);
    return nullptr;
  }

  // The store owns the connection from here on, so an early return closes it.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(file, attempt.db, attempt.immutable));
  for (const Statement* s : {&store->statements_->upsert, &store->statements_->lookup, &store->statements_->erase,
                             &store->statements_->erase_all}) {
    if (s->prepare_result() != SQLITE_OK) {
      log::Error("store.open_failed", "cannot prepare the preference store " + file.string() + ": " +
                                          Describe(attempt.db, s->prepare_result()));
      return nullptr;
    }
  }
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenAnotherConnection() const {
  // A store that opened read-only in a folder without write access is read
  // the same way; its writes fail as this one's do.
  sqlite3* db = nullptr;
  const std::string uri = FileUri(file_) + (immutable_ ? "?immutable=1" : "");
  const int flags = (immutable_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = ApplyConnectionSettings(db);
  }
  if (rc != SQLITE_OK) {
    log::Warn("store.connect_failed", "cannot open another connection to the preference store " + file_.string() +
                                          ": " + Describe(db, rc));
    sqlite3_close_v2(db);
    return nullptr;
  }
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(file_, db, immutable_));
  for (const Statement* s : {&store->statements_->upsert, &store->statements_->lookup, &store->statements_->erase,
                             &store->statements_->erase_all}) {
    if (s->prepare_result() != SQLITE_OK) {
      log::Warn("store.connect_failed", "cannot prepare another connection to the preference store " +
                                            file_.string() + ": " + Describe(db, s->prepare_result()));
      return nullptr;
    }
  }
  return store;
}

struct PreferenceStore::WorkerSlot {
  std::mutex mutex;
  std::unique_ptr<PreferenceStore> connection;
};

PreferenceStore::PreferenceStore(fs::path file, sqlite3* db, bool immutable)
    : file_(std::move(file)),
      db_(db),
      immutable_(immutable),
      statements_(std::make_unique<Statements>(db)),
      worker_(std::make_unique<WorkerSlot>()) {}

PreferenceStore::~PreferenceStore() {
  // The worker's connection closes first, so that this one is the last and
  // folds the log in as it closes.
  worker_.reset();
  statements_.reset();  // statements first: the connection closes only without them
  sqlite3_close_v2(db_);
}

bool PreferenceStore::WithWorkerConnection(const std::function<void(PreferenceStore&)>& use) {
  std::lock_guard lock(worker_->mutex);
  // One that could not be opened is tried again by the next caller.
  if (!worker_->connection) worker_->connection = OpenAnotherConnection();
  if (!worker_->connection) return false;
  use(*worker_->connection);
  return true;
}

bool PreferenceStore::Write(sqlite3_stmt* s, std::string_view key, const char* what) {
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) {
    KeepWrittenFiles();
    return true;
  }
  const std::string reason = Describe(db_, rc);
  // A failed statement in autocommit mode rolls itself back; this covers the
  // rare errors after which SQLite leaves the transaction open.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  log::Warn("store.write_failed", std::string("could not ") + what + " \"" + std::string(key) + "\" in " +
                                      file_.string() + ": " + reason + "; the previous value is kept");
  return false;
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  sqlite3_stmt* s = statements_->upsert.get();
  ResetOnExit reset(s);
  BindText(s, 1, key);
  sqlite3_bind_int(s, 2, value);
  return Write(s, key, "store");
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = statements_->upsert.get();
  ResetOnExit reset(s);
  BindText(s, 1, key);
  if (int rc = BindText(s, 2, value); rc != SQLITE_OK) {
    log::Warn("store.write_failed", "could not store \"" + std::string(key) + "\" (" +
                                        std::to_string(value.size()) + " bytes): " + Describe(db_, rc));
    return false;
  }
  return Write(s, key, "store");
}

bool PreferenceStore::Lookup(std::string_view key) {
  sqlite3_stmt* s = statements_->lookup.get();
  sqlite3_reset(s);
  BindText(s, 1, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    log::Warn("store.read_failed", "could not read \"" + std::string(key) + "\" from " + file_.string() + ": " +
                                       Describe(db_, rc));
  return false;
}

std::optional<std::int32_t> PreferenceStore::FindInt(std::string_view key) {
  sqlite3_stmt* s = statements_->lookup.get();
  ResetOnExit reset(s);
  if (!Lookup(key) || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 v = sqlite3_column_int64(s, 0);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<std::string> PreferenceStore::FindString(std::string_view key) {
  sqlite3_stmt* s = statements_->lookup.get();
  ResetOnExit reset(s);
  if (!Lookup(key) || sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  const int size = sqlite3_column_bytes(s, 0);
  return std::string(text ? text : "", static_cast<std::size_t>(size));
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) {
  return FindInt(key).value_or(fallback);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) {
  if (auto v = FindString(key)) return std::move(*v);
  return std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) {
  ResetOnExit reset(statements_->lookup.get());
  return Lookup(key);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = statements_->erase.get();
  ResetOnExit reset(s);
  BindText(s, 1, key);
  return Write(s, key, "delete");
}

bool PreferenceStore::DeleteAll() {
  sqlite3_stmt* s = statements_->erase_all.get();
  ResetOnExit reset(s);
  return Write(s, "*", "delete");
}

bool PreferenceStore::Save() {
  int log_frames = 0, checkpointed = 0;
  // RESTART rather than TRUNCATE: the log keeps its blocks on disk (up to
  // journal_size_limit), so the next write overwrites them instead of growing
  // the file again, and its sync need not also write the file's new size. A
  // record of 2.3 MB commits in about 5 ms this way against about 8 ms.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, &log_frames, &checkpointed);
  if (rc == SQLITE_OK) {
    KeepWrittenFiles();
    return true;
  }
  log::Warn("store.save_failed", "could not fold the write-ahead log of " + file_.string() +
                                     " into the database: " + Describe(db_, rc) + "; every value stays stored");
  return false;
}

}  // namespace platform
