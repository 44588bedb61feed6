/*
 * Builds the app's menu, catalogue and panels for each test from a JSON scene held in memory, and
 * gives the tests ways to drive them. The text is parsed in SetUp, may be edited as JSON, and
 * turns into live objects when Load dumps it and hands it to the scene loader, so edits have to
 * come before Load and object lookups after it. The preference store and the address opener belong
 * to the fixture but are reached through process-wide pointers, which SetUp sets and TearDown
 * takes back. The remaining helpers act on the loaded scene by object path and step frames so that
 * the effect of a press or key has happened when they return.
 */
#include "flow_fixture.h"

#include "app/component_types.h"
#include "catalogue/grown_up_gate.h"
#include "painting/animated_button.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/data_folder.h"
#include "platform/ui/canvas.h"
#include "painting/texture_store.h"
#include "sound/sound_manager.h"

namespace flow_test {

namespace {

// A string starting with "@" refers to an object, with the component type after the colon; "@./"
// starts from the object that holds it. Renaming an object means changing these strings and the
// paths in the helpers too, since the compiler checks neither. The numbers are chosen to be easy
// to follow: three 300-unit columns put the five pictures in two rows, 10 + 300 + 20 + 300 + 10 =
// 640 units high in a 1600-unit viewport. The settings drawer has its pivot on its right edge and
// sits at x 0, so its 200 units start at -200 to 0, just off the screen.
constexpr const char* kScene = R"json({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleFactor": 1}], "children": [
    {"name": "BG1", "components": [{"type": "RectTransform"}]},
    {"name": "PS", "components": [{"type": "RectTransform"}]},
    {"name": "BG2", "components": [{"type": "RectTransform"}]},
    {"name": "MainPanel", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Play", "active": false, "components": [{"type": "RectTransform"}]},
      {"name": "MoreGames", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Animator", "controller": {"parameters": [{"name": "Pressed", "type": "Trigger"}],
          "clips": [{"name": "Rest", "tracks": []}], "states": [{"name": "Idle", "clip": "Rest"}, {"name": "Pop", "clip": "Rest"}],
          "defaultState": "Idle", "transitions": [{"from": "", "to": "Pop", "conditions": [{"parameter": "Pressed"}]}]}},
        {"type": "AnimatedMoreGame", "icon": "@./Icon:Image", "Sol": "@./Sol:Image", "Speed": 90, "TimeBetween": 5}], "children": [
        {"name": "Sol", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]}
    ]},
    {"name": "GroupImagePanel", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.Back_To_Main"}]},
        {"type": "BackButton", "waitPanel": "@Canvas/Fade"}]},
      {"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [1080, 1600]},
        {"type": "ScrollRect", "content": "@./Viewport/Content:RectTransform", "viewport": "@./Viewport:RectTransform",
         "horizontal": false}], "children": [
        {"name": "Viewport", "components": [{"type": "RectTransform", "sizeDelta": [1080, 1600]}], "children": [
          {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]},
            {"type": "GridLayoutGroup", "cellSize": [300, 300], "spacing": [20, 20],
             "padding": {"top": 10, "bottom": 10}, "constraint": "FixedColumnCount", "constraintCount": 3}]}]}]},
      {"name": "Templates", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Item", "template": true, "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "SetImage", "image": "@./Frame/Picture:RawImage", "LockedIcon": "@./Lock", "AdIcon": "@./Link"},
          {"type": "Animator", "controller": {"parameters": [{"name": "Pressed", "type": "Trigger"}],
            "clips": [{"name": "Rest", "tracks": []}], "states": [{"name": "Idle", "clip": "Rest"}],
            "defaultState": "Idle", "transitions": []}}], "children": [
          {"name": "Frame", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "RawImage", "raycastTarget": false}]}]},
          {"name": "Lock", "active": false, "components": [{"type": "RectTransform"}]},
          {"name": "Link", "active": false, "components": [{"type": "RectTransform"}]}]}]}
    ]},
    {"name": "PaintPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Home", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.Back_To_GroupImage"}]},
        {"type": "BackButton", "waitPanel": "@Canvas/Fade"}]},
      {"name": "Promo", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.OpenPromotion"}]}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
    {"name": "SharePanel", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "SettingsPanel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "pivot": [1, 0], "anchoredPosition": [0, 400], "sizeDelta": [200, 900]}, {"type": "Image"}], "children": [
      {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]}]},
    {"name": "Settings", "components": [{"type": "RectTransform"},
      {"type": "Toggle", "onValueChanged": [{"target": "@GameManager:GameManager", "call": "GameManager.Show_Setting_Panel"}]}]},
    {"name": "VideoAdsPanel", "active": false, "components": [{"type": "RectTransform"}, {"type": "PanelSwitch"}], "children": [
      {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@Canvas/VideoAdsPanel:PanelSwitch", "call": "PanelSwitch.Hide"}]},
        {"type": "BackButton", "waitPanel": "@Canvas/Fade", "bb": ["@Canvas/GroupImagePanel/Back:BackButton"]}]}]},
    {"name": "RateUsPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Rate", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.RateUS"}]}]}]},
    {"name": "GDPRPanel", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}], "children": [
      {"name": "Now", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "MoreGamePanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [600, 800]},
        {"type": "ScrollRect", "content": "@./Viewport/Content:RectTransform", "viewport": "@./Viewport:RectTransform",
         "vertical": false,
         "onBeginDrag": [{"target": "@Canvas/MoreGamePanel/Scroll/Viewport/Content:SnapScrolling", "call": "SnapScrolling.Scrolling", "arg": true}],
         "onEndDrag": [{"target": "@Canvas/MoreGamePanel/Scroll/Viewport/Content:SnapScrolling", "call": "SnapScrolling.Scrolling", "arg": false}]}], "children": [
        {"name": "Viewport", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
          {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
            {"type": "SnapScrolling", "scrollRect": "@Canvas/MoreGamePanel/Scroll:ScrollRect",
             "PrevButton": "@Canvas/MoreGamePanel/Prev", "NextButton": "@Canvas/MoreGamePanel/Next"}]}]}]},
      {"name": "Prev", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AnimatedButton"}]},
      {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AnimatedButton"}]},
      {"name": "Templates", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Game", "template": true, "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "sizeDelta": [600, 0]},
          {"type": "SetMoreGame", "Icon": "@./Icon:Image", "Title": "@./Title:Text", "Download": "@./Download:AnimatedButton"}], "children": [
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
          {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Download", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AnimatedButton"}]}]}]}
    ]},
    {"name": "PrivacyPanel", "active": false, "components": [{"type": "RectTransform"}, {"type": "PanelSwitch"}], "children": [
      {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@Canvas/PrivacyPanel:PanelSwitch", "call": "PanelSwitch.Hide"}]},
        {"type": "BackButton", "waitPanel": "@Canvas/Fade"}]}]},
    {"name": "GrownUpGate", "active": false, "components": [{"type": "RectTransform"},
      {"type": "GrownUpGate", "Question": "@./Question:Text",
       "Answers": ["@./Answer0", "@./Answer1", "@./Answer2", "@./Answer3"]}], "children": [
      {"name": "Question", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Answer0", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@Canvas/GrownUpGate:GrownUpGate", "call": "GrownUpGate.Answer", "arg": 0}]}],
        "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Answer1", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@Canvas/GrownUpGate:GrownUpGate", "call": "GrownUpGate.Answer", "arg": 1}]}],
        "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Answer2", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@Canvas/GrownUpGate:GrownUpGate", "call": "GrownUpGate.Answer", "arg": 2}]}],
        "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Answer3", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@Canvas/GrownUpGate:GrownUpGate", "call": "GrownUpGate.Answer", "arg": 3}]}],
        "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "AnimatedButton", "m_OnClick": [{"target": "@Canvas/GrownUpGate:GrownUpGate", "call": "GrownUpGate.Close"}]},
        {"type": "BackButton", "waitPanel": "@Canvas/Fade", "bb": ["@Canvas/GroupImagePanel/Back:BackButton",
          "@Canvas/PaintPanel/Home:BackButton", "@Canvas/PrivacyPanel/Close:BackButton"]}]}]},
    {"name": "Fade", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#FFFFFF00", "raycastTarget": false},
      {"type": "DisablePanel", "image": "@Canvas/Fade:Image"}]}
  ]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "SoundManager", "components": [{"type": "SoundManager", "onClickSound": "audio/click.ogg",
    "onClickSound3": "audio/click_3.ogg", "Intro": "audio/intro.ogg", "SlashSound": "audio/slash.ogg",
    "RateUs": "audio/rate_us.ogg", "Close": "audio/close.ogg", "MoreGame": "audio/more_games.ogg"}]},
  {"name": "ImageManager", "components": [{"type": "ImageManager", "coloringImage": [
    {}, {"Locked": true}, {"Ads": true, "URL": "https://example.org/two"},
    {"Ads": true, "Locked": true, "URL": "https://example.org/three"}, {"Locked": true}],
    "moreGame": [
      {"Icon": {"texture": "icons/app_bubble_zoo.png"}, "GameName": "Zoo", "GameURL": "https://example.org/zoo"},
      {"Icon": {"texture": "icons/app_puzzle_garden.png"}, "GameName": "Garden", "GameURL": "https://example.org/garden"},
      {"Icon": {"texture": "icons/app_drum_hop.png"}, "GameName": "Drums", "GameURL": "https://example.org/drums"}]}]},
  {"name": "GameManager", "components": [{"type": "GameManager",
    "ImageItemTemplate": "@Canvas/GroupImagePanel/Templates/Item",
    "scrollImages": "@Canvas/GroupImagePanel/Scroll:ScrollRect",
    "MainPanel": "@Canvas/MainPanel", "GroupImagePanel": "@Canvas/GroupImagePanel",
    "MoreGamePanel": "@Canvas/MoreGamePanel", "PaintPanel": "@Canvas/PaintPanel",
    "SettingsPanel": "@Canvas/SettingsPanel", "GDPRPanel": "@Canvas/GDPRPanel", "GDPRChoice": "@Canvas/GDPRPanel/Now:Text",
    "RateUsPanel": "@Canvas/RateUsPanel", "SharePanel": "@Canvas/SharePanel",
    "BG1": "@Canvas/BG1", "BG2": "@Canvas/BG2", "PS": "@Canvas/PS",
    "VideoAdsPanel": "@Canvas/VideoAdsPanel", "MainCanvas": "@Canvas:RectTransform",
    "ScrollMoreGame": "@Canvas/MoreGamePanel/Scroll:ScrollRect", "MoreGameItemTemplate": "@Canvas/MoreGamePanel/Templates/Game",
    "Gameicon": "@Canvas/PaintPanel/Promo/Icon:Image", "GameName": "@Canvas/PaintPanel/Promo/Name:Text",
    "allPanel": ["@Canvas/MainPanel/Play"], "SettingsToggle": "@Canvas/Settings:Toggle",
    "PackageName": "org.example.colours", "ProjectPage": "https://example.org/colours",
    "Gate": "@Canvas/GrownUpGate:GrownUpGate", "PrivacyPanel": "@Canvas/PrivacyPanel"}]},
  {"name": "ShareManager", "components": [{"type": "ShareManager"}]},
  {"name": "Overlay", "components": [{"type": "ToastView", "Toast": "@Overlay/Toast", "Message": "@Overlay/Toast/Message:Text"}],
   "children": [{"name": "Toast", "active": false, "children": [{"name": "Message", "components": [{"type": "Text"}]}]}]}
]})json";

}  // namespace

