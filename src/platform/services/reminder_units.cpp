/*
 * Builds unit file text purely from its arguments, touching neither disk nor systemd. Both unit
 * builders pass the description through UnitSettingValue, and the service builder passes each
 * command word through QuoteUnitWord, so a newline in the input cannot start a new setting.
 */
#include "platform/services/reminder_units.h"

#include <cstdio>

namespace platform {

std::string CalendarTimeUtc(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[40];
  // tm_year counts from 1900 and tm_mon from 0, so January 2027 arrives as 127 and 0.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::string QuoteUnitWord(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the control-byte
    // test below; unsigned, it is 195 and goes through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '%': out += "%%"; break;
      case '$': out += "$$"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", byte);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string UnitSettingValue(std::string_view value) {
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%') out += "%%";
    else if (byte < 0x20 || byte == 0x7F) out += ' ';
    else out += c;
  }
  return out;
}

std::string ReminderTimerUnit(std::string_view description, std::time_t when) {
  return "[Unit]\nDescription=" + UnitSettingValue(description) +
         "\n\n[Timer]\nOnCalendar=" + CalendarTimeUtc(when) +
         "\nPersistent=true\nAccuracySec=1s\n\n[Install]\nWantedBy=timers.target\n";
}

std::string ReminderServiceUnit(std::string_view description, const std::vector<std::string>& argv) {
  std::string exec;
  for (const std::string& word : argv) {
    if (!exec.empty()) exec += ' ';
    exec += QuoteUnitWord(word);
  }
  return "[Unit]\nDescription=" + UnitSettingValue(description) + "\n\n[Service]\nType=oneshot\nExecStart=" + exec +
         "\n";
}

}  // namespace platform
