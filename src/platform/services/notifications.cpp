/*
 * Turns reminders into systemd user timers that run a notification command, so they do not depend
 * on the app staying open. Schedule and CancelAll only build a command line and queue it; one
 * worker thread runs the queue in order through Run and stores each exit code in results_. The
 * mutex guards the queue, the results and the stop and running flags, and changed_ signals their
 * changes to both the worker and Wait. The recording variant keeps reminders in memory and starts
 * no process.
 */
#include "platform/services/notifications.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"

extern char** environ;

namespace platform {

namespace {

// The prefix becomes part of unit names and of the pattern CancelCommand stops, where a "*" would
// match timers of other programs.
bool SafeUnitPrefix(const std::string& prefix) {
  if (prefix.empty()) return false;
  for (char c : prefix)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

// Rounds to whole seconds and never goes below one: 0.2 gives "1s" and 90.5 gives "91s".
std::string Seconds(double seconds) {
  return std::to_string(static_cast<long long>(std::llround(std::max(1.0, seconds)))) + "s";
}

}  // namespace

// [SECTION] desktop

DesktopNotifications::DesktopNotifications(DesktopNotificationsDesc desc) : desc_(std::move(desc)) {
  if (!SafeUnitPrefix(desc_.unitPrefix)) {
    log::Warn("notify.bad_prefix", "the timer prefix \"" + desc_.unitPrefix + "\" is not a plain name; using \"app-reminder\"");
    desc_.unitPrefix = "app-reminder";
  }
}

DesktopNotifications::~DesktopNotifications() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // The worker exists only after a first Enqueue. Joining waits for the commands still queued, so
  // a reminder scheduled just before exit is still handed over.
  if (worker_.joinable()) worker_.join();
}

bool DesktopNotifications::HasUserSessionBus() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code ec;
  // The error_code form makes an unreadable folder count as no bus instead of throwing.
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

bool DesktopNotifications::SessionBus() const { return desc_.sessionBus ? desc_.sessionBus() : HasUserSessionBus(); }

std::vector<std::string> DesktopNotifications::CancelCommand() const {
  // The pattern goes by prefix, not by id, so it also reaches timers set by earlier runs of the
  // app.
  return {desc_.systemctl, "--user", "stop", desc_.unitPrefix + "-*.timer"};
}

std::vector<std::string> DesktopNotifications::ScheduleCommand(const NotificationDesc& desc, const std::string& unit) const {
  std::vector<std::string> argv = {desc_.systemdRun, "--user", "--quiet", "--unit=" + unit,
                                   "--description=" + desc_.appName + " reminder",
                                   "--on-active=" + Seconds(desc.delaySeconds), "--", desc_.notifySend,
                                   "--app-name=" + desc_.appName};
  // Desktop notifications have no small-icon colour; the large icon is the one shown.
  if (!desc.largeIcon.empty()) argv.push_back("--icon=" + desc.largeIcon);
  // "--" keeps a title or text that starts with "-" from reading as an option.
  argv.insert(argv.end(), {"--", desc.title, desc.text});
  return argv;
}

void DesktopNotifications::CancelAll() {
  if (!SessionBus()) {
    log::Debug("notify: no user session bus, so no reminders to cancel");
    return;
  }
  Enqueue(CancelCommand(), /*quiet=*/true);
}

int DesktopNotifications::Schedule(const NotificationDesc& desc) {
  if (!SessionBus()) {
    log::Warn("notify.no_session", "no user session bus: the reminder \"" + desc.text + "\" in " +
                                       Seconds(desc.delaySeconds) + " is not scheduled");
    return 0;
  }
  const long long stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const int id = next_++;
  // Gives names such as app-reminder-1700000000-4242-3. The time and process id keep runs apart,
  // and the id separates reminders made within the same second.
  const std::string unit = desc_.unitPrefix + "-" + std::to_string(stamp) + "-" + std::to_string(getpid()) + "-" +
                           std::to_string(id);
  Enqueue(ScheduleCommand(desc, unit));
  log::Debug("notify: " + unit + " in " + Seconds(desc.delaySeconds));
  // The id is returned once the command is queued; whether the command worked shows only in
  // results() and the log.
  return id;
}

// One queue and one worker keep the order of calls: a cancel finishes before a later schedule
// starts, or its pattern could stop the new timer too.
void DesktopNotifications::Enqueue(std::vector<std::string> argv, bool quiet) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back({std::move(argv), quiet});
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  changed_.notify_all();
}

void DesktopNotifications::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !commands_.empty(); });
    if (commands_.empty()) return;  // stopping, and nothing left to run
    Command command = std::move(commands_.front());
    commands_.pop_front();
    // Set under the same lock as the pop, so Wait cannot find the queue empty and take a command
    // about to run for a finished one.
    running_ = true;
    // Run can take as long as the command timeout; without the unlock, Enqueue would block its
    // caller for that time.
    lock.unlock();
    const int status = Run(command.argv, command.quiet);
    lock.lock();
    running_ = false;
    results_.push_back(status);
    changed_.notify_all();
  }
}

void DesktopNotifications::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return commands_.empty() && !running_; });
}

std::vector<int> DesktopNotifications::results() const {
  std::lock_guard lock(mutex_);
  return results_;
}

int DesktopNotifications::Run(const std::vector<std::string>& argv, bool quiet) const {
  std::vector<char*> args;
  // These pointers lead into argv's own strings, so argv must stay unchanged until the spawn
  // returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // posix_spawnp returns its error number instead of setting errno.
    log::Warn("notify.command_failed", "could not run " + argv[0] + ": " + std::strerror(spawned));
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(desc_.commandTimeout);
  int status = 0;
  for (;;) {
    // WNOHANG returns 0 while the child runs, which lets the loop check the deadline every 10 ms.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The killed child still has to be waited for, or it would remain as a zombie.
      waitpid(pid, &status, 0);
      log::Warn("notify.command_failed", argv[0] + " took longer than " + Seconds(desc_.commandTimeout) + " and was stopped");
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal has no exit code and counts as -1.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0) {
    std::string command;
    for (std::size_t i = 0; i < argv.size() && i < 3; ++i) command += (i ? " " : "") + argv[i];
    if (quiet) log::Debug("notify: " + command + " exited with " + std::to_string(code));
    else log::Warn("notify.command_failed", command + " exited with " + std::to_string(code));
  }
  return code;
}

// [SECTION] recording

void RecordingNotifications::CancelAll() {
  ++cancels;
  pending.clear();
  log::Info("notify.cancel_all");
}

int RecordingNotifications::Schedule(const NotificationDesc& desc) {
  const int id = next_++;
  // The due time is on this object's own `now`: at 100 with a delay of 60 it is 160. CancelAll
  // empties `pending` but leaves `scheduled` as the full history.
  pending.push_back({id, now + desc.delaySeconds, desc});
  scheduled.push_back(desc);
  log::Info("notify.schedule in " + Seconds(desc.delaySeconds) + ": " + desc.title + ": " + desc.text);
  return id;
}

}  // namespace platform
