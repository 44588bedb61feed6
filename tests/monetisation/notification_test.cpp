// The reminder: each start withdraws the old reminders and leaves one due
// 12 hours later, with a text from the scene's list.
#include "monetisation/notification.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/component_types.h"
#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/notifications.h"
#include "support/engine_fixture.h"

namespace {

constexpr double kHour = 3600;

// Runs the real component against a scheduler that only records. Each StartWith stands for one
// start of the app, and the scheduler lives through all starts of a test, so reminders from
// earlier ones are still there to be withdrawn.
class NotificationTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tintora::RegisterAllTypes();
    platform::Service<platform::Notifications>::Set(&scheduler_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    platform::Service<platform::Notifications>::Set(nullptr);
  }
  // Starts a scene with one Notification whose texts are `texts` (a JSON array).
  void StartWith(const std::string& texts) {
    // The texts are pasted in as raw JSON, so callers pass a complete array with its brackets and
    // quotes.
    const std::string json = R"({"objects": [{"name": "Reminder", "components": [{"type": "Notification",
        "NotificationMsg": )" + texts + R"(, "ProductName": "Colours", "LargeIcon": "icons/app_icon.png"}]}]})";
    // The JSON is captured by value because the scene is built from it after this call.
    // Registering the same name again makes the next load use the new texts.
    engine().scenes().Register("Reminder", [json](platform::Scene& scene) {
      const auto r = platform::LoadSceneText(json, "reminder.json", scene, platform::ComponentRegistry::Default());
      if (!r.ok()) ADD_FAILURE() << r.Message();
    });
    engine().scenes().LoadScene("Reminder");
    Frames(2);
  }
  platform::RecordingNotifications scheduler_;
};

TEST_F(NotificationTest, TwoStartsAnHourApartLeaveOneReminderTwelveHoursAfterTheSecond) {
  StartWith(R"(["Come and colour!", "A picture is waiting."])");
  // The clock is in seconds: a second start at 1 hour plus 12 hours gives the 13 hours expected
  // below.
  scheduler_.now = 1 * kHour;
  StartWith(R"(["Come and colour!", "A picture is waiting."])");
  ASSERT_EQ(scheduler_.pending.size(), 1u);
  EXPECT_DOUBLE_EQ(scheduler_.pending[0].due, 13 * kHour);
  // One cancel for each start, even the first, when nothing was pending.
  EXPECT_EQ(scheduler_.cancels, 2);
  const platform::NotificationDesc& d = scheduler_.pending[0].desc;
  EXPECT_EQ(d.title, "Colours");
  EXPECT_EQ(d.smallIcon, platform::NotificationIcon::Message);
  EXPECT_EQ(d.smallIconColor, (platform::Color{0, 0.6f, 1, 1}));
  // The scene gives a relative path and the reminder must carry an absolute one; only the ending
  // is compared, as the folder depends on the machine.
  EXPECT_TRUE(d.largeIcon.ends_with("/icons/app_icon.png")) << d.largeIcon;
  EXPECT_TRUE(std::filesystem::path(d.largeIcon).is_absolute());
}

TEST_F(NotificationTest, TextsAreDrawnFromTheWholeList) {
  std::set<std::string> seen;
  // With even draws, the chance that 60 starts miss one of three texts is below one in a billion.
  for (int start = 0; start < 60; ++start) {
    StartWith(R"(["one", "two", "three"])");
    seen.insert(scheduler_.pending.at(0).desc.text);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
}

TEST_F(NotificationTest, AListOfOneTextAlwaysGivesThatText) {
  for (int start = 0; start < 5; ++start) {
    StartWith(R"(["Only this one"])");
    ASSERT_EQ(scheduler_.pending.size(), 1u);
    EXPECT_EQ(scheduler_.pending[0].desc.text, "Only this one");
  }
}

TEST_F(NotificationTest, AnEmptyListCancelsAndSchedulesNothing) {
  StartWith(R"(["Come and colour!"])");
  StartWith("[]");
  EXPECT_EQ(scheduler_.cancels, 2);
  EXPECT_TRUE(scheduler_.pending.empty());
  // This list keeps what was ever scheduled, so the 1 is the first start's reminder, already
  // withdrawn from pending.
  EXPECT_EQ(scheduler_.scheduled.size(), 1u);
}

TEST_F(NotificationTest, WithoutASchedulerNothingHappensButALine) {
  platform::Service<platform::Notifications>::Set(nullptr);
  platform::log::Capture cap;
  StartWith(R"(["Come and colour!"])");
  EXPECT_TRUE(cap.Has("notify.no_service"));
}

}  // namespace
