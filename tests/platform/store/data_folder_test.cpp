// Where the app keeps its data: the --data-dir folder or the per-user one.
#include "platform/store/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace {

using platform::DataFolder;
namespace fs = std::filesystem;

TEST(DataFolder, AGivenFolderIsCreatedWithItsParents) {
  testing_support::TempDir dir;
  // None of the three levels exists yet, so creating only the last one would fail.
  const auto folder = DataFolder::Resolve(dir / "a/b/c");
  ASSERT_TRUE(folder.has_value());
  EXPECT_TRUE(fs::is_directory(*folder));
  EXPECT_TRUE(folder->is_absolute());
  EXPECT_EQ(DataFolder::PreferenceFile(*folder).filename(), "prefs.db");
}

TEST(DataFolder, AFileInTheWayIsRefusedWithALogLine) {
  testing_support::TempDir dir;
  // The temporary stream closes at the end of this statement, so the file is on disk before
  // Resolve looks.
  std::ofstream(dir / "taken") << "x";
  platform::log::Capture cap;
  EXPECT_FALSE(DataFolder::Resolve(dir / "taken").has_value());
  // Here the file stands where a parent folder is needed, not at the folder itself.
  EXPECT_FALSE(DataFolder::Resolve(dir / "taken/below").has_value());
  EXPECT_TRUE(cap.Has("store.data_folder"));
}

TEST(DataFolder, WithoutAFolderGivenThePerUserFolderIsUsed) {
  testing_support::TempDir dir;
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const auto folder = DataFolder::Resolve(std::nullopt);
  // The variable belongs to the whole process, so it is removed before the first assertion can
  // leave the test early.
  unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(folder.has_value());
  // Both sides are made canonical, since the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(fs::weakly_canonical(*folder), fs::weakly_canonical(dir / "veltra/Tintora"));
}

}  // namespace
