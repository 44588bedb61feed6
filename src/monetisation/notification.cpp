/*
 * Does its work in a fixed order: withdraw what is pending, stop if there is no text, then draw
 * one and schedule it.
 */
#include "monetisation/notification.h"

#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/notifications.h"

namespace tintora {

void Notification::Started() {
  platform::Notifications* scheduler = platform::Service<platform::Notifications>::Get();
  if (!scheduler) {
    platform::log::Warn("notify.no_service", "no notification service is set up; no reminder is scheduled");
    return;
  }
  scheduler->CancelAll();
  if (NotificationMsg.empty()) return;
  // Both bounds are included, hence size() - 1, which the empty check above keeps from wrapping.
  // Three texts give 0, 1 or 2.
  const std::size_t pick =
      std::uniform_int_distribution<std::size_t>(0, NotificationMsg.size() - 1)(random_);
  scheduler->Schedule({.delaySeconds = kDelaySeconds,
                       .title = ProductName,
                       .text = NotificationMsg[pick],
                       .smallIcon = platform::NotificationIcon::Message,
                       .smallIconColor = SmallIconColor,
                       .largeIcon = LargeIcon.empty() ? std::string() : (platform::DefaultAssetRoot() / LargeIcon).string()});
}

}  // namespace tintora
