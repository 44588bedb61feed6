// The text of the two systemd user units that show one reminder at a
// wall-clock time: a timer that fires once at that time and a service that
// runs the notification command. The timer is a calendar one, so it counts
// wall-clock time, not time awake: it fires at the time when the machine is
// on, at the wake-up when it slept through it, and (Persistent=, started
// with the user's timers) at the next log-in when it was off.
//
//   const std::string timer = ReminderTimerUnit("Tintora reminder", due);
//   const std::string service = ReminderServiceUnit("Tintora reminder", {"/usr/bin/notify-send", "--", "Hi"});
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// `when` as a calendar time systemd reads, in UTC ("2027-01-05 08:34:47 UTC"),
// so that a change of the local time zone or of summer time moves nothing.
std::string CalendarTimeUtc(std::time_t when);

// One word of an ExecStart= line: in double quotes with systemd's escapes
// (\\, \", \n, \t, \xNN for other control bytes), "%" as "%%" (no
// specifier) and "$" as "$$" (no variable), so that it reaches the program
// exactly as given.
std::string QuoteUnitWord(std::string_view word);

// A value of a unit setting other than a command line: control bytes
// become spaces and "%" becomes "%%".
std::string UnitSettingValue(std::string_view value);

// The timer: fires once at `when`, catches up as said above, and is started
// with the user's timers (WantedBy=timers.target) once enabled.
std::string ReminderTimerUnit(std::string_view description, std::time_t when);

// The service the timer starts: runs `argv` (the program first) once.
std::string ReminderServiceUnit(std::string_view description, const std::vector<std::string>& argv);

}  // namespace platform
