// The names of saved pictures and share files, from the local time.
#include "sharing/file_stamps.h"

#include <gtest/gtest.h>

#include "share_fixture.h"

namespace {

using namespace tintora;
using share_test::At;

// Two layouts of one moment. The gallery stamp runs on a 12-hour clock with no AM or PM mark, so
// hour 15 becomes 03 and hours 0 and 12 both become 12; its year has two digits. The share stamp
// puts the date first, keeps 24 hours and writes the year in full.
TEST(FileStamps, BothStampsFromTheLocalTime) {
  struct Case {
    const char* what;
    std::tm at;
    const char* saved;  // without ".png"
    const char* shared;
  };
  const Case cases[] = {
      {"afternoon", At(15, 7, 9), "My Art 03-07-09_05-03-24", "05-03-2024_15:07:09_My Shared Art"},
      {"midnight", At(0, 0, 0, 1, 1, 2025), "My Art 12-00-00_01-01-25", "01-01-2025_00:00:00_My Shared Art"},
      {"noon", At(12, 0, 0, 31, 12, 1999), "My Art 12-00-00_31-12-99", "31-12-1999_12:00:00_My Shared Art"},
      {"a minute before noon", At(11, 59, 59, 9, 10, 2030), "My Art 11-59-59_09-10-30",
       "09-10-2030_11:59:59_My Shared Art"},
      {"the last second", At(23, 59, 59, 29, 2, 2024), "My Art 11-59-59_29-02-24",
       "29-02-2024_23:59:59_My Shared Art"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GalleryFileStem(c.at), c.saved) << c.what;
    EXPECT_EQ(ShareFileStem(c.at), c.shared) << c.what;
  }
  // The saved picture's stamp repeats 12 hours later; the share file's does not.
  EXPECT_EQ(GalleryStamp(At(3, 7, 9)), GalleryStamp(At(15, 7, 9)));
  EXPECT_NE(ShareStamp(At(3, 7, 9)), ShareStamp(At(15, 7, 9)));
}

// A name must match from its first character to its last: digits in each place of the stamp, the
// exact separators, then nothing or a number in brackets before ".png". The strictness matters
// because a share clears away the older share files in the data folder, and a loose match would
// take the user's own pictures with them.
TEST(FileStamps, OnlyThisAppsShareFilesCountAsShareFiles) {
  struct Case {
    const char* name;
    bool share;
  };
  const Case cases[] = {
      {"05-03-2024_15:07:09_My Shared Art.png", true},
      {"05-03-2024_15:07:09_My Shared Art (2).png", true},
      {"31-12-1999_23:59:59_My Shared Art (12).png", true},
      {"Holiday_My Shared Art.png", false},  // the user's own file, named alike
      {"Holiday_My Shared Art (2).png", false},
      {"x05-03-2024_15:07:09_My Shared Art.png", false},
      {"05-03-2024 15:07:09_My Shared Art.png", false},
      {"05-03-24_15:07:09_My Shared Art.png", false},
      {"05-03-2024_15-07-09_My Shared Art.png", false},
      {"aa-bb-cccc_dd:ee:ff_My Shared Art.png", false},
      {"_My Shared Art.png", false},
      {"My Shared Art.png", false},
      {"holiday.png", false},
      {"05-03-2024_15:07:09_My Shared Art.png.jpg", false},
      {"05-03-2024_15:07:09_My Shared Art ().png", false},
      {"05-03-2024_15:07:09_My Shared Art (x).png", false},
      {"My Art 03-07-09_05-03-24.png", false},
      {"prefs.db", false},
  };
  // The name is printed on failure because all the rows share this one line.
  for (const Case& c : cases) EXPECT_EQ(IsShareFileName(c.name), c.share) << c.name;
}

}  // namespace
