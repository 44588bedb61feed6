// The privacy page's link to the advert network's own policy: shown only
// when the scene gives the network's address, and opened behind the
// grown-up gate. A small scene on a logic-only engine: the advert manager
// (no advertising service: no adverts), the main flow's GameManager with
// the gate, the gate (four answers and a close) and the link's button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/component_types.h"
#include "catalogue/game_manager.h"
#include "catalogue/grown_up_gate.h"
#include "monetisation/ad_manager.h"
#include "painting/animated_button.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/url_opener.h"
#include "support/engine_fixture.h"

namespace {

// PrivacyUrl is left out because Load adds it for each case. Load finds the AdManager by position,
// so it must stay the second object, with its component first. The gate starts inactive and shows
// only when a question is asked.
constexpr const char* kScene = R"json({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleFactor": 1}], "children": [
    {"name": "Web", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "AnimatedButton", "m_OnClick": [{"target": "@AdManager:AdManager", "call": "AdManager.Go_PrivacyUrl"}]}]},
    {"name": "GrownUpGate", "active": false, "components": [{"type": "RectTransform"},
      {"type": "GrownUpGate", "Answers": ["@./Answer0", "@./Answer1", "@./Answer2", "@./Answer3"]}], "children": [
      {"name": "Answer0", "components": [{"type": "RectTransform"}]},
      {"name": "Answer1", "components": [{"type": "RectTransform"}]},
      {"name": "Answer2", "components": [{"type": "RectTransform"}]},
      {"name": "Answer3", "components": [{"type": "RectTransform"}]}]}]},
  {"name": "AdManager", "components": [{"type": "AdManager", "PrivacyWebLink": "@Canvas/Web"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "Gate": "@Canvas/GrownUpGate:GrownUpGate"}]}
]})json";

struct LinkCase {
  const char* name;
  const char* address;  // the scene's PrivacyUrl
  bool shown;
};

// GoogleTest finds this by name and prints the case's name. Without it the struct would appear as
// raw bytes, pointers included.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PrivacyLink : public testing_support::EngineTest, public testing::WithParamInterface<LinkCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tintora::RegisterAllTypes();
    platform::Service<platform::UrlOpener>::Set(&urls_);
  }
  // The opener is a member of the fixture, so the global slot must not keep its address after the
  // test. It is cleared once the engine is down.
  void TearDown() override {
    EngineTest::TearDown();
    platform::Service<platform::UrlOpener>::Set(nullptr);
  }
  // Edits the parsed scene and writes it out as text again, so the address passes through the real
  // scene loader. Two frames then let the components start, which settles whether the link shows.
  void Load(const std::string& address) {
    nlohmann::json scene = nlohmann::json::parse(kScene);
    scene["objects"][1]["components"][0]["PrivacyUrl"] = address;
    const platform::SceneLoadResult r =
        platform::LoadSceneText(scene.dump(), "privacy.json", this->scene(), platform::ComponentRegistry::Default());
    ASSERT_TRUE(r.ok()) << r.Message();
    Frames(2);
  }
  platform::RecordingUrlOpener urls_;
};

TEST_P(PrivacyLink, ShowsOnlyWithAnAddressAndOpensItBehindTheGate) {
  const LinkCase& c = GetParam();
  Load(c.address);
  // The gate's object is still inactive here; the lookup finds it all the same.
  tintora::GrownUpGate& gate = *scene().Find("Canvas/GrownUpGate")->GetComponent<tintora::GrownUpGate>();
  EXPECT_EQ(scene().Find("Canvas/Web")->activeSelf(), c.shown);
  // Called directly and not through the button, so that the case without an address also tests the
  // method itself while the link is hidden.
  tintora::AdManager::instance->Go_PrivacyUrl();
  EXPECT_TRUE(urls_.opened.empty()) << "opened before a grown-up answered";
  EXPECT_EQ(gate.showing(), c.shown) << "no address, nothing to ask about";
  if (!c.shown) return;
  // One past the right answer, wrapped at the four buttons: right answer 3 gives 0. It is
  // therefore in range and wrong every time. RightAnswer may be read because the gate was just
  // found showing.
  gate.Answer((*gate.RightAnswer() + 1) % 4);
  EXPECT_TRUE(urls_.opened.empty()) << "opened after a wrong answer";
  // Asks again after the wrong answer, and the right answer is read afresh for the new question.
  tintora::AdManager::instance->Go_PrivacyUrl();
  gate.Answer(*gate.RightAnswer());
  // Exactly one entry: neither the first request nor the wrong answer opened the page.
  EXPECT_EQ(urls_.opened, std::vector<std::string>{c.address});
}

// The names become the ends of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Addresses, PrivacyLink,
                         testing::Values(LinkCase{"None", "", false},
                                         LinkCase{"Configured", "https://example.org/privacy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
