// The script player against a running engine: a sleep lasts its seconds of
// wall-clock time, with a fixed frame time too, and keeps the app's clock
// in step with the wall clock while it lasts.
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(ScriptPlayer, ASleepLastsItsSecondsOfWallClockTimeWhateverTheFrameTime) {
  constexpr double kSleep = 0.5;
  const std::optional<double> frameTimes[] = {0.1, 0.016, std::nullopt};
  for (const std::optional<double>& fixedDt : frameTimes) {
    SCOPED_TRACE(fixedDt ? "fixed frame time " + std::to_string(*fixedDt) : std::string("measured frame time"));
    platform::Engine engine({.fixedDt = fixedDt});
    auto script = tintora::ParseScript("sleep 0.5\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<tintora::ScriptCommand>>(script));
    testing_support::TempDir data;
    tintora::ScriptPlayer player(engine, std::get<std::vector<tintora::ScriptCommand>>(script), data.path(), nullptr,
                                 nullptr, nullptr);
    const Clock::time_point start = Clock::now();
    int frames = 0;
    // A sleep that never ends fails below instead of holding the test.
    while (!player.finished() && Clock::now() - start < std::chrono::seconds(60)) {
      engine.Frame();
      ++frames;
    }
    const double slept = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.failure());
    EXPECT_GE(slept, kSleep);
    if (fixedDt) {
      // Every frame of the sleep but its last waited a whole step, so no
      // more frames ran than the sleep holds (and the frames that start and
      // end it): the app's clock did not race ahead of the wall clock.
      EXPECT_LE(frames, static_cast<int>(std::ceil(kSleep / *fixedDt)) + 3);
    }
  }
}

}  // namespace
