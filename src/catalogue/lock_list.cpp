/*
 * Turns the list of locked picture ids into text and back, and works out the locks at start. With
 * nothing stored, the configured flags become the list and `store` asks for it to be saved;
 * otherwise the stored list decides alone.
 */
#include "catalogue/lock_list.h"

#include <algorithm>
#include <charconv>

namespace tintora {

std::string FormatLockList(const std::vector<int>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += ';';
    text += std::to_string(ids[i]);
  }
  return text;
}

std::vector<int> ParseLockList(std::string_view text) {
  std::vector<int> ids;
  if (text.empty()) return ids;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view piece = text.substr(start, end - start);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // A piece counts only when all of it is a number that fits an int: "3;4x;;7" gives 3 and 7.
    if (!piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size()) ids.push_back(value);
    if (end == text.size()) break;
    start = end + 1;
  }
  return ids;
}

LockState InitialLockState(const std::optional<std::string>& stored, const std::vector<bool>& configured) {
  LockState state;
  if (!stored) {
    for (std::size_t i = 0; i < configured.size(); ++i)
      if (configured[i]) state.ids.push_back(static_cast<int>(i));
    state.locked = configured;
    state.store = true;
    return state;
  }
  state.ids = ParseLockList(*stored);
  // An id past the configured pictures stays in `ids` but locks nothing.
  state.locked.assign(configured.size(), false);
  for (std::size_t i = 0; i < configured.size(); ++i)
    state.locked[i] = std::find(state.ids.begin(), state.ids.end(), static_cast<int>(i)) != state.ids.end();
  return state;
}

void RemoveFromLockList(std::vector<int>& ids, int id) { std::erase(ids, id); }

}  // namespace tintora