// The base fixture comes first, as the engine it provides has to exist before the app's services
// are attached. Nothing is loaded here; that waits for Load, so a test can still edit the scene or
// choose stored values.
void FlowTest::SetUp() {
  EngineTest::SetUp();
  // A fresh copy for each test, so edits made through Describe never reach another test. Malformed
  // scene text throws here rather than giving a load error later.
  scene_ = nlohmann::json::parse(kScene);
  // The size is static state, not part of the fixture, which is why TearDown sets it again. It
  // matches the scene's scale factor of 1, so one canvas unit is one pixel.
  platform::Canvas::SetScreenSizeWithoutWindow({1080, 1920});
  // Load looks up the scene's "type" names in the default registry, so the app's components have
  // to be registered before it runs.
  tintora::RegisterAllTypes();
  // The file lies in this test's own temporary folder, so values stored by one test are not seen
  // by the next.
  store_ = platform::PreferenceStore::Open(platform::DataFolder::PreferenceFile(dir_.path()));
  // A failure here ends SetUp and skips the test body, but TearDown still runs. It copes with
  // that, since resetting an empty urlScope_ and setting null pointers do no harm.
  ASSERT_TRUE(store_);
  // Only the raw pointer is handed over. The fixture keeps ownership, so the pointer must be
  // cleared before store_ is destroyed.
  platform::Service<platform::PreferenceStore>::Set(store_.get());
  // The sound manager and the texture store each take a store pointer of their own besides the
  // service, so a new user of the store set up this way needs a matching reset in TearDown.
  tintora::SoundManager::SetPreferences(store_.get());
  tintora::TextureStore::SetStore(store_.get());
  // Addresses the app opens go to urls_ while this scope lives, so a test can check them and no
  // browser starts. The scope is declared after urls_, so it would be destroyed first even without
  // the reset in TearDown.
  urlScope_ = std::make_unique<platform::ServiceScope<platform::UrlOpener>>(urls_);
}

