// A list of listeners that a UI element raises: a button's click, a toggle's
// or slider's value change, a scroll view's drag notifications. Listeners
// are called in the order they were added; one may add or remove listeners
// (itself included) while the list is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  // Adds a listener; the id removes it again.
  ListenerId AddListener(Listener fn) {
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
    if (depth_ == 0) Compact();
  }
  // Removes the run-time listeners; persistent ones stay.
  void RemoveAllListeners() {
    for (auto& l : listeners_)
      if (!l.persistent) l.fn = nullptr;
    if (depth_ == 0) Compact();
  }
  // Adds a listener that belongs to the configuration (see above).
  ListenerId AddPersistentListener(Listener fn) {
    listeners_.push_back({next_, std::move(fn), true});
    return next_++;
  }
  // The persistent listeners, in the order they were added.
  std::vector<Listener> persistentListeners() const {
    std::vector<Listener> out;
    for (const auto& l : listeners_)
      if (l.persistent && l.fn) out.push_back(l.fn);
    return out;
  }
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }

  // Calls every listener present when the call starts.
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (listeners_[i].fn) {
        auto fn = listeners_[i].fn;  // the listener may change the list
        fn(args...);
      }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
    bool persistent = false;
  };
  void Compact() { std::erase_if(listeners_, [](const Entry& e) { return !e.fn; }); }

  std::vector<Entry> listeners_;
  ListenerId next_ = 1;
  int depth_ = 0;
};

}  // namespace platform
