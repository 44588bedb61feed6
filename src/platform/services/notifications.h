// The local-notification scheduler: one notification shown after a delay,
// even when the app no longer runs, and the withdrawal of every notification
// the app scheduled.
//
// On the desktop each notification is a per-user systemd timer that runs
// notify-send (`systemd-run --user --on-active=… notify-send …`), named
// with the app's unit prefix so that cancelling stops them all; it needs a
// user session bus, and without one nothing is scheduled and a line is
// logged ("notify.no_session"). The commands run on a worker thread, in
// order, as argument lists (no shell). The recording double keeps what it
// is asked, for tests and headless runs, and schedules nothing.
#pragma once

#include <condition_variable>
#include <deque>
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

  // The argument lists it runs: stopping every timer of the prefix, and a
  // timer named `unit` for the notification.
  std::vector<std::string> CancelCommand() const;
  std::vector<std::string> ScheduleCommand(const NotificationDesc& desc, const std::string& unit) const;
  // Blocks until every command handed over so far has run (tests).
  void Wait();
  // The exit status of each command run so far, in order (-1: it did not start or was stopped).
  std::vector<int> results() const;

  // DBUS_SESSION_BUS_ADDRESS is set, or $XDG_RUNTIME_DIR/bus exists.
  static bool HasUserSessionBus();

 private:
  bool SessionBus() const;
  // `quiet`: a non-zero exit is only a debug line (stopping timers when none is left).
  void Enqueue(std::vector<std::string> argv, bool quiet = false);
  void Work();
  int Run(const std::vector<std::string>& argv, bool quiet) const;

  DesktopNotificationsDesc desc_;
  int next_ = 1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  struct Command {
    std::vector<std::string> argv;
    bool quiet;
  };
  std::deque<Command> commands_;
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
