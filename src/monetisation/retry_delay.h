// The wait before an advert that failed to load is asked for again: 1 s
// after the first failure, twice as long after each failure that follows,
// at most 60 s, and back to the first wait after a success, so an advert
// network that is down is not asked in a busy loop.
#pragma once

namespace tintora {

class RetryDelay {
 public:
  explicit RetryDelay(float first = 1, float longest = 60) : first_(first), longest_(longest), next_(first) {}

  // The wait after this failure; the next one doubles, up to the longest.
  float Next();
  // After a success.
  void Reset() { next_ = first_; }
  // The wait the next failure gets.
  float upcoming() const { return next_; }

 private:
  float first_, longest_, next_;
};

}  // namespace tintora
