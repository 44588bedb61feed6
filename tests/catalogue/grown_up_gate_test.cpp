// The grown-up gate: its question on its own, and the gate in front of each
// of the six ways out on the small flow scene (nothing is opened before the
// right answer, nothing after a wrong one, the close or the back key).
#include "catalogue/grown_up_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "catalogue/gate_question.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/set_image.h"
#include "flow_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/text.h"

namespace {

using flow_test::FlowTest;
using flow_test::kFadeFrames;
using tintora::GateQuestion;
using tintora::GrownUpGate;
using tintora::MakeGateQuestion;

// [SECTION] the question

TEST(GateQuestion, AMultiplicationOfThreeToNineWithFourDifferentPositiveAnswersOneOfThemRight) {
  std::mt19937 random(7);
  std::set<int> rightSpots;
  GateQuestion last;
  for (int k = 0; k < 2000; ++k) {
    const GateQuestion q = MakeGateQuestion(random, k ? &last : nullptr);
    ASSERT_GE(q.a, 3);
    ASSERT_LE(q.a, 9);
    ASSERT_GE(q.b, 3);
    ASSERT_LE(q.b, 9);
    if (k) ASSERT_FALSE(q.SameAs(last)) << "the same question twice running";
    ASSERT_EQ(q.answers[static_cast<std::size_t>(q.right)], q.a * q.b);
    const std::set<int> distinct(q.answers.begin(), q.answers.end());
    ASSERT_EQ(distinct.size(), 4u) << q.Text();
    for (int answer : q.answers) {
      ASSERT_GT(answer, 0) << q.Text();
      // Near misses, not numbers that give themselves away.
      ASSERT_LE(std::abs(answer - q.a * q.b), std::max(10, q.a * q.b - q.a - q.b)) << q.Text();
    }
    rightSpots.insert(q.right);
    last = q;
  }
  EXPECT_EQ(rightSpots.size(), 4u) << "the right answer sits on every button in turn";
  EXPECT_EQ((GateQuestion{.a = 6, .b = 3}).Text(), "What is 6 \u00D7 3?");
}

// [SECTION] the gate in front of the ways out

class GateTest : public FlowTest {
 public:
  // For the table of ways out below.
  using FlowTest::Find;
  using FlowTest::Frames;
  using FlowTest::game;
  using FlowTest::PressButton;

