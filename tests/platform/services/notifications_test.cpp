// The notification scheduler: the text of the timer units, the desktop's
// commands (as argument lists, and run for real with stand-in programs that
// record their arguments, writing units into a temporary folder), the case
// without a session bus, and the recording double.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/services/notifications.h"
#include "platform/services/reminder_units.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

// The reminder shared by the cases below. Its delay of 12 * 3600 is 43200 seconds, the figure in
// the last test's log line, and it moves a start at 08:00 to a due time of 20:00.
const NotificationDesc kReminder{.delaySeconds = 12 * 3600,
                                 .title = "Tintora",
                                 .text = "Time to colour!",
                                 .smallIconColor = {0, 0.6f, 1, 1},
                                 .largeIcon = "/opt/tintora/icons/app_icon.png"};

// 2027-01-15 08:00:00 UTC; the reminder is due 12 hours later.
constexpr std::time_t kNow = 1800000000;

// Compares whole unit texts, so a changed or reordered line fails here. Persistent=true lets
// systemd make up for a time that passed while the timer was not running, and AccuracySec=1s
// replaces its default leeway of a minute.
TEST(ReminderUnits, ATimerAtTheWallClockTimeThatCatchesUpAndAServiceThatRunsTheCommand) {
  EXPECT_EQ(platform::ReminderTimerUnit("Tintora reminder", kNow + 12 * 3600),
            "[Unit]\nDescription=Tintora reminder\n\n"
            "[Timer]\nOnCalendar=2027-01-15 20:00:00 UTC\nPersistent=true\nAccuracySec=1s\n\n"
            "[Install]\nWantedBy=timers.target\n");
  // Each argument is quoted on its own in ExecStart. The "--" ends the program's options, so a
  // title or text that begins with a dash is still shown as text.
  EXPECT_EQ(platform::ReminderServiceUnit("Tintora reminder", {"/usr/bin/notify-send", "--", "Tintora", "Time!"}),
            "[Unit]\nDescription=Tintora reminder\n\n[Service]\nType=oneshot\n"
            "ExecStart=\"/usr/bin/notify-send\" \"--\" \"Tintora\" \"Time!\"\n");
}

