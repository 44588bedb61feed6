#include <gio/gio.h>

#include "platform/core/log.h"
#include "platform/services/url_opener.h"

namespace platform {

bool DesktopUrlOpener::Open(const std::string& address) {
  if (address.empty()) {
    log::Warn("url.open_failed", "nothing opened: empty address");
    return false;
  }
  GError* error = nullptr;
  // The default program for the address's scheme; false with the reason
  // when there is none or it cannot start.
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    log::Warn("url.open_failed", "nothing opened \"" + address + "\": " + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return false;
  }
  log::Debug("opened " + address);
  return true;
}

}  // namespace platform