 protected:
  GrownUpGate& gate() { return Gate(); }
  int Wrong() { return (*gate().RightAnswer() + 1) % 4; }
  // Everything the user can see go out of the app or open: the addresses
  // asked for and the panels a way out opens.
  std::vector<std::string> Opened() {
    std::vector<std::string> out = urls().opened;
    for (const char* panel : {"Canvas/GDPRPanel", "Canvas/PrivacyPanel"})
      if (Shown(panel)) out.push_back(panel);
    return out;
  }
};

// One way out: what brings the user to it, the control that asks, and what
// the right answer opens (an address, or a panel).
struct WayOut {
  const char* name;
  std::function<void(GateTest&)> reach;
  std::function<void(GateTest&)> ask;
  std::function<std::string(GateTest&)> opens;
};

// How the gate is left.
enum class Leave { Right, Wrong, Close, BackKey };

struct GateCase {
  WayOut way;
  Leave leave;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.way.name << " " << static_cast<int>(c.leave); }

std::string Address(const char* a) { return a; }

const WayOut kWays[] = {
    {"CatalogueLink", [](GateTest& t) { t.Find("Canvas/GroupImagePanel").SetActive(true); },
     [](GateTest& t) {
       platform::PointerEventData click;
       t.Find("Canvas/GroupImagePanel/Scroll/Viewport/Content/Item2").GetComponent<tintora::SetImage>()->OnPointerClick(click);
     },
     [](GateTest&) { return Address("https://example.org/two"); }},
    {"Promotion",
     [](GateTest& t) {
       t.Find("Canvas/GroupImagePanel").SetActive(true);
       t.game().Select(0, nullptr);
       t.game().Play();
       t.Frames(kFadeFrames);
     },
     [](GateTest& t) { t.PressButton("Canvas/PaintPanel/Promo"); },
     [](GateTest& t) {
       return tintora::ImageManager::instance->moreGame[static_cast<std::size_t>(*t.game().promotedApp())].GameURL;
     }},
    {"GetIt", [](GateTest& t) { t.game().Show_MoreGamesPanel(); t.Frames(3); },
     [](GateTest& t) { t.PressButton("Canvas/MoreGamePanel/Scroll/Viewport/Content/Game0/Download"); },
     [](GateTest&) { return Address("https://example.org/zoo"); }},
    {"RateUs", [](GateTest& t) { t.game().Show_RateUsPanel(); },
     [](GateTest& t) { t.PressButton("Canvas/RateUsPanel/Rate"); },
     [](GateTest&) { return Address("appstream:org.example.colours"); }},
    {"PrivacyPage", [](GateTest&) {}, [](GateTest& t) { t.game().Show_PrivacyPanel(); },
     [](GateTest&) { return Address("Canvas/PrivacyPanel"); }},
    {"AdvertChoice", [](GateTest&) {}, [](GateTest& t) { t.game().Show_GDPR(); },
     [](GateTest&) { return Address("Canvas/GDPRPanel"); }},
};

class EachWayOut : public GateTest, public testing::WithParamInterface<GateCase> {};

TEST_P(EachWayOut, OpensOnlyAfterTheRightAnswer) {
  const GateCase& c = GetParam();
  Load();
  Frames(1);
  c.way.reach(*this);
  ASSERT_TRUE(Opened().empty());
  c.way.ask(*this);
  ASSERT_TRUE(gate().showing()) << "no gate in front of " << c.way.name;
  EXPECT_TRUE(Opened().empty()) << "opened before any answer";
  Frames(10);
  EXPECT_TRUE(Opened().empty()) << "opened while the gate waits";
  switch (c.leave) {
    case Leave::Right: PassGate(); break;
    case Leave::Wrong: PressButton("Canvas/GrownUpGate/Answer" + std::to_string(Wrong())); break;
    case Leave::Close: PressButton("Canvas/GrownUpGate/Close"); break;
    case Leave::BackKey: BackKey(); break;
  }
  EXPECT_FALSE(gate().showing());
  Frames(3);
  if (c.leave == Leave::Right) EXPECT_EQ(Opened(), std::vector<std::string>{c.way.opens(*this)});
  else EXPECT_TRUE(Opened().empty()) << "a way out opened without the right answer";
  if (c.leave == Leave::BackKey) {
    EXPECT_EQ(Shown("Canvas/GroupImagePanel"), c.way.name == std::string("CatalogueLink"))
        << "the back key closed the gate only, not the screen under it";
    EXPECT_EQ(Shown("Canvas/PaintPanel"), c.way.name == std::string("Promotion"));
  }
  // Nothing waits behind a gate that was left: a later right answer to a
  // new question opens only what that one asked for.
  if (c.leave != Leave::Right) {
    c.way.ask(*this);
    PassGate();
    Frames(3);
    EXPECT_EQ(Opened(), std::vector<std::string>{c.way.opens(*this)});
  }
}

std::vector<GateCase> AllCases() {
  std::vector<GateCase> out;
  for (const WayOut& way : kWays)
    for (Leave leave : {Leave::Right, Leave::Wrong, Leave::Close, Leave::BackKey}) out.push_back({way, leave});
  return out;
}

std::string CaseName(const testing::TestParamInfo<GateCase>& info) {
  static const char* const kLeaves[] = {"Right", "Wrong", "Close", "BackKey"};
  return std::string(info.param.way.name) + kLeaves[static_cast<int>(info.param.leave)];
}

INSTANTIATE_TEST_SUITE_P(Ways, EachWayOut, testing::ValuesIn(AllCases()), CaseName);

TEST_F(GateTest, EachOpeningAsksANewQuestionAndShowsItsAnswersOnTheButtons) {
  Load();
  std::string last;
  for (int k = 0; k < 20; ++k) {
    game().Show_GDPR();
    ASSERT_TRUE(gate().showing());
    const GateQuestion& q = gate().question();
    const std::string shown = gate().Question->text();
    EXPECT_EQ(shown, q.Text());
    EXPECT_NE(shown, last) << "the same question at two openings running";
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Find("Canvas/GrownUpGate/Answer" + std::to_string(i) + "/Caption").GetComponent<platform::Text>()->text(),
                std::to_string(q.answers[static_cast<std::size_t>(i)]));
    last = shown;
    PressButton("Canvas/GrownUpGate/Close");
  }
}

TEST_F(GateTest, TheSceneValueTurnsTheGateOffAndEveryWayOutActsAtOnce) {
  DescribeAt("Canvas/GrownUpGate", "GrownUpGate")["Required"] = false;
  Load();
  for (const WayOut& way : kWays) {
    SCOPED_TRACE(way.name);
    urls().opened.clear();
    for (const char* panel : {"Canvas/GDPRPanel", "Canvas/PrivacyPanel"}) Find(panel).SetActive(false);
    way.reach(*this);
    way.ask(*this);
    EXPECT_FALSE(gate().showing());
    EXPECT_EQ(Opened(), std::vector<std::string>{way.opens(*this)});
  }
}

}  // namespace
