/*
 * Doubles the wait per failure: 1, 2, 4, 8, 16, 32, 60.
 */
#include "monetisation/retry_delay.h"

#include <algorithm>

namespace tintora {

float RetryDelay::Next() {
  const float now = std::min(next_, longest_);
  next_ = std::min(now * 2, longest_);
  return now;
}

}  // namespace tintora
