/*
 * Schedules reminders as systemd user timers that run a notification program, so they can fire
 * after the app has quit. CancelAll and Schedule only queue a step; one worker thread runs the
 * steps in order, which keeps a cancel ahead of the reminders scheduled after it. A reminder is
 * kept as a pair of unit files, or as a transient timer when those cannot be written. mutex_
 * guards the queue, the results and the stop and running flags, and changed_ signals both the
 * worker and Wait. The recording double at the end keeps the calls in lists and starts nothing.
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
#include <span>
#include <string_view>

#include "platform/core/log.h"
#include "platform/services/reminder_units.h"
#include "platform/store/new_file.h"

extern char** environ;

namespace platform {

namespace {

// The prefix becomes part of file names and of the "-*.timer" pattern that CancelCommands stops,
// so a "*" or "/" in it would reach other units or folders.
bool SafeUnitPrefix(const std::string& prefix) {
  if (prefix.empty()) return false;
  for (char c : prefix)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

// `program` as a full path, found on PATH as a shell would; as given when
// it has a "/" or is not found.
std::string ProgramPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    // The last entry has no colon after it, so the rest becomes empty and ends the loop.
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    // Empty and relative entries depend on the working directory and could not give a full path.
    if (dir.empty() || dir.front() != '/') continue;
    const std::string candidate = std::string(dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return program;
}

// Rounds to whole seconds and never below one: 0.2 gives "1s", 89.6 gives "90s".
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
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // The worker empties its queue before it stops, so this can block while the remaining commands
  // run, each limited by commandTimeout.
  if (worker_.joinable()) worker_.join();
}

bool DesktopNotifications::HasUserSessionBus() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code ec;
  // The error code form makes a folder that cannot be read count as no bus instead of throwing.
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

bool DesktopNotifications::SessionBus() const { return desc_.sessionBus ? desc_.sessionBus() : HasUserSessionBus(); }

std::filesystem::path DesktopNotifications::UserUnitFolder() {
  // systemd reads a relative XDG_CONFIG_HOME as unset, and so does this.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::filesystem::path(config) / "systemd" / "user";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::filesystem::path(home) / ".config" / "systemd" / "user";
  // An empty path means no folder: WrittenUnits then finds nothing, and WriteUnitFiles fails so
  // that a transient timer is used.
  return {};
}

std::filesystem::path DesktopNotifications::unitFolder() const {
  return desc_.unitFolder.empty() ? UserUnitFolder() : desc_.unitFolder;
}

// Looks on disk rather than in memory, so reminders left by earlier runs of the app are found too.
std::vector<std::string> DesktopNotifications::WrittenUnits() const {
  std::vector<std::string> units;
  const std::filesystem::path folder = unitFolder();
  if (folder.empty()) return units;
  std::error_code ec;
  const std::string start = desc_.unitPrefix + "-";
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    const std::string suffix = file.extension().string();
    const std::string stem = file.stem().string();
    // The length test turns away a file named by the bare prefix and dash, with nothing after
    // them.
    if ((suffix == ".timer" || suffix == ".service") && stem.size() > start.size() && stem.starts_with(start))
      units.push_back(stem);
  }
  std::sort(units.begin(), units.end());
  // A reminder's .timer and .service share one stem, and unique drops only neighbours, hence the
  // sort before it.
  units.erase(std::unique(units.begin(), units.end()), units.end());
  return units;
}

// The stop command comes first and is there even without units; RunCancel relies on that when it
// takes the front one for its status.
std::vector<std::vector<std::string>> DesktopNotifications::CancelCommands(const std::vector<std::string>& units) const {
  // The pattern stops transient timers too (written units' timers are
  // stopped by name as well through it).
  std::vector<std::vector<std::string>> commands = {{desc_.systemctl, "--user", "stop", desc_.unitPrefix + "-*.timer"}};
  if (units.empty()) return commands;
  std::vector<std::string> disable = {desc_.systemctl, "--user", "disable"};
  // The timer's stamp file (when it last fired) goes with it.
  std::vector<std::string> clean = {desc_.systemctl, "--user", "clean", "--what=state"};
  for (const std::string& unit : units) {
    disable.push_back(unit + ".timer");
    clean.push_back(unit + ".timer");
  }
  commands.push_back(std::move(disable));
  commands.push_back(std::move(clean));
  return commands;
}

std::vector<std::string> DesktopNotifications::ReloadCommand() const {
  return {desc_.systemctl, "--user", "daemon-reload"};
}

// Each element is one argument. The list is used as it is behind systemd-run, and with a full
// program path in a service file.
std::vector<std::string> DesktopNotifications::NotifyCommand(const NotificationDesc& desc) const {
  std::vector<std::string> argv = {desc_.notifySend, "--app-name=" + desc_.appName};
  // Desktop notifications have no small-icon colour; the large icon is the one shown.
  if (!desc.largeIcon.empty()) argv.push_back("--icon=" + desc.largeIcon);
  // "--" keeps a title or text that starts with "-" from reading as an option.
  argv.insert(argv.end(), {"--", desc.title, desc.text});
  return argv;
}

std::vector<std::string> DesktopNotifications::EnableCommand(const std::string& unit) const {
  // enable reloads the manager (it reads the new files), --now starts the timer.
  return {desc_.systemctl, "--user", "enable", "--now", unit + ".timer"};
}

std::vector<std::string> DesktopNotifications::TransientCommand(const NotificationDesc& desc, const std::string& unit,
                                                                std::time_t due) const {
  std::vector<std::string> argv = {desc_.systemdRun,
                                   "--user",
                                   "--quiet",
                                   "--unit=" + unit,
                                   "--description=" + desc_.appName + " reminder",
                                   "--on-calendar=" + CalendarTimeUtc(due),
                                   "--timer-property=Persistent=true",
                                   "--timer-property=AccuracySec=1s",
                                   "--"};
  const std::vector<std::string> notify = NotifyCommand(desc);
  argv.insert(argv.end(), notify.begin(), notify.end());
  return argv;
}

void DesktopNotifications::CancelAll() {
  if (!SessionBus()) {
    log::Debug("notify: no user session bus, so no reminders to cancel");
    return;
  }
  // Runs after the steps already queued, so reminders whose scheduling is still waiting are
  // cancelled as well.
  Enqueue([this] { return RunCancel(); });
}

int DesktopNotifications::Schedule(const NotificationDesc& desc) {
  if (!SessionBus()) {
    log::Warn("notify.no_session", "no user session bus: the reminder \"" + desc.text + "\" in " +
                                       Seconds(desc.delaySeconds) + " is not scheduled");
    // 0 tells the caller that nothing was scheduled; any id returned below means queued, and the
    // outcome shows up later in results().
    return 0;
  }
  const std::time_t now = desc_.now ? desc_.now() : std::time(nullptr);
  // The due time is fixed here, not in the worker, so waiting in the queue does not delay the
  // reminder. At now = 1000 a delay of 0.3 is due at 1001, one of 90.4 at 1090.
  const std::time_t due = now + static_cast<std::time_t>(std::llround(std::max(1.0, desc.delaySeconds)));
  const int id = next_++;
  // The time and process id tell runs of the app apart, the last number the reminders within a
  // run.
  const std::string unit = desc_.unitPrefix + "-" + std::to_string(static_cast<long long>(now)) + "-" +
                           std::to_string(getpid()) + "-" + std::to_string(id);
  // The step runs on another thread after this call may have returned, so it takes copies of the
  // description, name and time.
  Enqueue([this, desc, unit, due] { return RunSchedule(desc, unit, due); });
  log::Debug("notify: " + unit + " at " + CalendarTimeUtc(due));
  return id;
}

// Units are stopped, disabled and cleaned while their files still exist, then the files are
// removed and the manager reloads. The status is that of the stop command alone; failures of the
// later commands are only logged.
int DesktopNotifications::RunCancel() const {
  const std::vector<std::string> units = WrittenUnits();
  const std::vector<std::vector<std::string>> commands = CancelCommands(units);
  const int status = Run(commands.front(), /*quiet=*/true);
  for (std::size_t i = 1; i < commands.size(); ++i) Run(commands[i], /*quiet=*/true);
  if (units.empty()) return status;
  const std::filesystem::path folder = unitFolder();
  for (const std::string& unit : units)
    for (const char* suffix : {".timer", ".service"}) {
      std::error_code ec;
      // A file that does not exist is no error here, so a unit with just one of its two files
      // raises no warning.
      std::filesystem::remove(folder / (unit + suffix), ec);
      if (ec) log::Warn("notify.unit_not_removed", "could not remove " + (folder / (unit + suffix)).string() + ": " + ec.message());
    }
  // The manager forgets the units whose files are gone.
  Run(ReloadCommand(), /*quiet=*/true);
  return status;
}

