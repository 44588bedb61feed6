// The notification scheduler: the desktop's commands (as argument lists,
// and run for real with stand-in programs that record their arguments), the
// case without a session bus, and the recording double.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/services/notifications.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

// Checks the desktop scheduler first by the argument lists it builds, then by letting it start
// shell scripts in place of the real programs, and last checks the recording double. The scripts
// append to one shared log in a temporary directory, so a test can read back both the order of the
// commands and their exact arguments. Tests that run commands call Wait before they read the
// results or the log.
const NotificationDesc kReminder{.delaySeconds = 12 * 3600,
                                 .title = "Tintora",
                                 .text = "Time to colour!",
                                 .smallIconColor = {0, 0.6f, 1, 1},
                                 .largeIcon = "/opt/tintora/icons/app_icon.png"};

TEST(DesktopNotifications, ATimerPerReminderRunsNotifySendAndCancellingStopsEveryTimerOfThePrefix) {
  DesktopNotifications n({.unitPrefix = "tintora-reminder", .appName = "Tintora", .sessionBus = [] { return true; }});
  EXPECT_EQ(n.CancelCommand(), (std::vector<std::string>{"systemctl", "--user", "stop", "tintora-reminder-*.timer"}));
  // The delay of 12 * 3600 seconds appears as 43200s. The first "--" ends the options of
  // systemd-run and the second those of notify-send, so a title or text beginning with a dash is
  // still taken as text.
  EXPECT_EQ(n.ScheduleCommand(kReminder, "tintora-reminder-7"),
            (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--unit=tintora-reminder-7",
                                      "--description=Tintora reminder", "--on-active=43200s", "--", "notify-send",
                                      "--app-name=Tintora", "--icon=/opt/tintora/icons/app_icon.png", "--",
                                      "Tintora", "Time to colour!"}));
}

class FakeCommands : public testing::Test {
 protected:
  // A stand-in program that appends its name and arguments, one a line, to a log.
  std::string Program(const std::string& name, int exitCode = 0) {
    const auto path = dir_ / name;
    // Quoting "$@" keeps an argument with spaces on one line, and the blank echo ends each run's
    // entry.
    std::ofstream(path) << "#!/bin/sh\n{ echo \"" << name << "\"; for a in \"$@\"; do echo \"$a\"; done; echo; } >> \""
                        << (dir_ / "log").string() << "\"\nexit " << exitCode << "\n";
    // The script is started by its path, so it needs the execute permission.
    chmod(path.c_str(), 0755);
    return path.string();
  }
  // Gives an empty string when no program has run, since the log does not exist then; the case
  // without a session bus relies on this.
  std::string Log() {
    std::ifstream in(dir_ / "log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testing_support::TempDir dir_;
};

TEST_F(FakeCommands, CancelRunsBeforeScheduleAndTextsStayArguments) {
  DesktopNotifications n({.systemdRun = Program("systemd-run"), .systemctl = Program("systemctl"),
                          .sessionBus = [] { return true; }});
  NotificationDesc tricky = kReminder;
  // Looks like an option and holds shell syntax. It must reach the log unchanged on a single line,
  // which shows that no shell or option parser took it apart.
  tricky.text = "--help; rm -rf ~ $(reboot)";
  n.CancelAll();
  EXPECT_GT(n.Schedule(tricky), 0);
  n.Wait();
  EXPECT_EQ(n.results(), (std::vector<int>{0, 0}));
  const std::string log = Log();
  const auto cancel = log.find("systemctl\n--user\nstop\ntintora-reminder-*.timer\n");
  const auto schedule = log.find("systemd-run\n--user\n");
  ASSERT_NE(cancel, std::string::npos) << log;
  ASSERT_NE(schedule, std::string::npos) << log;
  EXPECT_LT(cancel, schedule);
  EXPECT_NE(log.find("\n--\nTintora\n--help; rm -rf ~ $(reboot)\n"), std::string::npos) << log;
}

TEST_F(FakeCommands, AFailingOrMissingProgramIsLogged) {
  log::Capture cap;
  DesktopNotifications n({.systemdRun = Program("systemd-run", 1), .systemctl = (dir_ / "missing").string(),
                          .sessionBus = [] { return true; }});
  n.CancelAll();
  n.Schedule(kReminder);
  n.Wait();
  // In the order of the calls: -1 for the cancel, whose program could not be started, then the
  // exit code 1 of the schedule script. A failed cancel does not hold back the schedule.
  EXPECT_EQ(n.results(), (std::vector<int>{-1, 1}));
  EXPECT_TRUE(cap.Has("notify.command_failed"));
}

TEST_F(FakeCommands, WithoutASessionBusNothingRunsAndALineSaysSo) {
  log::Capture cap;
  {
    DesktopNotifications n({.systemdRun = Program("systemd-run"), .systemctl = Program("systemctl"),
                            .sessionBus = [] { return false; }});
    n.CancelAll();
    EXPECT_EQ(n.Schedule(kReminder), 0);
    n.Wait();
    EXPECT_TRUE(n.results().empty());
  }
  EXPECT_TRUE(cap.Has("notify.no_session"));
  EXPECT_EQ(Log(), "");
}

TEST(DesktopNotifications, ATimerPrefixThatIsNotAPlainNameIsReplaced) {
  log::Capture cap;
  // A star in the prefix would widen the pattern given to systemctl stop to other timers, so the
  // whole prefix is replaced and not just trimmed.
  DesktopNotifications n({.unitPrefix = "x; rm *", .sessionBus = [] { return true; }});
  EXPECT_EQ(n.CancelCommand().back(), "app-reminder-*.timer");
  EXPECT_TRUE(cap.Has("notify.bad_prefix"));
}

TEST(RecordingNotifications, KeepsThePendingRemindersWithTheirDueTimes) {
  log::Capture cap;
  RecordingNotifications r;
  // Time is set by hand here, so the due time is exact: 200 + 43200 = 43400 for the second
  // reminder.
  r.now = 100;
  r.Schedule(kReminder);
  r.CancelAll();
  r.now = 200;
  const int id = r.Schedule(kReminder);
  ASSERT_EQ(r.pending.size(), 1u);
  EXPECT_EQ(r.pending[0].id, id);
  EXPECT_DOUBLE_EQ(r.pending[0].due, 200 + 12 * 3600);
  // Cancelling empties pending but not scheduled, which keeps both calls as history.
  EXPECT_EQ(r.scheduled.size(), 2u);
  EXPECT_EQ(r.cancels, 1);
  EXPECT_TRUE(cap.HasLine("notify.schedule in 43200s: Tintora: Time to colour!"));
}

}  // namespace
