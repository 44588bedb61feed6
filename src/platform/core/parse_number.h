// Whole strings read as decimal numbers ("1.5", "-2", "3e2"), as
// std::from_chars reads them: no spaces, no leading '+', nothing after the
// number; nullopt for anything else or a value out of the type's range.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// The same reading through strtod, for a standard library without
// floating-point from_chars (the web build's), where the two above use it.
std::optional<double> ParseDoubleByStrtod(std::string_view text);
std::optional<float> ParseFloatByStrtod(std::string_view text);

}  // namespace platform
