// Kill test of the preference store: a writer process stores artwork records
// and settings in a loop, as finishing pictures and switching settings do,
// and is killed with SIGKILL, round after round, on one database file. After
// each kill the file must pass SQLite's integrity check, the store must open
// without setting the file aside, and every key must hold the last value
// whose Set returned, or the one being written at the kill, whole.
//
// The writer announces each write on a pipe: "B <key> <version>" before the
// Set, "C <key> <version>" once it returned true and "S <key> <version>"
// after the Save that follows an artwork record. Lines written before the
// kill stay readable in the pipe, so the parent knows exactly which versions
// may be stored. One round kills at a random moment; the other kills a few
// microseconds after a chosen announcement, inside the commit or the
// checkpoint that follows it.
//
// TINTORA_KILL_SEED=<n> repeats a run; the seed is printed with the figures.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "artwork_records.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;
using reliability::ReadRecord;
using reliability::RecordState;

constexpr int kPictures = 3;
// Versions go up by one a write; a cycle is an artwork record, then
// "SoundStatut", then "PersonalizeAds".
constexpr std::int64_t kCycle = 3;

int PictureOf(std::int64_t cycle_start) { return static_cast<int>((cycle_start / kCycle) % kPictures); }
std::string SoundValue(std::int64_t version) { return version % 2 ? "True" : "False"; }
std::int32_t AdsValue(std::int64_t version) { return static_cast<std::int32_t>(version % 1000000); }

// [SECTION] The writer process

void Announce(int fd, char event, const std::string& key, std::int64_t version) {
  const std::string line = std::string(1, event) + " " + key + " " + std::to_string(version) + "\n";
  // Shorter than PIPE_BUF, so each line arrives whole or not at all.
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
}

[[noreturn]] void RunWriter(const fs::path& file, std::int64_t first_version, int fd) {
  auto store = PreferenceStore::Open(file);
  if (!store) {
    Announce(fd, 'F', "open", 0);
    ::_exit(3);
  }
  for (std::int64_t v = first_version;; v += kCycle) {
    const int picture = PictureOf(v);
    const std::string key = reliability::ArtworkKey(picture);
    const auto text = reliability::ArtworkRecordText(reliability::MakeArtwork(picture, v));
    if (!text) ::_exit(5);
    Announce(fd, 'B', key, v);
    if (!store->SetString(key, *text)) Announce(fd, 'F', key, v), ::_exit(6);
    Announce(fd, 'C', key, v);
    if (!store->Save()) Announce(fd, 'F', "save", v), ::_exit(7);
    Announce(fd, 'S', key, v);

    Announce(fd, 'B', "SoundStatut", v + 1);
    if (!store->SetString("SoundStatut", SoundValue(v + 1))) Announce(fd, 'F', "SoundStatut", v + 1), ::_exit(6);
    Announce(fd, 'C', "SoundStatut", v + 1);

    Announce(fd, 'B', "PersonalizeAds", v + 2);
    if (!store->SetInt("PersonalizeAds", AdsValue(v + 2))) Announce(fd, 'F', "PersonalizeAds", v + 2), ::_exit(6);
    Announce(fd, 'C', "PersonalizeAds", v + 2);
  }
}

// [SECTION] The killing parent

struct Event {
  char kind = 0;
  std::string key;
  std::int64_t version = 0;
};

// What the parent knows of a key: the last version whose Set returned, and
// the version being written when the writer died, if any.
struct KeyHistory {
  std::optional<std::int64_t> committed;
  std::optional<std::int64_t> in_flight;
};

struct Figures {
  int rounds = 0;
  int writes_committed = 0;
  int kills_in_set = 0;         // after "B": inside a Set
  int kills_in_save = 0;        // after "C" of an artwork record: inside the checkpoint
  int kills_between = 0;        // anywhere else, including while opening
  int in_flight_found = 0;      // the write in progress at the kill turned out stored
  int lost = 0;
  int corrupted = 0;
};

