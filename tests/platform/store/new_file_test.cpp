// Files written whole under a name of their own: numbered when the name is
// taken, never over another file, nothing left behind when writing fails.
#include "platform/store/new_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::NewFileDesc;
using platform::WriteNewFile;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Directory iteration has no fixed order, so the names are sorted to compare with a written list.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The span only points into the string, which must outlive it. A temporary argument lasts until
// the end of the full expression, long enough for the call it is passed to.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(NewFile, ATakenNameIsNumberedAndNoEarlierFileIsReplaced) {
  testing_support::TempDir dir;
  const NewFileDesc desc{.folder = dir.path(), .stem = "My Art 03-07-09_05-03-24", .extension = ".png"};
  const std::string contents[] = {"first", "second", "third"};
  for (const std::string& c : contents) {
    const auto result = WriteNewFile(desc, Bytes(c));
    ASSERT_TRUE(result.path) << result.error;
  }
  // Numbering starts at 2, the unnumbered file being the first. The numbered names sort ahead of
  // it because a space comes before a dot.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"My Art 03-07-09_05-03-24 (2).png",
                                                         "My Art 03-07-09_05-03-24 (3).png",
                                                         "My Art 03-07-09_05-03-24.png"}));
  EXPECT_EQ(Read(dir / "My Art 03-07-09_05-03-24.png"), "first");
  // The third write finds both the plain name and "(2)" taken, so it has to go on counting.
  EXPECT_EQ(Read(dir / "My Art 03-07-09_05-03-24 (3).png"), "third");
  // A folder of that name counts as taken too.
  fs::create_directory(dir / "b.png");
  EXPECT_EQ(WriteNewFile({.folder = dir.path(), .stem = "b", .extension = ".png"}, Bytes("x")).path,
            dir / "b (2).png");
}

TEST(NewFile, FailuresLeaveNothingBehind) {
  testing_support::TempDir dir;
  struct Case {
    const char* what;
    NewFileDesc desc;
  };
  // The slash case would put its file outside the folder if the stem were simply joined to the
  // path.
  const Case cases[] = {
      {"a folder that does not exist", {.folder = dir / "missing", .stem = "a", .extension = ".png"}},
      {"a name with a slash", {.folder = dir.path(), .stem = "../a", .extension = ".png"}},
      {"an empty name", {.folder = dir.path(), .stem = "", .extension = ".png"}},
  };
  for (const Case& c : cases) {
    const auto result = WriteNewFile(c.desc, Bytes("data"));
    EXPECT_FALSE(result.path) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
  }
  // The empty listing also shows that "missing" was not created: unlike DataFolder::Resolve,
  // WriteNewFile does not make its folder.
  EXPECT_TRUE(Names(dir.path()).empty());
}

// A full disk for this process alone: files may not grow past 100 bytes
// (and the signal that would end the process is ignored, so the write fails).
TEST(NewFile, AFullDiskLeavesNeitherTheFileNorAPartOfIt) {
  testing_support::TempDir dir;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; once it is ignored, a write past the limit returns an
  // error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
  // limit, but could not win back a lowered hard limit.
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // 4096 bytes are well over the limit, so a first part can reach the disk before the write fails,
  // and that part must be removed.
  const auto result = WriteNewFile({.folder = dir.path(), .stem = "big", .extension = ".png"},
                                   Bytes(std::string(4096, 'p')));
  // Limit and handler go back before the checks, so that neither a failing check nor a later test
  // runs under them.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(result.path);
  // The text tells a failed write from a file that could not be created at all.
  EXPECT_NE(result.error.find("cannot write"), std::string::npos) << result.error;
  EXPECT_TRUE(Names(dir.path()).empty());
}

TEST(NewFile, ReadWholeFileRefusesWhatIsLargerOrNoFile) {
  testing_support::TempDir dir;
  std::ofstream(dir / "f", std::ios::binary) << "12345";
  std::string error;
  // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4, not cut
  // short.
  EXPECT_EQ(platform::ReadWholeFile(dir / "f", 5, error), "12345");
  EXPECT_FALSE(platform::ReadWholeFile(dir / "f", 4, error));
  EXPECT_FALSE(platform::ReadWholeFile(dir.path(), 100, error)) << "a folder";
  EXPECT_FALSE(platform::ReadWholeFile(dir / "none", 100, error));
}

}  // namespace
