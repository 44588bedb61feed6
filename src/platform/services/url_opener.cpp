/*
 * Sends addresses to whichever UrlOpener the service registry currently holds. OpenLink tries its
 * list through OpenUrl and stops at the first address taken. StorePageAddress asks the same opener
 * for its form, so the address it builds suits the system that will open it.
 */
#include "platform/services/url_opener.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/services/toast_view.h"

namespace platform {

bool RecordingUrlOpener::Open(const std::string& address) {
  opened.push_back(address);
  log::Info("url.open " + address);
  // The address is already recorded above, so a refused one still appears in `opened`.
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
  // An empty list also ends here: toast and false. Without a current toast view, only the return
  // value reports the failure.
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
