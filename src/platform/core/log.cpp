/*
 * Writes records to standard error and copies them into every open Capture. Open captures form a
 * linked list through outer_ with g_capture as its innermost end, and Write walks that list under
 * the mutex before it decides whether to print.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::log {
namespace {

Capture* g_capture = nullptr;
// Lines may come from worker threads (an asset decoded in the background).
std::mutex g_writeMutex;

// Only the exact value "1" switches debug on; unset or anything else leaves it off.
bool DebugFromEnvironment() {
  const char* v = std::getenv("TINTORA_DEBUG");
  return v && std::strcmp(v, "1") == 0;
}

bool g_debug = DebugFromEnvironment();

}  // namespace

void SetDebugEnabled(bool on) { g_debug = on; }
bool DebugEnabled() { return g_debug; }

void Write(Level level, std::string_view id, std::string_view text) {
  if (level == Level::Debug && !g_debug) return;
  const std::lock_guard lock(g_writeMutex);
  bool quiet = false;
  // One quiet capture at any depth silences the output, yet the outer ones still get the record.
  for (Capture* c = g_capture; c; c = c->outer_) {
    c->records_.push_back(Record{level, std::string(id), std::string(text)});
    quiet = quiet || c->quiet_;
  }
  if (quiet) return;
  // The views need not end in a null, so their lengths go to printf as int precisions.
  const int n = static_cast<int>(text.size());
  const int m = static_cast<int>(id.size());
  switch (level) {
    case Level::Debug: std::fprintf(stderr, "debug: %.*s\n", n, text.data()); break;
    case Level::Info: std::fprintf(stderr, "%.*s\n", n, text.data()); break;
    case Level::Warning: std::fprintf(stderr, "warning [%.*s]: %.*s\n", m, id.data(), n, text.data()); break;
    case Level::Error: std::fprintf(stderr, "error [%.*s]: %.*s\n", m, id.data(), n, text.data()); break;
  }
}

// Captures must end in the reverse order of their creation, because the destructor simply puts
// outer_ back.
Capture::Capture(bool quiet) : quiet_(quiet), outer_(g_capture) { g_capture = this; }

Capture::~Capture() { g_capture = outer_; }

bool Capture::Has(std::string_view id) const {
  for (const auto& r : records_)
    if (r.id == id) return true;
  return false;
}

bool Capture::HasLine(std::string_view text) const {
  for (const auto& r : records_)
    if (r.id.empty() && r.text == text) return true;
  return false;
}

}  // namespace platform::log
