/*
 * Reads a whole string as a number, or gives nullopt. Parse uses std::from_chars where the library
 * has it for floating point and ByStrtod otherwise. The two ByStrtod entry points take the second
 * path on every build.
 */
#include "platform/core/parse_number.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {
namespace {

template <typename T>
std::optional<T> ByStrtod(std::string_view text) {
  // strtod also takes leading spaces, a '+' and hexadecimal numbers.
  if (text.empty() || text.front() == '+' || text.find_first_of("xX") != std::string_view::npos ||
      std::string_view(" \t\n\r\f\v").find(text.front()) != std::string_view::npos)
    return std::nullopt;
  // The app never changes the "C" locale, whose decimal point is '.'.
  const std::string copy(text);
  char* end = nullptr;
  // A successful strtod leaves errno alone, so an older ERANGE would make a good number fail.
  errno = 0;
  T v{};
  // The range is that of T: "1e39" is refused as a float but read as a double.
  if constexpr (sizeof(T) == sizeof(float)) v = std::strtof(copy.c_str(), &end);
  else v = std::strtod(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
  return v;
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
#if defined(__cpp_lib_to_chars)
  T v{};
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  // For "1.5x" parsing stops at the x, short of end, so the text is refused.
  if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
  return v;
#else
  return ByStrtod<T>(text);
#endif
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> ParseDoubleByStrtod(std::string_view text) { return ByStrtod<double>(text); }
std::optional<float> ParseFloatByStrtod(std::string_view text) { return ByStrtod<float>(text); }

}  // namespace platform
