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
    // The recorder lives outside this block so that its list can still be read after the scope has
    // ended and restored the null service.
    ServiceScope<UrlOpener> scope(recorder);
    EXPECT_TRUE(OpenUrl("https://example.org/a"));
    // A refused address is recorded as well, so both calls appear in the list below.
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

TEST(UrlOpener, TheDesktopKnowsWhenNoProgramTakesAnAddress) {
  // GIO finds no default program for a scheme nothing handles, and says so
  // (the URL opener of the system shell would only start a helper).
  log::Capture cap;
  DesktopUrlOpener desktop;
  // The scheme has to be one that no program on the test machine has registered, or a real program
  // would start.
  EXPECT_FALSE(desktop.Open("x-tintora-no-such-scheme:page"));
  EXPECT_TRUE(cap.Has("url.open_failed"));
}

TEST(UrlOpener, TheStorePageTakesTheFormOfTheCurrentOpener) {
  EXPECT_EQ(StorePageAddress("org.example.app"), "appstream:org.example.app") << "the desktop's without an opener";
  RecordingUrlOpener phone;
  phone.form = StorePageForm::Market;
  ServiceScope<UrlOpener> scope(phone);
  EXPECT_EQ(StorePageAddress("org.example.app"), "market://details?id=org.example.app");
  // Naming the form bypasses the current opener: the Market one is still installed here, yet the
  // address is an AppStream one.
  EXPECT_EQ(StorePageAddress(StorePageForm::AppStream, "org.example.app"), "appstream:org.example.app");
  EXPECT_EQ(DesktopUrlOpener().storePageForm(), StorePageForm::AppStream);
}

TEST(Reachability, OfflineWhenForcedScriptedOrWithoutAService) {
  // This holds only while no earlier test has left a service installed.
  EXPECT_EQ(CurrentReachability(), NetworkReachability::NotReachable);
  SystemReachability forced(/*forcedOffline=*/true);
  // Asked directly, since this object is never installed as the current service.
  EXPECT_FALSE(forced.Online());
  ScriptedReachability scripted;
  ServiceScope<Reachability> scope(scripted);
  EXPECT_EQ(CurrentReachability(), NetworkReachability::Reachable);
  // Changed after installation: the next call must read the live object, not an answer kept from
  // before.
  scripted.state = NetworkReachability::NotReachable;
  EXPECT_EQ(CurrentReachability(), NetworkReachability::NotReachable);
}

}  // namespace