// Writes both files or keeps neither: the first error ends the loop, and what was written is
// removed again.
bool DesktopNotifications::WriteUnitFiles(const NotificationDesc& desc, const std::string& unit, std::time_t due) const {
  const std::filesystem::path folder = unitFolder();
  if (folder.empty()) {
    log::Warn("notify.unit_not_written", "no home folder to keep the reminder's timer in");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The service runs the program by its full path: the manager's search
  // path need not be the app's.
  std::vector<std::string> notify = NotifyCommand(desc);
  notify.front() = ProgramPath(notify.front());
  const std::string description = desc_.appName + " reminder";
  const std::string texts[] = {ReminderServiceUnit(description, notify), ReminderTimerUnit(description, due)};
  const char* suffixes[] = {".service", ".timer"};
  std::vector<std::filesystem::path> written;
  std::string error;
  for (int i = 0; i < 2 && error.empty(); ++i) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(texts[i].data()), texts[i].size());
    const NewFileResult file = WriteNewFile({.folder = folder, .stem = unit, .extension = suffixes[i]}, bytes);
    // Noted before the name is checked, so a file that ended up under another name is removed too.
    // The timer finds its service by the shared name, so a renamed file would be of no use.
    if (file.path) written.push_back(*file.path);
    if (!file.path) error = file.error;
    // A file of that name already there: this unit's name is not free.
    else if (*file.path != folder / (unit + suffixes[i])) error = (folder / (unit + suffixes[i])).string() + " exists";
  }
  if (error.empty()) return true;
  for (const auto& file : written) std::filesystem::remove(file, ec);
  log::Warn("notify.unit_not_written", "the reminder's timer cannot be kept in " + folder.string() + " (" + error +
                                           "); it is kept until the next reboot only");
  return false;
}

