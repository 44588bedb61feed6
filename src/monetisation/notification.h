// Keeps exactly one reminder pending: each start withdraws every reminder
// this app scheduled and schedules one for 12 hours later, with a text drawn
// at random from NotificationMsg, so a user who has not opened the app for
// 12 hours is invited back once. The notification service delivers it even
// when the app no longer runs. An empty list schedules nothing (the old
// reminders are withdrawn all the same).
#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tintora {

class Notification : public platform::Component {
 public:
  // Seconds from a start to its reminder.
  static constexpr double kDelaySeconds = 12 * 60 * 60;

  // [SECTION] scene configuration
  std::vector<std::string> NotificationMsg;
  // The title: the app's product name.
  std::string ProductName = "Tintora";
  // The large icon, a file under assets/ (empty: the system's default).
  std::string LargeIcon;
  platform::Color SmallIconColor{0, 0.6f, 1, 1};

 protected:
  void Started() override;

 private:
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tintora
