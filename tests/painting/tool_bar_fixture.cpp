/*
 * Builds a complete tool bar around the paint screen that PaintTest::SetUp provides and wires it
 * to the DrawManager under test. SetUp first creates the scene objects and assets, storing
 * pointers to them in the manager, then has the manager build its palettes, and finally hides and
 * shows the panel so tests start from a known state. The remaining methods read the result back
 * from those same objects (the scroll view, the materials, the swatches and the button animators)
 * or drive them with pointer events. The textures and sound clips are owned by fixture members,
 * because the image and sound managers are given plain pointers.
 */
#include "tool_bar_fixture.h"

#include "painting/animated_button.h"
#include "painting/painting_types.h"
#include "painting/select_color.h"
#include "painting/select_pattern.h"
#include "painting/select_sticker.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_types.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_builder.h"
#include "sound/sound_manager.h"

namespace paint_test {

using platform::Color;
using platform::SceneObject;

std::vector<Color> TestColours() {
  return {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.7f, 0.2f, 1}, {0.1f, 0.3f, 0.9f, 1}, {1, 0.85f, 0.1f, 1}, {0.6f, 0.2f, 0.7f, 1}};
}

namespace {

// Copies need the swatch types in the default registry, as the app has them.
void RegisterTypesOnce() {
  // The default registry outlives a single test while SetUp runs for every one, so a type that is
  // already present means its whole group was registered earlier. One name stands for each group:
  // "Image" for the engine's types and "SelectColor" for the painting types.
  platform::ComponentRegistry& r = platform::ComponentRegistry::Default();
  if (!r.FindComponent("Image")) platform::RegisterEngineTypes(r);
  if (!r.FindComponent("SelectColor")) tintora::RegisterPaintingTypes(r);
}

// No transitions: every trigger stays set, so a test reads which ones fired.
platform::AnimatorController Recording() {
  using T = platform::AnimatorParameter::Type;
  // The triggers are the three names that ResetTriggers clears. "Idle" is a Bool, so that method
  // leaves it alone.
  platform::AnimatorController c;
  c.parameters = {{"Pressed", T::Trigger}, {"Selected", T::Trigger}, {"Normal", T::Trigger}, {"Idle", T::Bool}};
  c.states = {{"Still", ""}};
  return c;
}

std::unique_ptr<platform::Texture> Solid(platform::Color32 c) {
  auto t = platform::Texture::Create({.width = 4, .height = 4});
  // The pixel count must match the texture's size: 4 x 4 = 16 equal pixels.
  std::vector<platform::Color32> px(16, c);
  t->SetPixels(px);
  t->Apply();
  return t;
}

}  // namespace

