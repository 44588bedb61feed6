/*
 * Builds the desktop's services and passes their ownership to the caller; the product name goes to
 * both the reminders and the gallery, and launchPrograms to the share sheet.
 */
#include "platform/services/system_services.h"

namespace platform {

SystemServices MakeSystemServices(const SystemServicesDesc& desc) {
  SystemServices s;
  s.urls = std::make_unique<DesktopUrlOpener>();
  s.reminders = std::make_unique<DesktopNotifications>(DesktopNotificationsDesc{.appName = desc.product});
  s.gallery = std::make_unique<DesktopGallery>(desc.product);
  s.shareSheet = std::make_unique<DesktopShareSheet>(DesktopShareSheetDesc{.launch = desc.launchPrograms});
  return s;
}

}  // namespace platform
