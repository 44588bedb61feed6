// The lock list's stored text and the lock state at start.
#include "catalogue/lock_list.h"

#include <gtest/gtest.h>

namespace {

using tintora::FormatLockList;
using tintora::InitialLockState;
using tintora::ParseLockList;
using tintora::RemoveFromLockList;

// The text is written without a trailing semicolon, and an empty list gives the empty string,
// which the start-up code reads as a list with nothing locked.
TEST(LockList, FormatsIdsJoinedBySemicolons) {
  EXPECT_EQ(FormatLockList({2, 5, 9}), "2;5;9");
  EXPECT_EQ(FormatLockList({7}), "7");
  EXPECT_EQ(FormatLockList({}), "");
  EXPECT_EQ(FormatLockList({12, 3, 12}), "12;3;12") << "stored order and duplicates are kept";
}

TEST(LockList, AnUnlockRemovesEveryCopyAndKeepsTheOrderOfTheRest) {
  struct Case {
    std::vector<int> ids;
    int id;
    std::vector<int> left;
  };
  const Case cases[] = {
      {{4, 4, 10}, 4, {10}},         // a copy left behind would lock 4 again at the next start
      {{9, 4, 2, 4, 4}, 4, {9, 2}},  // wherever the copies are
      {{2, 5, 9}, 5, {2, 9}},
      {{3, 9}, 0, {3, 9}},           // not in the list: unchanged
      {{7}, 7, {}},
  };
  for (const Case& c : cases) {
    // RemoveFromLockList edits the list in place, so it gets a copy and the failure message can
    // still show the original IDs.
    std::vector<int> ids = c.ids;
    RemoveFromLockList(ids, c.id);
    EXPECT_EQ(ids, c.left) << FormatLockList(c.ids) << " less " << c.id;
  }
}

struct ParseCase {
  const char* text;
  std::vector<int> ids;
};

class LockListParse : public testing::TestWithParam<ParseCase> {};

TEST_P(LockListParse, ReadsEveryWholeNumberAndSkipsTheRest) { EXPECT_EQ(ParseLockList(GetParam().text), GetParam().ids); }

// A piece counts only if the whole of it is an integer that fits an int, and a leading minus is
// accepted. In " 7;8 " the spaces spoil both pieces, so nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Texts, LockListParse,
    testing::Values(ParseCase{"2;5;9", {2, 5, 9}}, ParseCase{"", {}}, ParseCase{"4", {4}},
                    ParseCase{"9;1;9", {9, 1, 9}},              // duplicates stay
                    ParseCase{"1;40", {1, 40}},                 // past the catalogue's end stays
                    ParseCase{"1;x;4", {1, 4}},                 // a damaged piece is skipped
                    ParseCase{"1;;4;", {1, 4}},                 // empty pieces too
                    ParseCase{"3.5;2;99999999999;-1", {2, -1}},  // not whole, out of range
                    ParseCase{" 7;8 ", {}}));                   // nothing but digits is a number

struct StartCase {
  const char* name;
  // No value means that the key was never stored, which makes it a first run. An empty string is a
  // stored list that locks nothing.
  std::optional<std::string> stored;
  std::vector<bool> configured;
  std::vector<int> ids;
  // Holds one entry per configured picture, whatever IDs the list contains.
  std::vector<bool> locked;
  // True when the list has to be written back, which these cases expect on a first run only, even
  // if that list is empty.
  bool store;
};

class LockStateAtStart : public testing::TestWithParam<StartCase> {};

TEST_P(LockStateAtStart, FirstRunBuildsTheListThenTheStoredListAloneDecides) {
  const StartCase& c = GetParam();
  const tintora::LockState s = InitialLockState(c.stored, c.configured);
  EXPECT_EQ(s.ids, c.ids);
  EXPECT_EQ(s.locked, c.locked);
  EXPECT_EQ(s.store, c.store);
}

// With "1;5" and two configured pictures, 5 stays in the IDs but has no place in the two lock
// flags. With "1" and four pictures, picture 3 starts open although the configuration locks it,
// because the stored list does not name it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockStateAtStart,
    testing::Values(
        StartCase{"FirstRunNoneLocked", std::nullopt, {false, false, false}, {}, {false, false, false}, true},
        StartCase{"FirstRunOneAndFour", std::nullopt, {false, true, false, false, true}, {1, 4},
                  {false, true, false, false, true}, true},
        StartCase{"EmptyListUnlocksAll", "", {true, false, true}, {}, {false, false, false}, false},
        StartCase{"StoredListOverridesTheConfiguration", "2", {true, false, false}, {2}, {false, false, true}, false},
        StartCase{"GrownCatalogueStartsUnlocked", "1", {false, true, false, true}, {1}, {false, true, false, false},
                  false},
        StartCase{"ShrunkCatalogueKeepsIdsPastTheEnd", "1;5", {false, true}, {1, 5}, {false, true}, false},
        StartCase{"DamagedPieceIsSkipped", "0;zz;2", {false, false, false}, {0, 2}, {true, false, true}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