void ToolBarTest::SetUp() {
  PaintTest::SetUp();
  // A failed ASSERT in the base SetUp returns from that function alone, so without this check the
  // code below would go on to use objects that were never made.
  if (HasFatalFailure()) return;
  RegisterTypesOnce();
  tintora::DrawManager& d = dm();

  tintora::SoundManager& sound = *tintora::SoundManager::instance;
  // Keeps the loaded clip in clips_ and returns a plain pointer for the sound manager. The pointer
  // stays valid as clips_ grows, since growth moves the owning pointers and not the clips.
  auto clip = [&](const char* name) {
    clips_.push_back(platform::AudioClip::Load(std::string(TINTORA_ASSET_DIR) + "/audio/" + name + ".ogg"));
    return clips_.back().get();
  };
  sound.onClickSound2 = clip("click_2");
  sound.toolSound.FillMode = clip("fill_mode");
  sound.toolSound.BrushMode = clip("brush_mode");
  sound.toolSound.PatternMode = clip("pattern_mode");
  sound.toolSound.StickersMode = clip("stickers_mode");

  scene().CreateObject("EventSystem").AddComponent<platform::EventSystem>();

  images_ = &scene().CreateObject("ImageManager").AddComponent<tintora::ImageManager>();
  const platform::Color32 stickerColours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  // The count can be raised before SetUp: the colours repeat after three, so five stickers would
  // be red, green, blue, red, green. stickerTex_ owns the textures and the image manager's records
  // just point at them.
  for (int i = 0; i < stickerCount_; ++i) {
    stickerTex_.push_back(Solid(stickerColours[i % 3]));
    images_->stickers.push_back({.Sticker = {.texture = stickerTex_.back().get()}});
  }
  const platform::Color32 patternColours[] = {{255, 255, 0, 255}, {0, 255, 255, 255}};
  for (int i = 0; i < patternCount_; ++i) {
    patternTex_.push_back(Solid(patternColours[i % 2]));
    images_->patterns.push_back({.Pattern = {.texture = patternTex_.back().get()}});
  }

  swatchMaterial_ = platform::Material::Load("ui/swatch");
  ASSERT_TRUE(swatchMaterial_);
  // IsGlitterParam reads "_isGlitter" back from this material, so it must be the one the manager
  // is given.
  d.UiGlitterMaterial_ = swatchMaterial_;

  SceneObject& canvas = *topBar_->object().parent();

  // The palette strip and its five containers.
  SceneObject& strip = platform::AddRectChild(canvas, "Tools", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 8}});
  // No content is set on the scroll view here. Content() returns nullptr until the manager puts a
  // palette on show.
  strip_ = &strip.AddComponent<platform::ScrollRect>();
  strip_->vertical = false;
  SceneObject& viewport = platform::AddRectChild(strip, "Viewport", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  strip_->viewport = viewport.GetComponent<platform::RectTransform>();
  auto container = [&](const char* name) {
    SceneObject& c = platform::AddRectChild(viewport, name, {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {0, 0}});
    auto& grid = c.AddComponent<platform::GridLayoutGroup>();
    // One row fills the strip's height exactly: 1 margin + 6 cell + 1 margin = 8. Five swatches
    // take 5 x 6 + 4 gaps + 2 margins = 36 units across.
    grid.cellSize = {6, 6};
    grid.spacing = {1, 0};
    grid.padding = {.left = 1, .right = 1, .top = 1, .bottom = 1};
    grid.constraint = platform::GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 1;
    return &c;
  };
  d.FillParent = container("FillParent");
  d.PenParent = container("PenParent");
  d.BrushParent = container("BrushParent");
  d.StickerParent = container("StickerParent");
  d.PatternParent = container("PatternParent");
  d.ToolsScrollView = strip_;

  // The swatch templates, kept hidden.
  SceneObject& templates = platform::AddRectChild(canvas, "Templates");
  // Switched off before the templates are added, so they are inactive in the hierarchy from the
  // moment they exist.
  templates.SetActive(false);
  auto colourSwatch = [&](const char* name) {
    SceneObject& s = platform::AddRectChild(templates, name, {.size = {6, 6}});
    auto& select = s.AddComponent<tintora::SelectColor>();
    select.image_ = &s.AddComponent<platform::Image>();
    return &s;
  };
  d.FillTemplate = colourSwatch("FillSwatch");
  d.PenTemplate = colourSwatch("PenSwatch");
  d.BrushTemplate = colourSwatch("BrushSwatch");
  SceneObject& pattern = platform::AddRectChild(templates, "PatternSwatch", {.size = {6, 6}});
  pattern.AddComponent<platform::RawImage>();
  pattern.AddComponent<tintora::SelectPattern>();
  d.PatternTemplate = &pattern;
  SceneObject& sticker = platform::AddRectChild(templates, "StickerSwatch", {.size = {6, 6}});
  sticker.AddComponent<platform::Image>();
  sticker.AddComponent<tintora::SelectSticker>();
  d.StickerTemplate = &sticker;
  // Must be set before MakeTools below, which makes one swatch per colour in a palette.
  d.m_Colors = TestColours();

  // The brush-size panel with its slider, off the right edge when out.
  SceneObject& panel = platform::AddRectChild(canvas, "BrushSizePanel",
                                              {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .pivot = {1, 0.5f}, .size = {kPanelWidth, 10}});
  // Anchor and pivot both lie on the right edge, so x = 0 puts the panel flush inside the canvas
  // and x = kPanelWidth (20) moves it just past the edge.
  d.BrushSizePanel = panelRect_ = panel.GetComponent<platform::RectTransform>();
  SceneObject& sliderObject = platform::AddRectChild(panel, "BrushSlider", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  slider_ = &sliderObject.AddComponent<platform::Slider>();
  // The range comes before the value because the slider clamps to it. 17.9 truncates to 17 but
  // would round to 18, so the size tests can tell the two apart.
  slider_->SetRange(1, 60);
  slider_->SetValue(17.9f);
  d.BrushSlider = slider_;
  // Added after the initial SetValue, so setting up the slider does not call the manager. The new
  // value is not passed on: the manager is just told that the slider moved.
  slider_->onValueChanged.AddListener([&d](float) { d.onsliderValueChange(); });

  // The tool buttons, off screen (tests press them from code).
  auto tool = [&](const char* name) {
    // Placed far outside the window so that pointer events aimed at swatches or the picture do not
    // land on a button. No click action is attached, so a test that presses a button must add its
    // own listener.
    SceneObject& b = platform::AddRectChild(canvas, name, {.position = {500, 500}, .size = {4, 4}});
    b.AddComponent<platform::Image>().SetMaterial(grey_.get());
    b.AddComponent<platform::Animator>().SetController(Recording());
    b.AddComponent<tintora::AnimatedButton>();
    return &b;
  };
  d.toolsButton.Fill = tool("Fill");
  d.toolsButton.Brush = tool("Brush");
  d.toolsButton.Pen = tool("Pen");
  d.toolsButton.Pattern = tool("Pattern");
  d.toolsButton.Sticker = tool("Sticker");

  // The paint kind switches, grouped, bound as the scene binds them.
  auto& group = platform::AddRectChild(canvas, "Kinds").AddComponent<platform::ToggleGroup>();
  auto kind = [&](const char* name) {
    auto& t = platform::AddRectChild(group.object(), name, {.position = {500, 500}, .size = {4, 4}}).AddComponent<platform::Toggle>();
    // Joining the group makes the switches exclusive: turning one on turns the other off, so both
    // listeners below can run for one change, one with true and one with false.
    t.SetGroup(&group);
    return &t;
  };
  glitter_ = kind("Glitter");
  colors_ = kind("Colors");
  glitter_->onValueChanged.AddListener([&d](bool on) { d.GlitterMode(on); });
  colors_->onValueChanged.AddListener([&d](bool on) { d.ColorMode(on); });
  d.toolsButton.Glitter = glitter_;
  d.toolsButton.Colors = colors_;

  // The controller was created before the tool bar existed: build the
  // colour palettes now, then show the panel afresh.
  d.MakeTools();
  Frames(1);
  panel_->SetActive(false);
  Frames(1);
  panel_->SetActive(true);
  Settle();
  // Last, so that sounds caused by the setup itself are not in the lists the tests compare.
  ClearSounds();
}

float ToolBarTest::PanelX() const { return panelRect_->anchoredPosition.x; }

SceneObject* ToolBarTest::Content() const {
  platform::RectTransform* c = strip_->content.Get();
  return c ? &c->object() : nullptr;
}

// The child is dereferenced unchecked, so i must be below the palette's childCount().
SceneObject& ToolBarTest::Swatch(SceneObject* palette, std::size_t i) const { return *palette->child(i); }

platform::RectTransform& ToolBarTest::RectOf(SceneObject& swatch) const {
  return *swatch.GetComponent<platform::RectTransform>();
}

std::vector<float> ToolBarTest::Heights(SceneObject* palette) const {
  std::vector<float> out;
  for (std::size_t i = 0; i < palette->childCount(); ++i) out.push_back(RectOf(*palette->child(i)).anchoredPosition.y);
  return out;
}

// A child with none of the three swatch types adds no entry, which would shift later flags. Flag i
// belongs to child i as long as every child is a swatch.
std::vector<bool> ToolBarTest::SelectedFlags(SceneObject* palette) const {
  std::vector<bool> out;
  for (std::size_t i = 0; i < palette->childCount(); ++i) {
    SceneObject& s = *palette->child(i);
    if (auto* c = s.GetComponent<tintora::SelectColor>()) out.push_back(c->Selected);
    else if (auto* p = s.GetComponent<tintora::SelectPattern>()) out.push_back(p->Selected);
    else if (auto* k = s.GetComponent<tintora::SelectSticker>()) out.push_back(k->Selected);
  }
  return out;
}

void ToolBarTest::ClickOn(SceneObject& swatch) {
  const platform::Rect r = RectOf(swatch).ScreenRect();
  // Worked out once, before the press, so the release lands on the same point even if the swatch
  // moves in between. A 6x6 rect at (8, 1) gives (11, 4).
  const platform::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Down, 0, centre});
  Frames(1);
  engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Up, 0, centre});
  Frames(1);
}

// A missing parameter reads as -1, which no expected value equals, so it fails a comparison
// instead of passing as 0.
float ToolBarTest::PlayModeParam() const { return stroke_->GetFloat("_PlayMode").value_or(-1); }
float ToolBarTest::IsGlitterParam() const { return swatchMaterial_->GetFloat("_isGlitter").value_or(-1); }
const platform::TextureSource* ToolBarTest::BrushTex() const { return stroke_->GetTexture("_BrushTex"); }
const platform::TextureSource* ToolBarTest::PatterneTex() const { return stroke_->GetTexture("_PatterneTex"); }

platform::Animator& ToolBarTest::AnimatorOf(SceneObject* button) const { return *button->GetComponent<platform::Animator>(); }

void ToolBarTest::ResetTriggers() {
  // With no transition to consume them, triggers stay set from earlier actions. A test calls this
  // just before the action whose triggers it wants to see.
  const auto& tb = dm().toolsButton;
  for (SceneObject* b : {tb.Fill, tb.Brush, tb.Pattern, tb.Sticker, tb.Pen})
    for (const char* t : {"Pressed", "Selected", "Normal"}) AnimatorOf(b).ResetTrigger(t);
}

}  // namespace paint_test
