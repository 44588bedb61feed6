// Opens an address with the system's handler (a web page in the browser, a
// store page in the software centre). The desktop passes it to GIO, which
// says whether a program took it; the recording double keeps it for tests
// and headless runs. Each system names an app's page in its software
// centre its own way, and the opener says which way.
#pragma once

#include <string>
#include <vector>

namespace platform {

// How a system names an app's page in its software centre.
enum class StorePageForm {
  AppStream,  // "appstream:ID", the desktop's software centres
  Market,     // "market://details?id=ID", the phone's store
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the system took the address; false (logged) when nothing handles it.
  virtual bool Open(const std::string& address) = 0;
  virtual StorePageForm storePageForm() const = 0;
};

// The desktop's default handler for the address's scheme, through GIO.
class DesktopUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override;
  StorePageForm storePageForm() const override { return StorePageForm::AppStream; }
};

// Keeps every address asked for, opens none, and answers `result` (or, for
// an address in `refused`, false). It stands in for the desktop unless told
// otherwise.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override;
  StorePageForm storePageForm() const override { return form; }
  std::vector<std::string> opened;
  std::vector<std::string> refused;
  bool result = true;
  StorePageForm form = StorePageForm::AppStream;
};

// What a toast says when a link could not be opened.
inline constexpr const char* kLinkNotOpenedText = "Could not open the link";

// Opens through the current service; false (logged) when there is none.
bool OpenUrl(const std::string& address);
// Opens the first of `addresses` that the system opens, trying them in
// order; when none opens, the toast says so (kLinkNotOpenedText).
bool OpenLink(const std::vector<std::string>& addresses);
bool OpenLink(const std::string& address);

// The address of app `appId`'s page in the software centre, in the form of
// the current opener (the desktop's without one).
std::string StorePageAddress(const std::string& appId);
std::string StorePageAddress(StorePageForm form, const std::string& appId);

}  // namespace platform
