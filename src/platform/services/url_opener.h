// Opens an address with the system's handler (a web page in the browser, a
// store page in the store). The desktop passes it to SDL_OpenURL; the
// recording double keeps it for tests and headless runs.
#pragma once

#include <string>
#include <vector>

namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the system took the address; false (logged) when nothing handles it.
  virtual bool Open(const std::string& address) = 0;
};

// The system's handler, through SDL (xdg-open on Linux).
class DesktopUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override;
};

// Keeps every address asked for, opens none, and answers `result`.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override;
  std::vector<std::string> opened;
  bool result = true;
};

// Opens through the current service; false (logged) when there is none.
bool OpenUrl(const std::string& address);

}  // namespace platform