// The base teardown runs while the store and the opener are still in place, so whatever it shuts
// down can still reach them. The pointers are cleared afterwards but before the fixture's members
// are destroyed; otherwise they would point at a dead store when the next test begins.
void FlowTest::TearDown() {
  EngineTest::TearDown();
  urlScope_.reset();
  tintora::TextureStore::SetStore(nullptr);
  tintora::SoundManager::SetPreferences(nullptr);
  platform::Service<platform::PreferenceStore>::Set(nullptr);
  // The size outlives the fixture, so it goes back to 540x960 instead of leaving 1080x1920 to
  // tests of other fixtures in the same process.
  platform::Canvas::SetScreenSizeWithoutWindow({540, 960});
}

// The values are written before the scene is built, so components find them there from their first
// moment, as after an earlier run of the app. A failed ASSERT in here leaves only Load, not the
// calling test, which goes on unless it checks for a fatal failure itself.
void FlowTest::Load(std::initializer_list<std::pair<const char*, const char*>> stored) {
  for (const auto& [key, value] : stored) store_->SetString(key, value);
  // The dump carries all edits made so far; changing scene_ after this point does not touch the
  // live objects. The text comes from memory, and "flow.json" is just the name passed along with
  // it.
  const platform::SceneLoadResult r =
      platform::LoadSceneText(scene_.dump(), "flow.json", scene(), platform::ComponentRegistry::Default());
  ASSERT_TRUE(r.ok()) << r.Message();
  // One frame lets the new objects start before the test looks at them. The check that follows
  // matters to game(), which dereferences the instance without a test of its own.
  Frames(1);
  ASSERT_NE(tintora::GameManager::instance, nullptr);
}

