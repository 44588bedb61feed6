// The local-notification scheduler: one notification shown after a delay,
// even when the app no longer runs, and the withdrawal of every notification
// the app scheduled.
//
// On the desktop each notification is a per-user systemd timer that runs
// notify-send at a wall-clock time: two unit files written (atomically)
// into the user's unit folder ($XDG_CONFIG_HOME/systemd/user), a calendar
// timer with Persistent=true (see reminder_units.h) and its service, then
// `systemctl --user enable --now` on the timer. It fires at its time, after
// a sleep at the wake-up, after a reboot at the next log-in. Cancelling
// stops every timer of the app's unit prefix, disables and removes the
// files it wrote. When the folder cannot be written the timer is a transient
// one (`systemd-run --user --on-calendar=… --timer-property=Persistent=true`),
// which keeps the time across a sleep but not a reboot. All of it needs a
// user session bus; without one nothing is scheduled and a line is logged
// ("notify.no_session"). The commands run on a worker thread, in order, as
// argument lists (no shell). The recording double keeps what it is asked,
// for tests and headless runs, and schedules nothing.
#pragma once

#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// The kind of small icon the notification shows.
enum class NotificationIcon { Message };

struct NotificationDesc {
  double delaySeconds = 0;
  std::string title;
  std::string text;
  NotificationIcon smallIcon = NotificationIcon::Message;
  Color smallIconColor = Color::White();
  std::string largeIcon;  // an image file; empty: the system's default
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Withdraws every notification this app scheduled that has not been shown.
  virtual void CancelAll() = 0;
  // Schedules one notification; its id, or 0 when nothing was scheduled.
  virtual int Schedule(const NotificationDesc& desc) = 0;
};

struct DesktopNotificationsDesc {
  // Names the timers; letters, digits, "-" and "_" only.
  std::string unitPrefix = "tintora-reminder";
  std::string appName = "Tintora";
  // The programs run (found on PATH unless a path is given).
  std::string systemdRun = "systemd-run";
  std::string systemctl = "systemctl";
  std::string notifySend = "notify-send";
  // Whether a user session bus exists; unset: HasUserSessionBus().
  std::function<bool()> sessionBus;
  // Where the timer units are written; empty: UserUnitFolder().
  std::filesystem::path unitFolder;
  // The wall-clock time now; unset: the system's clock.
  std::function<std::time_t()> now;
  // Seconds a command may take before it is stopped.
  double commandTimeout = 10;
};

class DesktopNotifications final : public Notifications {
 public:
  explicit DesktopNotifications(DesktopNotificationsDesc desc = {});
  // Waits for the commands handed over to finish.
  ~DesktopNotifications() override;
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  void CancelAll() override;
  int Schedule(const NotificationDesc& desc) override;

  // What it runs, as argument lists. Cancelling: stopping every timer of
  // the prefix, then, when it wrote some (`units`, names without the
  // suffix), disabling them and forgetting their state; after their files
  // are removed, a reload.
  std::vector<std::vector<std::string>> CancelCommands(const std::vector<std::string>& units) const;
  std::vector<std::string> ReloadCommand() const;
  // Scheduling: the command the service runs, the timer's start once its
  // files are written, or the transient timer when they cannot be.
  std::vector<std::string> NotifyCommand(const NotificationDesc& desc) const;
  std::vector<std::string> EnableCommand(const std::string& unit) const;
  std::vector<std::string> TransientCommand(const NotificationDesc& desc, const std::string& unit, std::time_t due) const;
  // The units of the prefix whose files are in the unit folder, sorted.
  std::vector<std::string> WrittenUnits() const;
  std::filesystem::path unitFolder() const;
  // Blocks until every command handed over so far has run (tests).
  void Wait();
  // The outcome of each CancelAll and Schedule run so far, in order: the
  // exit status of its stopping or its starting command (-1: it did not
  // start or was stopped).
  std::vector<int> results() const;

  // DBUS_SESSION_BUS_ADDRESS is set, or $XDG_RUNTIME_DIR/bus exists.
  static bool HasUserSessionBus();
  // The folder of the user's own units that systemd reads:
  // $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user; empty
  // without a home.
  static std::filesystem::path UserUnitFolder();

 private:
  bool SessionBus() const;
  // A step for the worker; its result is kept in results().
  void Enqueue(std::function<int()> step);
  void Work();
  // `quiet`: a non-zero exit is only a debug line (stopping timers when none is left).
  int Run(const std::vector<std::string>& argv, bool quiet) const;
  int RunCancel() const;
  int RunSchedule(const NotificationDesc& desc, const std::string& unit, std::time_t due) const;
  // Writes the unit's two files; false (with nothing left behind) when they cannot be.
  bool WriteUnitFiles(const NotificationDesc& desc, const std::string& unit, std::time_t due) const;

  DesktopNotificationsDesc desc_;
  int next_ = 1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<int()>> commands_;
  std::vector<int> results_;
  bool running_ = false;  // a command is under way
  bool stop_ = false;
  std::thread worker_;
};

// Keeps what it is asked and logs it ("notify.schedule", "notify.cancel_all").
class RecordingNotifications final : public Notifications {
 public:
  struct Pending {
    int id;
    double due;  // `now` at scheduling plus the delay
    NotificationDesc desc;
  };

  void CancelAll() override;
  int Schedule(const NotificationDesc& desc) override;

  double now = 0;                       // seconds, set by the test
  std::vector<Pending> pending;         // scheduled and not cancelled
  std::vector<NotificationDesc> scheduled;  // every one, in order
  int cancels = 0;

 private:
  int next_ = 1;
};

}  // namespace platform
