// The lock list of the catalogue as the preference store keeps it under
// "LockedImage": the IDs of the locked pictures in decimal, joined by ";",
// nothing before the first or after the last ("2;5;9"; no locked picture is
// the empty string). Pure functions, so the format is tested on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

inline constexpr const char* kLockListKey = "LockedImage";

// The stored text of a list, in the list's order.
std::string FormatLockList(const std::vector<int>& ids);

// The IDs of a stored text, in its order, duplicates and IDs past the end
// of the catalogue kept. Only this app writes the list, but a damaged or
// hand-edited store may not hold what it wrote: a piece that is not a
// whole decimal number in the range of an int ("", "x", "3.5", "99999999999")
// is skipped and the rest kept.
std::vector<int> ParseLockList(std::string_view text);

// Which pictures are locked at start, from the stored text (nullopt: the
// key is absent, a first run) and the locks the catalogue is configured
// with (one flag a picture). `ids` is the list to keep; `locked` one flag a
// picture. On a first run the list is built from the configured flags and
// must be stored (`store` is set); otherwise the stored list alone decides.
struct LockState {
  std::vector<int> ids;
  std::vector<bool> locked;
  bool store = false;
};
LockState InitialLockState(const std::optional<std::string>& stored, const std::vector<bool>& configured);

// Unlocks picture `id` for good: removes every copy of it from the list (a
// list may hold one twice; a copy left behind would lock the picture again
// at the next start) and keeps the order of the rest.
void RemoveFromLockList(std::vector<int>& ids, int id);

}  // namespace tintora