int DesktopNotifications::RunSchedule(const NotificationDesc& desc, const std::string& unit, std::time_t due) const {
  // False means no unit files were kept, and the reminder falls back to a timer that the manager
  // holds without files.
  if (WriteUnitFiles(desc, unit, due)) return Run(EnableCommand(unit), /*quiet=*/false);
  return Run(TransientCommand(desc, unit, due), /*quiet=*/false);
}

void DesktopNotifications::Enqueue(std::function<int()> step) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(step));
    // The thread starts with the first step; testing under the lock keeps two callers from
    // starting one each.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  changed_.notify_all();
}

void DesktopNotifications::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !commands_.empty(); });
    // stop_ alone does not end the loop, so steps queued before the destructor ran are still
    // carried out.
    if (commands_.empty()) return;  // stopping, and nothing left to run
    std::function<int()> step = std::move(commands_.front());
    commands_.pop_front();
    // While the last step runs the queue is already empty; this flag keeps Wait from returning too
    // early.
    running_ = true;
    // Released during the step, which can take seconds, so that Enqueue and results() do not block
    // on it.
    lock.unlock();
    const int status = step();
    lock.lock();
    running_ = false;
    results_.push_back(status);
    changed_.notify_all();
  }
}

void DesktopNotifications::Wait() {
  std::unique_lock lock(mutex_);
  // Steps queued by others during the wait are waited for as well.
  changed_.wait(lock, [this] { return commands_.empty() && !running_; });
}

std::vector<int> DesktopNotifications::results() const {
  std::lock_guard lock(mutex_);
  return results_;
}

// Runs a program directly, without a shell, so arguments need no quoting. Gives its exit code, or
// -1 when it could not start, took too long, was ended by a signal or could not be waited for.
int DesktopNotifications::Run(const std::vector<std::string>& argv, bool quiet) const {
  std::vector<char*> args;
  // The pointers lead into argv's own strings, which must stay unchanged until the spawn;
  // posix_spawnp does not write through them.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input, output and error all go to /dev/null, so the program cannot read from or print
  // to the app's terminal.
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // posix_spawnp returns its error number and does not report it through errno.
    log::Warn("notify.command_failed", "could not run " + argv[0] + ": " + std::strerror(spawned));
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(desc_.commandTimeout);
  int status = 0;
  for (;;) {
    // Returns at once with 0 while the child still runs, which lets the loop test the deadline
    // about every 10 milliseconds.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // A killed child still has to be collected, or it would remain as a zombie.
      waitpid(pid, &status, 0);
      log::Warn("notify.command_failed", argv[0] + " took longer than " + Seconds(desc_.commandTimeout) + " and was stopped");
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0) {
    std::string command;
    // Three arguments, such as "systemctl --user stop", name the command but leave the unit names
    // and the reminder's text out of the log.
    for (std::size_t i = 0; i < argv.size() && i < 3; ++i) command += (i ? " " : "") + argv[i];
    if (quiet) log::Debug("notify: " + command + " exited with " + std::to_string(code));
    else log::Warn("notify.command_failed", command + " exited with " + std::to_string(code));
  }
  return code;
}

// [SECTION] recording

void RecordingNotifications::CancelAll() {
  ++cancels;
  // Clears the waiting reminders only; scheduled goes on listing everything asked for.
  pending.clear();
  log::Info("notify.cancel_all");
}

int RecordingNotifications::Schedule(const NotificationDesc& desc) {
  const int id = next_++;
  // Keeps the exact due time: with now at 100, a delay of 0.2 is stored as 100.2 although the log
  // line says "1s".
  pending.push_back({id, now + desc.delaySeconds, desc});
  scheduled.push_back(desc);
  log::Info("notify.schedule in " + Seconds(desc.delaySeconds) + ": " + desc.title + ": " + desc.text);
  return id;
}

}  // namespace platform