// Searches the top level only: "GameManager" is found, while "MainPanel" is not, because it lies
// under "Canvas" and needs DescribeAt. The result refers into scene_, so assigning to a field of
// it changes what Load will build. The first component of the type is taken.
nlohmann::json& FlowTest::Describe(const std::string& root, const std::string& type) {
  for (nlohmann::json& object : scene_["objects"])
    if (object["name"] == root)
      for (nlohmann::json& component : object["components"])
        if (component["type"] == type) return component;
  ADD_FAILURE() << "no component " << type << " on " << root;
  // ADD_FAILURE does not stop the test, so a reference still has to be returned. This static value
  // outlives the call and takes the caller's writes without changing scene_; the test is already
  // marked as failed.
  static nlohmann::json none;
  return none;
}

// Walks down one name at a time. For "Canvas/MainPanel/MoreGames" (26 characters) the names start
// at 0, 7 and 17; after the last one `from` is 27, past the end, and `found` is the MoreGames
// object.
nlohmann::json& FlowTest::DescribeAt(const std::string& path, const std::string& type) {
  nlohmann::json* objects = &scene_["objects"];
  nlohmann::json* found = nullptr;
  std::size_t from = 0;
  // With <= rather than <, a trailing slash counts as one more, empty name. "Canvas/" therefore
  // fails to match instead of passing as "Canvas", and an empty path fails too.
  while (from <= path.size()) {
    // Without a further slash find returns npos, the largest value, and min turns it into the end
    // of the path.
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    found = nullptr;
    // The loop runs through all siblings, so the last of several with the same name would win.
    // Names need to be unique only under one parent: both catalogue and pager have a "Templates".
    for (nlohmann::json& object : *objects)
      if (object["name"] == name) found = &object;
    if (!found) break;
    // On an object without children this adds a null "children" entry to scene_. Iterating null
    // gives nothing, so a path that goes on below such an object ends with `found` null.
    objects = &(*found)["children"];
    from = slash + 1;
  }
  if (found)
    for (nlohmann::json& component : (*found)["components"])
      if (component["type"] == type) return component;
  // Reached both when a name on the path has no match and when the object exists but lacks the
  // component.
  ADD_FAILURE() << "no component " << type << " at " << path;
  static nlohmann::json none;
  return none;
}

