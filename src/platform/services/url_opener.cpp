/*
 * Sends an address to whichever opener is registered as the service: one hands it to SDL, the
 * other only records it.
 */
#include "platform/services/url_opener.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/service.h"

namespace platform {

bool DesktopUrlOpener::Open(const std::string& address) {
  // The empty address is caught before SDL is called, so the warning names that cause instead of
  // asking SDL for an error.
  if (address.empty() || SDL_OpenURL(address.c_str()) != 0) {
    log::Warn("url.open_failed", "nothing opened \"" + address + "\": " + (address.empty() ? "empty address" : SDL_GetError()));
    return false;
  }
  log::Debug("opened " + address);
  return true;
}

bool RecordingUrlOpener::Open(const std::string& address) {
  opened.push_back(address);
  log::Info("url.open " + address);
  return result;
}

bool OpenUrl(const std::string& address) {
  UrlOpener* opener = Service<UrlOpener>::Get();
  if (!opener) {
    log::Warn("url.no_opener", "no address opener is set up; \"" + address + "\" not opened");
    return false;
  }
  return opener->Open(address);
}

}  // namespace platform
