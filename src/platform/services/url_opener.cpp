#include "platform/services/url_opener.h"

#include <gio/gio.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/services/toast_view.h"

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

bool RecordingUrlOpener::Open(const std::string& address) {
  opened.push_back(address);
  log::Info("url.open " + address);
  return result && std::find(refused.begin(), refused.end(), address) == refused.end();
}

bool OpenUrl(const std::string& address) {
  UrlOpener* opener = Service<UrlOpener>::Get();
  if (!opener) {
    log::Warn("url.no_opener", "no address opener is set up; \"" + address + "\" not opened");
    return false;
  }
  return opener->Open(address);
}

bool OpenLink(const std::vector<std::string>& addresses) {
  for (const std::string& address : addresses)
    if (OpenUrl(address)) return true;
  if (ToastView* toast = ToastView::current()) toast->Show(kLinkNotOpenedText, ToastView::kShortSeconds);
  return false;
}

bool OpenLink(const std::string& address) { return OpenLink(std::vector<std::string>{address}); }

std::string StorePageAddress(StorePageForm form, const std::string& appId) {
  switch (form) {
    case StorePageForm::AppStream: return "appstream:" + appId;
    case StorePageForm::Market: return "market://details?id=" + appId;
  }
  return {};
}

std::string StorePageAddress(const std::string& appId) {
  const UrlOpener* opener = Service<UrlOpener>::Get();
  return StorePageAddress(opener ? opener->storePageForm() : StorePageForm::AppStream, appId);
}

}  // namespace platform
