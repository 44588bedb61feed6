// The address opener and reachability services, and how the app reaches them.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/services/reachability.h"
#include "platform/services/url_opener.h"

namespace {

using namespace platform;

TEST(UrlOpener, AddressesGoToTheCurrentOpenerAndNowhereWithoutOne) {
  log::Capture cap;
  EXPECT_FALSE(OpenUrl("https://example.org/a")) << "no opener set";
  EXPECT_TRUE(cap.Has("url.no_opener"));
  RecordingUrlOpener recorder;
  {
    // The recorder is the current opener only until this block closes, so the address tried before
    // it is missing from the recorded list.
    ServiceScope<UrlOpener> scope(recorder);
    EXPECT_TRUE(OpenUrl("https://example.org/a"));
    // The recorder now refuses, which shows that OpenUrl hands back the opener's own answer. The
    // refused address is still recorded, so the list below holds two entries, not one.
    recorder.result = false;
    EXPECT_FALSE(OpenUrl("market://details?id=org.example"));
  }
  EXPECT_EQ(recorder.opened, (std::vector<std::string>{"https://example.org/a", "market://details?id=org.example"}));
  EXPECT_EQ(Service<UrlOpener>::Get(), nullptr) << "the scope put back what was there";
}

TEST(UrlOpener, TheDesktopRefusesAnEmptyAddress) {
  log::Capture cap;
  DesktopUrlOpener desktop;
  EXPECT_FALSE(desktop.Open(""));
  EXPECT_TRUE(cap.Has("url.open_failed"));
}

TEST(Reachability, OfflineWhenForcedScriptedOrWithoutAService) {
  EXPECT_EQ(CurrentReachability(), NetworkReachability::NotReachable);
  // This one is asked directly and never installed; only the scripted service below answers
  // CurrentReachability.
  DesktopReachability forced(/*forcedOffline=*/true);
  EXPECT_FALSE(forced.Online());
  ScriptedReachability scripted;
  ServiceScope<Reachability> scope(scripted);
  EXPECT_EQ(CurrentReachability(), NetworkReachability::Reachable);
  // The state is changed after the scope took the service, so CurrentReachability must ask it
  // afresh on each call.
  scripted.state = NetworkReachability::NotReachable;
  EXPECT_EQ(CurrentReachability(), NetworkReachability::NotReachable);
}

}  // namespace
