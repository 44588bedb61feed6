// The diagnostic log: plain lines on standard error, a debug channel that is
// quiet unless switched on, and a capture that tests use to assert that a
// failure path was taken. Warnings and errors carry a short stable id
// ("store.corrupt", "png.too_large") so a test can look for the id rather
// than for the wording.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { Debug, Info, Warning, Error };

struct Record {
  Level level;
  std::string id;  // empty for plain lines
  std::string text;
};

// Writes one line. Plain info lines are written exactly as given. Safe to
// call from any thread.
void Write(Level level, std::string_view id, std::string_view text);

inline void Info(std::string_view text) { Write(Level::Info, {}, text); }
inline void Debug(std::string_view text) { Write(Level::Debug, {}, text); }
inline void Warn(std::string_view id, std::string_view text) { Write(Level::Warning, id, text); }
inline void Error(std::string_view id, std::string_view text) { Write(Level::Error, id, text); }

// Switches the debug channel on or off (off by default, on with TINTORA_DEBUG=1).
void SetDebugEnabled(bool on);
bool DebugEnabled();

// While a Capture lives, every record is also kept in it (nested captures all
// receive them). Output to standard error continues unless `quiet` is set.
class Capture {
 public:
  explicit Capture(bool quiet = true);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Record>& records() const { return records_; }
  // True when a record with this id was written.
  bool Has(std::string_view id) const;
  // True when a plain line with exactly this text was written.
  bool HasLine(std::string_view text) const;
  void Clear() { records_.clear(); }

 private:
  friend void Write(Level, std::string_view, std::string_view);
  std::vector<Record> records_;
  bool quiet_;
  Capture* outer_;
};

}  // namespace platform::log
