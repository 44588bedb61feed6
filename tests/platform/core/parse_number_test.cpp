// Whole-string number reading: the from_chars reader and the strtod reader
// of the web build must take and refuse the same texts.
#include "platform/core/parse_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

namespace platform {
namespace {

struct Case {
  std::string_view text;
  std::optional<double> value;
};

// An empty value means the text must be refused. Plain strtod would skip the space in " 1" and
// accept "+1" and "0x10", so its reader has to turn these away itself; "1e999" is too large for a
// double and is refused, not read as infinity.
constexpr Case kCases[] = {
    {"0", 0.0},     {"1.5", 1.5},       {"-2", -2.0},      {"3e2", 300.0},   {".25", 0.25},
    {"0.033", 0.033}, {"", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
    {"1.5x", std::nullopt}, {"0x10", std::nullopt}, {"abc", std::nullopt}, {"1e999", std::nullopt}, {"-", std::nullopt},
};

TEST(ParseNumber, BothReadersTakeAndRefuseTheSameTexts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text));
    for (const std::optional<double> got : {ParseDouble(c.text), ParseDoubleByStrtod(c.text)}) {
      // Stops the test on a mismatch, so *got below is never read from an empty optional.
      ASSERT_EQ(got.has_value(), c.value.has_value());
      if (c.value) {
        EXPECT_DOUBLE_EQ(*got, *c.value);
      }
    }
    // The expected double is narrowed first, since 0.033 has no exact float.
    for (const std::optional<float> got : {ParseFloat(c.text), ParseFloatByStrtod(c.text)}) {
      ASSERT_EQ(got.has_value(), c.value.has_value());
      if (c.value) {
        EXPECT_FLOAT_EQ(*got, static_cast<float>(*c.value));
      }
    }
  }
}

}  // namespace
}  // namespace platform
