// Where the program reads its assets: beside an installed binary, or the
// source tree's for a binary inside the build folder, and never the source
// tree's for a binary anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/asset_folder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::AssetFolder;

void MakeAssets(const fs::path& folder) { fs::create_directories(folder / "scenes"); }

TEST(AssetFolder, InstalledBesideTheBinaryThenTheBuildTreeOnly) {
  testing_support::TempDir tmp;
  const fs::path root = tmp.path();
  const fs::path source = root / "src/assets", build = root / "build";
  MakeAssets(source);
  MakeAssets(root / "prefix/share/tintora");
  MakeAssets(root / "moved/share/tintora");
  fs::create_directories(root / "empty/bin");
  fs::create_directories(build / "src/app");
  const fs::path installed = "../share/tintora";

  struct Case {
    fs::path exeDir;
    std::optional<fs::path> found;
  };
  const Case cases[] = {
      {root / "prefix/bin", root / "prefix/share/tintora"},
      {root / "moved/bin/", root / "moved/share/tintora"},  // a trailing separator
      {build / "src/app", source},                          // a build-folder run
      {root / "empty/bin", std::nullopt},                   // installed without its assets
      {root / "build-other/src/app", std::nullopt},         // a name that only starts like the build folder
      {fs::path(), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = AssetFolder::Find(c.exeDir, installed, build, source);
    ASSERT_EQ(got.has_value(), c.found.has_value()) << c.exeDir;
    if (got) EXPECT_EQ(fs::weakly_canonical(*got), fs::weakly_canonical(*c.found)) << c.exeDir;
  }
}

TEST(AssetFolder, ABuildTreeWithoutSourceAssetsFindsNone) {
  testing_support::TempDir tmp;
  fs::create_directories(tmp.path() / "build/src/app");
  EXPECT_FALSE(AssetFolder::Find(tmp.path() / "build/src/app", "../share/tintora", tmp.path() / "build",
                                 tmp.path() / "nowhere"));
}

TEST(AssetFolder, ThisTestFindsTheSourceTree) {
  // The test binary lies in the build folder.
  ASSERT_FALSE(AssetFolder::Root().empty()) << AssetFolder::Describe();
  EXPECT_TRUE(fs::exists(AssetFolder::File("scenes/Main.json")));
}

}  // namespace