class Writer {
 public:
  Writer(const fs::path& file, std::int64_t first_version) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      ::close(fds[0]);
      RunWriter(file, first_version, fds[1]);
    }
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~Writer() {
    if (pid_ > 0) Kill();
    if (fd_ >= 0) ::close(fd_);
  }

  // Waits up to `timeout` for the next announcement.
  std::optional<Event> Next(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (auto e = TakeLine()) return e;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || eof_) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) > 0) Fill();
    }
  }

  // SIGKILL, then every announcement written before it.
  std::vector<Event> Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    killed_by_us_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    pid_ = -1;
    std::vector<Event> rest;
    while (!eof_) Fill();
    while (auto e = TakeLine()) rest.push_back(*e);
    return rest;
  }

  bool killed_by_us() const { return killed_by_us_; }

 private:
  void Fill() {
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      eof_ = true;
      return;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }

  std::optional<Event> TakeLine() {
    const auto end = pending_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    const std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    Event e;
    e.kind = line[0];
    const auto space = line.rfind(' ');
    e.key = line.substr(2, space - 2);
    e.version = std::stoll(line.substr(space + 1));
    return e;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool eof_ = false;
  bool killed_by_us_ = false;
  std::string pending_;
};

class StoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* seed = std::getenv("TINTORA_KILL_SEED");
    seed_ = seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : std::random_device{}();
    rng_.seed(seed_);
  }

  void TearDown() override {
    std::printf("[ figures  ] %s: seed %u, %d rounds survived, %d writes committed, kills inside a Set %d, "
                "inside a checkpoint %d, elsewhere %d; in-flight writes found stored %d; records lost %d, "
                "corrupted %d\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(), seed_, figures_.rounds,
                figures_.writes_committed, figures_.kills_in_set, figures_.kills_in_save, figures_.kills_between,
                figures_.in_flight_found, figures_.lost, figures_.corrupted);
  }

  // Applies the writer's announcements to what may be stored.
  void Apply(const Event& e) {
    last_ = e;
    next_version_ = std::max(next_version_, (e.version / kCycle + 1) * kCycle);
    if (e.kind == 'F') ADD_FAILURE() << "the writer failed at " << e.key << " " << e.version;
    if (e.kind == 'B') keys_[e.key].in_flight = e.version;
    if (e.kind == 'C') {
      keys_[e.key].committed = e.version;
      keys_[e.key].in_flight.reset();
      ++figures_.writes_committed;
    }
  }

  void CountKill() {
    if (!last_) ++figures_.kills_between;
    else if (last_->kind == 'B') ++figures_.kills_in_set;
    else if (last_->kind == 'C' && last_->key.starts_with("image_")) ++figures_.kills_in_save;
    else ++figures_.kills_between;
  }

  // Which of the key's possible versions `found` is; counts losses.
  void Judge(const std::string& key, std::optional<std::int64_t> found, bool whole) {
    KeyHistory& h = keys_[key];
    if (!whole) {
      ++figures_.corrupted;
      ADD_FAILURE() << key << " does not read back whole";
    } else if (found && found == h.committed) {
      // the last committed value
    } else if (found && found == h.in_flight) {
      ++figures_.in_flight_found;
      h.committed = found;
    } else if (!found && !h.committed) {
      // never stored
    } else {
      ++figures_.lost;
      ADD_FAILURE() << key << " holds version " << (found ? std::to_string(*found) : "none") << ", expected "
                    << (h.committed ? std::to_string(*h.committed) : "none") << " or "
                    << (h.in_flight ? std::to_string(*h.in_flight) : "none");
    }
    h.in_flight.reset();
  }

  void Verify() {
    if (!std::filesystem::exists(file_)) {
      // Killed before the writer made the store file (a slow start, as under
      // the sanitizers): then nothing can have been committed.
      for (const auto& [key, h] : keys_) EXPECT_FALSE(h.committed) << key << " was committed without a file";
      return;
    }
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      sqlite3_stmt* s = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
      const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      sqlite3_finalize(s);
      sqlite3_close(db);
      if (verdict != "ok") ++figures_.corrupted;
      ASSERT_EQ(verdict, "ok") << "round " << figures_.rounds;
    }
    platform::log::Capture capture;
    auto store = PreferenceStore::Open(file_);
    ASSERT_TRUE(store);
    ASSERT_FALSE(capture.Has("store.corrupt")) << "round " << figures_.rounds;

    for (int picture = 0; picture < kPictures; ++picture) {
      const ReadRecord r = reliability::ReadArtworkRecord(*store, picture);
      const bool whole = r.state == RecordState::Absent || r.state == RecordState::Whole;
      Judge(reliability::ArtworkKey(picture),
            r.state == RecordState::Whole ? std::optional<std::int64_t>(r.artwork.version) : std::nullopt, whole);
    }
    {
      const auto sound = store->FindString("SoundStatut");
      const KeyHistory& h = keys_["SoundStatut"];
      std::optional<std::int64_t> found;
      for (const auto& v : {h.committed, h.in_flight})
        if (sound && v && SoundValue(*v) == *sound) found = v;
      Judge("SoundStatut", found, !sound || found);
    }
    {
      const auto ads = store->FindInt("PersonalizeAds");
      const KeyHistory& h = keys_["PersonalizeAds"];
      std::optional<std::int64_t> found;
      for (const auto& v : {h.committed, h.in_flight})
        if (ads && v && AdsValue(*v) == *ads) found = v;
      Judge("PersonalizeAds", found, !ads || found);
    }
  }

  // One round: start a writer, let `pick_moment` wait for the moment, kill,
  // check the file.
  template <typename PickMoment>
  void Round(PickMoment pick_moment) {
    last_.reset();
    Writer writer(file_, next_version_);
    pick_moment(writer);
    for (const Event& e : writer.Kill()) Apply(e);
    ASSERT_TRUE(writer.killed_by_us()) << "the writer ended before the kill";
    CountKill();
    Verify();
    ++figures_.rounds;
  }

  testing_support::TempDir dir_;
  fs::path file_ = dir_ / "prefs.db";
  unsigned seed_ = 0;
  std::mt19937 rng_;
  std::map<std::string, KeyHistory> keys_;
  std::int64_t next_version_ = 0;
  std::optional<Event> last_;
  Figures figures_;
};

