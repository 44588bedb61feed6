/*
 * Checks the waits between advert retries: each doubles the last up to a cap, until Reset.
 */
#include "monetisation/retry_delay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RetryDelay, DoublesFromOneSecondUpToAMinuteAndStartsAgainAfterASuccess) {
  tintora::RetryDelay delay;
  std::vector<float> waits;
  // Nine calls run past the cap: after 32 comes 64, cut to 60.
  for (int i = 0; i < 9; ++i) waits.push_back(delay.Next());
  EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
  delay.Reset();
  EXPECT_EQ(delay.Next(), 1);
  EXPECT_EQ(delay.upcoming(), 2);
}

TEST(RetryDelay, AFirstWaitAboveTheLongestIsCapped) {
  tintora::RetryDelay delay(90, 60);
  EXPECT_EQ(delay.Next(), 60);
  EXPECT_EQ(delay.Next(), 60);
}

}  // namespace