platform::SceneObject& FlowTest::Find(const std::string& path) {
  platform::SceneObject* o = scene().Find(path);
  if (!o) ADD_FAILURE() << "no object " << path;
  return *o;
}

// Goes by the objects that exist, not by whether the audio is running. A clip played twice at once
// is listed twice, in the order of the root objects.
std::vector<std::string> FlowTest::Playing() {
  std::vector<std::string> names;
  // Looking at roots alone keeps out the "Sound" switch in the settings panel. Objects already
  // marked for destruction may still be in the list and are passed over, as are sources without a
  // clip.
  for (std::size_t i = 0; i < scene().rootCount(); ++i)
    if (platform::SceneObject* r = scene().root(i); r->name() == "Sound" && !r->destroying())
      if (auto* source = r->GetComponent<platform::AudioSource>(); source && source->clip)
        names.push_back(source->clip->name());
  return names;
}

tintora::GrownUpGate& FlowTest::Gate() { return *Find("Canvas/GrownUpGate").GetComponent<tintora::GrownUpGate>(); }

// Calls Press on the component itself and queues no pointer event, so it does not show that a
// finger could reach the button. Use pointer input where a covering panel matters.
void FlowTest::PressButton(const std::string& path) {
  auto* button = Find(path).GetComponent<tintora::AnimatedButton>();
  ASSERT_NE(button, nullptr) << path << " is no button";
  button->Press();
  Frames(1);  // the click, 0.1 s after the press
}

// The gate's answer is an index that doubles as the button's suffix: for 2 it presses Answer2,
// whose click calls GrownUpGate.Answer with 2. Going through the button also exercises that
// wiring. The check comes first because there is an answer to read only while a question is up.
void FlowTest::PassGate() {
  ASSERT_TRUE(Gate().showing()) << "no grown-up gate in front";
  PressButton("Canvas/GrownUpGate/Answer" + std::to_string(*Gate().RightAnswer()));
}

// Runs two frames in all, which counts in tests that time a fade.
void FlowTest::BackKey() {
  engine().input().Queue(platform::KeyEvent{platform::Key::Escape, true});
  Frames(1);
  // The release gets a frame of its own, so that the next BackKey is a new press and not a key
  // still held down.
  engine().input().Queue(platform::KeyEvent{platform::Key::Escape, false});
  Frames(1);
}

// The listener is never removed, so it holds the count through a shared pointer: an event raised
// after the test has dropped its copy still has a valid number to add to. Each call starts a
// separate count at 0.
std::shared_ptr<int> FlowTest::Counter(platform::UiEvent<>& event) {
  auto n = std::make_shared<int>(0);
  event.AddListener([n] { ++*n; });
  return n;
}

}  // namespace flow_test