TEST(ReminderUnits, EveryTextReachesTheProgramAsGiven) {
  // systemd expands % and $ in ExecStart, so both are doubled. A newline becomes the two
  // characters \n, which keeps the command on one line, UTF-8 passes unchanged, and an empty word
  // stays as "" so that the argument is not lost.
  const struct {
    const char* word;
    const char* quoted;
  } cases[] = {
      {"Time to colour!", "\"Time to colour!\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"100% fun", "\"100%% fun\""},          // no specifier
      {"$HOME ${USER}", "\"$$HOME $${USER}\""},  // no variable
      {"; rm -rf ~", "\"; rm -rf ~\""},         // no second command
      {"two\nlines\tand\x01", "\"two\\nlines\\tand\\x01\""},
      {"Färben 🎨", "\"Färben 🎨\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::QuoteUnitWord(c.word), c.quoted) << c.word;
  // A description is one line, without specifiers.
  EXPECT_EQ(platform::UnitSettingValue("50%\nnew"), "50%% new");
  EXPECT_EQ(platform::CalendarTimeUtc(0), "1970-01-01 00:00:00 UTC");
  // 2000 is a leap year although it is a century, so the date must come out as 29 February, not 1
  // March.
  EXPECT_EQ(platform::CalendarTimeUtc(951782400), "2000-02-29 00:00:00 UTC");
}

TEST(DesktopNotifications, TheCommandsForCancellingEnablingAndTheTransientTimer) {
  DesktopNotifications n({.unitPrefix = "tintora-reminder", .appName = "Tintora", .sessionBus = [] { return true; }});
  // With no earlier units there is only the stop. The asterisk is matched by systemctl itself,
  // since the arguments pass through no shell.
  EXPECT_EQ(n.CancelCommands({}),
            (std::vector<std::vector<std::string>>{{"systemctl", "--user", "stop", "tintora-reminder-*.timer"}}));
  // The stop comes first because systemctl cleans the state only of units that are not active.
  // Disabling and cleaning name every timer in full instead of using the pattern.
  EXPECT_EQ(n.CancelCommands({"tintora-reminder-1", "tintora-reminder-2"}),
            (std::vector<std::vector<std::string>>{
                {"systemctl", "--user", "stop", "tintora-reminder-*.timer"},
                {"systemctl", "--user", "disable", "tintora-reminder-1.timer", "tintora-reminder-2.timer"},
                {"systemctl", "--user", "clean", "--what=state", "tintora-reminder-1.timer", "tintora-reminder-2.timer"}}));
  EXPECT_EQ(n.ReloadCommand(), (std::vector<std::string>{"systemctl", "--user", "daemon-reload"}));
  EXPECT_EQ(n.EnableCommand("tintora-reminder-7"),
            (std::vector<std::string>{"systemctl", "--user", "enable", "--now", "tintora-reminder-7.timer"}));
  // The transient timer has no unit file, so the same settings travel as --timer-property options.
  // The first "--" ends the options of systemd-run, the second those of notify-send.
  EXPECT_EQ(n.TransientCommand(kReminder, "tintora-reminder-7", kNow + 12 * 3600),
            (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--unit=tintora-reminder-7",
                                      "--description=Tintora reminder", "--on-calendar=2027-01-15 20:00:00 UTC",
                                      "--timer-property=Persistent=true", "--timer-property=AccuracySec=1s", "--",
                                      "notify-send", "--app-name=Tintora", "--icon=/opt/tintora/icons/app_icon.png",
                                      "--", "Tintora", "Time to colour!"}));
}

// Runs the scheduler for real against shell scripts that stand in for systemctl and systemd-run.
// Program writes a script, Desc points a scheduler at the scripts, a fixed clock and a units
// folder, and Log and Files read back what was run and written. Tests call Wait before they read,
// since the checks count on the commands having finished.
class FakeCommands : public testing::Test {
 protected:
  // A stand-in program that appends its name and arguments, one a line, to a log.
  std::string Program(const std::string& name, int exitCode = 0) {
    const auto path = dir_ / name;
    // Each run appends one block: the name, the arguments one a line, then an empty line. A reload
    // is logged as "systemctl\n--user\ndaemon-reload\n\n". Writing the same name again replaces
    // the script, which is how a test swaps in a failing one.
    std::ofstream(path) << "#!/bin/sh\n{ echo \"" << name << "\"; for a in \"$@\"; do echo \"$a\"; done; echo; } >> \""
                        << (dir_ / "log").string() << "\"\nexit " << exitCode << "\n";
    // A file made by ofstream is not executable, so without this the script could not be started.
    chmod(path.c_str(), 0755);
    return path.string();
  }
  // A log that does not exist reads as an empty string, so "nothing was run" can be checked by
  // comparing with "".
  std::string Log() {
    std::ifstream in(dir_ / "log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every call rewrites both scripts with exit code 0, so a test that wants another code must call
  // Program after this. The units folder is only named here, not created.
  DesktopNotificationsDesc Desc() {
    return {.systemdRun = Program("systemd-run"),
            .systemctl = Program("systemctl"),
            .notifySend = "/usr/bin/notify-send",
            .sessionBus = [] { return true; },
            .unitFolder = dir_ / "units",
            .now = [] { return kNow; }};
  }
  std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code keeps a missing folder from throwing; the list is then empty. Folder order is
    // unspecified, hence the sort before any comparison.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Holds the scripts, the log and the units. GoogleTest builds a new fixture for each test, so no
  // test sees another's files.
  testing_support::TempDir dir_;
};

TEST_F(FakeCommands, AReminderIsATimerUnitWrittenAndEnabledAndTheNextStartReplacesIt) {
  std::string first;
  {
    DesktopNotifications n(Desc());
    n.CancelAll();
    EXPECT_GT(n.Schedule(kReminder), 0);
    n.Wait();
    // Two exit codes, one for the stop and one for the enable. With no earlier units there is no
    // disable, clean or reload.
    EXPECT_EQ(n.results(), (std::vector<int>{0, 0}));
    const std::vector<std::string> units = n.WrittenUnits();
    ASSERT_EQ(units.size(), 1u);
    first = units[0];
    EXPECT_EQ(Files(dir_ / "units"), (std::vector<std::string>{first + ".service", first + ".timer"}));
    EXPECT_EQ(Read(dir_ / "units" / (first + ".timer")), ReminderTimerUnit("Tintora reminder", kNow + 12 * 3600));
    EXPECT_EQ(Read(dir_ / "units" / (first + ".service")),
              ReminderServiceUnit("Tintora reminder", {"/usr/bin/notify-send", "--app-name=Tintora",
                                                       "--icon=/opt/tintora/icons/app_icon.png", "--", "Tintora",
                                                       "Time to colour!"}));
    // Nothing to disable yet; the new timer is enabled (so that it starts
    // again after a reboot) and started.
    const std::string log = Log();
    EXPECT_EQ(log, "systemctl\n--user\nstop\ntintora-reminder-*.timer\n\n"
                   "systemctl\n--user\nenable\n--now\n" + first + ".timer\n\n");
  }
  // Clears the first start's commands so that the next log holds only the second's. The first
  // scheduler is already destroyed, but its unit files are still in the folder.
  std::filesystem::remove(dir_ / "log");
  // The next start, an hour later: the earlier timer is stopped, disabled,
  // its state and files go, and one timer is left, due 12 hours after it.
  DesktopNotificationsDesc later = Desc();
  // 09:00 instead of 08:00, so the new timer is due at 21:00.
  later.now = [] { return kNow + 3600; };
  DesktopNotifications next(later);
  next.CancelAll();
  next.Schedule(kReminder);
  next.Wait();
  const std::vector<std::string> units = next.WrittenUnits();
  ASSERT_EQ(units.size(), 1u);
  // The names must differ for the checks below to tell the old timer's commands and files from the
  // new one's.
  EXPECT_NE(units[0], first);
  // The exact text also fixes the order: the old timer is stopped, disabled and cleaned, systemd
  // reloads its units, and only then is the new timer enabled.
  EXPECT_EQ(Log(), "systemctl\n--user\nstop\ntintora-reminder-*.timer\n\n"
                   "systemctl\n--user\ndisable\n" + first + ".timer\n\n"
                   "systemctl\n--user\nclean\n--what=state\n" + first + ".timer\n\n"
                   "systemctl\n--user\ndaemon-reload\n\n"
                   "systemctl\n--user\nenable\n--now\n" + units[0] + ".timer\n\n");
  EXPECT_EQ(Files(dir_ / "units"), (std::vector<std::string>{units[0] + ".service", units[0] + ".timer"}));
  EXPECT_NE(Read(dir_ / "units" / (units[0] + ".timer")).find("OnCalendar=2027-01-15 21:00:00 UTC\n"), std::string::npos);
}

// systemd's own reading of the units written, where systemd-analyze is
// installed: no error and no warning about them, whatever the texts hold.
TEST_F(FakeCommands, SystemdReadsTheUnitsWrittenWithoutComplaint) {
  if (std::system("command -v systemd-analyze >/dev/null 2>&1") != 0) GTEST_SKIP() << "no systemd-analyze";
  DesktopNotificationsDesc desc = Desc();
  desc.notifySend = "/bin/true";  // verify wants a program that exists
  DesktopNotifications n(desc);
  NotificationDesc tricky = kReminder;
  // Title and text together hold what unit syntax treats specially: a percent sign, quotes, a
  // backslash, variables, a newline, a semicolon and a control character.
  tricky.title = "100% \"fun\" \\ $HOME";
  tricky.text = "two\nlines; ${USER} \x01 Färben 🎨 --help";
  n.Schedule(tricky);
  n.Wait();
  const std::vector<std::string> units = n.WrittenUnits();
  ASSERT_EQ(units.size(), 1u);
  const auto unit = dir_ / "units" / units[0];
  const std::string command = "systemd-analyze verify '" + unit.string() + ".timer' '" + unit.string() +
                              ".service' >'" + (dir_ / "verify").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << Read(dir_ / "verify");
  // Warnings can come with exit status 0, so the output is searched for the unit's name as well.
  // Complaints about other units on the machine do not count.
  EXPECT_EQ(Read(dir_ / "verify").find(units[0]), std::string::npos) << Read(dir_ / "verify");
}

TEST_F(FakeCommands, OnlyTheAppsOwnUnitsAreRemoved) {
  std::filesystem::create_directories(dir_ / "units");
  // "tintora-reminder.timer" is the near miss: it has the prefix but not the dash and suffix that
  // the pattern tintora-reminder-*.timer asks for.
  for (const char* name : {"backup.timer", "backup.service", "tintora-reminder.timer", "other-reminder-1.timer"})
    std::ofstream(dir_ / "units" / name) << "[Timer]\n";
  DesktopNotifications n(Desc());
  n.CancelAll();
  n.Wait();
  EXPECT_EQ(Files(dir_ / "units"), (std::vector<std::string>{"backup.service", "backup.timer", "other-reminder-1.timer",
                                                             "tintora-reminder.timer"}));
}

TEST_F(FakeCommands, AUnitFolderThatCannotBeWrittenFallsBackToATransientTimer) {
  log::Capture cap;
  // A plain file in the folder's place makes the write fail even for root, whom permission bits
  // would not stop.
  std::ofstream(dir_ / "units") << "a file where the folder should be";
  DesktopNotifications n(Desc());
  NotificationDesc tricky = kReminder;
  // Would be read as an option without the "--" before it, and would be expanded if a shell ever
  // saw it.
  tricky.text = "--help; rm -rf ~ $(reboot)";
  EXPECT_GT(n.Schedule(tricky), 0);
  n.Wait();
  // One result, that of systemd-run: CancelAll is not called here, and no timer is enabled.
  EXPECT_EQ(n.results(), (std::vector<int>{0}));
  EXPECT_TRUE(cap.Has("notify.unit_not_written"));
  const std::string log = Log();
  // The number in the name is kNow. What follows the last dash is left open.
  EXPECT_NE(log.find("systemd-run\n--user\n--quiet\n--unit=tintora-reminder-1800000000-"), std::string::npos) << log;
  EXPECT_NE(log.find("\n--on-calendar=2027-01-15 20:00:00 UTC\n--timer-property=Persistent=true\n"), std::string::npos) << log;
  // Texts stay arguments.
  EXPECT_NE(log.find("\n--\nTintora\n--help; rm -rf ~ $(reboot)\n"), std::string::npos) << log;
}

TEST_F(FakeCommands, AFailingOrMissingProgramIsLogged) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "failing");
    log::Capture cap;
    DesktopNotificationsDesc desc = Desc();
    // The missing path is never created. The failing script replaces the one that Desc has just
    // written.
    desc.systemctl = missing ? (dir_ / "missing").string() : Program("systemctl", 1);
    DesktopNotifications n(desc);
    n.CancelAll();
    n.Schedule(kReminder);
    n.Wait();
    // -1 stands for a program that could not be started; otherwise the program's own exit code is
    // kept. The two entries are for the stop and the enable.
    EXPECT_EQ(n.results(), missing ? (std::vector<int>{-1, -1}) : (std::vector<int>{1, 1}));
    EXPECT_TRUE(cap.Has("notify.command_failed"));
  }
}