constexpr int kRounds = 120;

TEST_F(StoreKillTest, KillsAtRandomMomentsLoseNothingCommitted) {
  // From the first moments (opening the store, replaying its log) to several
  // records into the round.
  std::uniform_int_distribution<int> delay_us(0, 250000);
  for (int round = 0; round < kRounds && !HasFatalFailure(); ++round) {
    Round([&](Writer& w) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delay_us(rng_));
      while (std::chrono::steady_clock::now() < until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (auto e = w.Next(std::max(left, std::chrono::milliseconds(0)))) Apply(*e);
      }
    });
  }
  EXPECT_EQ(figures_.lost, 0);
  EXPECT_EQ(figures_.corrupted, 0);
  EXPECT_GT(figures_.writes_committed, kRounds);
}

TEST_F(StoreKillTest, KillsRightAroundCommitsLoseNothingCommitted) {
  // The kill follows the chosen announcement by 0 to 2 ms, mostly by a few
  // microseconds: inside the Set that was announced, its commit, or the
  // checkpoint after an artwork record.
  std::uniform_int_distribution<int> events_before(0, 8);
  std::uniform_int_distribution<int> jitter_us(0, 2000);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int round = 0; round < kRounds && !HasFatalFailure(); ++round) {
    Round([&](Writer& w) {
      int skip = events_before(rng_);
      while (auto e = w.Next(std::chrono::seconds(10))) {
        Apply(*e);
        if (e->kind != 'B' && e->kind != 'C') continue;
        if (skip-- > 0) continue;
        const int jitter = coin(rng_) == 0 ? jitter_us(rng_) : jitter_us(rng_) / 40;
        if (jitter > 0) std::this_thread::sleep_for(std::chrono::microseconds(jitter));
        return;
      }
      ADD_FAILURE() << "the writer went quiet";
    });
  }
  EXPECT_EQ(figures_.lost, 0);
  EXPECT_EQ(figures_.corrupted, 0);
  EXPECT_GT(figures_.kills_in_set, kRounds / 4);
}

}  // namespace
