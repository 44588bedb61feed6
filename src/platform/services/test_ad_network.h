// How the built-in test network behaves: how long a load takes, whether
// loads fill or fail, how long the test video runs before its reward. The
// scene sets it (a TestAdNetwork component), and a run can override it with
// the text of TINTORA_TEST_ADS: comma-separated items
//
//   fill | fail        every load succeeds | every load fails (as with no fill)
//   delay=SECONDS      seconds from a load to its result, 0..60
//   video=SECONDS      seconds the test video runs before its reward, 0.5..120
//   videofail=COUNT    the first COUNT loads of the rewarded video fail, 0..100
//                      (then they fill or fail as set), to show its retries
//
// e.g. TINTORA_TEST_ADS=fail or TINTORA_TEST_ADS=fill,delay=0.2,video=2.
// Items not named keep the scene's value.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/core/component.h"

namespace platform {

enum class TestAdResult { Fill, Fail };

struct TestAdNetworkDesc {
  float loadDelay = 1;       // seconds of scaled time
  TestAdResult result = TestAdResult::Fill;
  float videoSeconds = 5;    // seconds of scaled time
  int failedVideoLoads = 0;  // the first loads of the video that fail
  friend bool operator==(const TestAdNetworkDesc&, const TestAdNetworkDesc&) = default;
};

// The name of the environment variable with the run's override.
inline constexpr const char* kTestAdsVariable = "TINTORA_TEST_ADS";

// `base` with the items of `text` applied, or why the text is wrong.
std::variant<TestAdNetworkDesc, std::string> ApplyTestAdOverride(TestAdNetworkDesc base, std::string_view text);

// The scene's setting of the test network: when it is created it hands its
// values to the current advertising service (a network that serves real
// adverts ignores them).
class TestAdNetwork : public Component {
 public:
  float loadDelay = 1;
  TestAdResult result = TestAdResult::Fill;
  float videoSeconds = 5;

  // The values, kept within the ranges the override allows.
  TestAdNetworkDesc desc() const;

 protected:
  void Created() override;
};

}  // namespace platform
