// The services of the system the app runs on, made for it: the address
// opener, the reminders, the gallery and the share sheet. The desktop's
// (GIO, systemd timers, the pictures folder, an in-app sheet of the
// desktop's programs) and the browser's (a new tab, downloads, the
// browser's share sheet; a page cannot schedule reminders) have the same
// interfaces, so the app never asks which system it is on.
#pragma once

#include <memory>
#include <string>

#include "platform/services/gallery_bridge.h"
#include "platform/services/notifications.h"
#include "platform/services/share_sheet.h"
#include "platform/services/url_opener.h"

namespace platform {

struct SystemServicesDesc {
  std::string product;  // the app's name: the gallery's folder, the reminders' sender
  // Start the program chosen in the share sheet; false: only log it (a run
  // without a desktop).
  bool launchPrograms = true;
};

struct SystemServices {
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<Notifications> reminders;
  std::unique_ptr<GalleryBridge> gallery;
  std::unique_ptr<ShareSheet> shareSheet;
};

SystemServices MakeSystemServices(const SystemServicesDesc& desc);

}  // namespace platform