TEST_F(FakeCommands, WithoutASessionBusNothingRunsAndALineSaysSo) {
  log::Capture cap;
  {
    DesktopNotifications n({.systemdRun = Program("systemd-run"), .systemctl = Program("systemctl"),
                            .sessionBus = [] { return false; }});
    n.CancelAll();
    // 0 means that nothing was scheduled; a reminder that is accepted gets an id above 0.
    EXPECT_EQ(n.Schedule(kReminder), 0);
    n.Wait();
    EXPECT_TRUE(n.results().empty());
  }
  EXPECT_TRUE(cap.Has("notify.no_session"));
  EXPECT_EQ(Log(), "");
}

TEST(DesktopNotifications, ATimerPrefixThatIsNotAPlainNameIsReplaced) {
  log::Capture cap;
  DesktopNotifications n({.unitPrefix = "x; rm *", .sessionBus = [] { return true; }});
  // The prefix becomes part of unit names and of the stop pattern, so one with spaces, a semicolon
  // or an asterisk gives way to "app-reminder". front().back() is the last argument of the stop
  // command.
  EXPECT_EQ(n.CancelCommands({}).front().back(), "app-reminder-*.timer");
  EXPECT_TRUE(cap.Has("notify.bad_prefix"));
}

TEST(RecordingNotifications, KeepsThePendingRemindersWithTheirDueTimes) {
  log::Capture cap;
  RecordingNotifications r;
  // The double's clock is a plain field that the test sets, so due times are exact: 200 + 43200 =
  // 43400 for the second reminder.
  r.now = 100;
  r.Schedule(kReminder);
  r.CancelAll();
  r.now = 200;
  const int id = r.Schedule(kReminder);
  ASSERT_EQ(r.pending.size(), 1u);
  EXPECT_EQ(r.pending[0].id, id);
  EXPECT_DOUBLE_EQ(r.pending[0].due, 200 + 12 * 3600);
  // CancelAll empties the pending list but not the record of what was scheduled, so both calls
  // still count here.
  EXPECT_EQ(r.scheduled.size(), 2u);
  EXPECT_EQ(r.cancels, 1);
  EXPECT_TRUE(cap.HasLine("notify.schedule in 43200s: Tintora: Time to colour!"));
}

}  // namespace
