/*
 * Checks ParseOptions through the variant it returns: an Options value for arguments it accepts, a
 * std::string for arguments it refuses. The cases run from an empty argument list and a full
 * command line to window sizes at the upper edge and a table of refused arguments. The last case
 * calls UnknownSceneMessage directly and compares the whole text.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using tintora::Options;
using tintora::ParseOptions;

TEST(Options, DefaultsAndEveryOption) {
  auto none = ParseOptions({});
  ASSERT_TRUE(std::holds_alternative<Options>(none));
  EXPECT_EQ(std::get<Options>(none).windowWidth, 540);
  EXPECT_EQ(std::get<Options>(none).windowHeight, 960);
  EXPECT_EQ(std::get<Options>(none).scene, tintora::kDefaultScene);

  auto all = ParseOptions({"--data-dir", "/tmp/x", "--window", "720x1280", "--offline", "--headless", "--fixed-dt",
                           "0.016", "--script", "s.txt", "--screenshot", "out.png", "--frames", "30",
                           "--scene", "Show_case-2"});
  // The check must come before std::get<Options>, which throws when the variant holds the string.
  // The string in the failure message is read only when the check fails.
  ASSERT_TRUE(std::holds_alternative<Options>(all)) << std::get<std::string>(all);
  const Options& o = std::get<Options>(all);
  EXPECT_EQ(*o.dataDir, "/tmp/x");
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_TRUE(o.offline);
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(*o.fixedDt, 0.016);
  EXPECT_EQ(*o.script, "s.txt");
  EXPECT_EQ(*o.screenshot, "out.png");
  EXPECT_EQ(*o.frames, 30);
  EXPECT_EQ(o.scene, "Show_case-2");
}

TEST(Options, TheLargestWindowsAScreenshotHoldsAreAccepted) {
  // The first two hold 8192 * 4096 = 33554432 pixels. One more row or column, as in 8192x4097 or
  // 4097x8192, is refused in the next test, and 8193x64 is refused for its long side although its
  // area is small.
  for (const char* size : {"8192x4096", "4096x8192", "64x8192", "8192x64"}) {
    auto r = ParseOptions({"--window", size});
    EXPECT_TRUE(std::holds_alternative<Options>(r)) << size;
  }
}

TEST(Options, BadValuesAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--nope"},          {"--window"},         {"--window", "540"},  {"--window", "0x960"},
      {"--window", "ax9"}, {"--window", "540x960x2"}, {"--fixed-dt", "0"}, {"--fixed-dt", "-1"},
      // Sizes a screenshot could not hold.
      {"--window", "8193x64"}, {"--window", "8192x8192"}, {"--window", "8192x4097"}, {"--window", "4097x8192"},
      {"--fixed-dt", "nan"}, {"--fixed-dt", "2"}, {"--frames", "0"},    {"--frames", "10k"},
      {"--data-dir"},      {"--script", ""},     {"headless"},
      // A scene name is a plain file name under assets/scenes, never a path.
      {"--scene"},         {"--scene", ""},      {"--scene", "../Showcase"}, {"--scene", "a/b"},
      {"--scene", "Show case"}, {"--scene", "Showcase.json"}, {"--scene", std::string(65, 'a')},
  };
  for (const auto& args : bad) {
    auto r = ParseOptions(args);
    EXPECT_TRUE(std::holds_alternative<std::string>(r)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

TEST(Options, AnUnknownSceneIsNamedWithTheFileThatIsMissing) {
  EXPECT_EQ(tintora::UnknownSceneMessage("Garden", "/opt/tintora/scenes"),
            "no scene \"Garden\" (there is no Garden.json under /opt/tintora/scenes)");
}

}  // namespace
