/*
 * Draws the test network's banner, full-screen advert and video on one canvas in the persistent
 * scene. The first Show call builds all three, hidden, through Root(); later calls find the parts
 * by path, so the names given in the Build functions must match the paths looked up further down.
 * Both close buttons read the view's single onClose_, which each full-screen advert replaces; a
 * press runs that action and hides nothing by itself. The view keeps no time of its own: the video
 * moves only when SetVideoProgress is called with a new elapsed time.
 */
#include "platform/services/test_adverts_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace platform {

namespace {

// A full-screen advert lies above every canvas of the app; the banner alone
// above the app's panels but under its overlay (the toast, the share
// sheet), as a phone draws its own messages over an advert banner.
constexpr int kFullScreenSortOrder = 1000;
constexpr int kBannerSortOrder = 5;
// The close control's side in canvas units (of the 1080x1920 reference).
constexpr float kCloseSize = 160;
constexpr Vec2 kReference{1080, 1920};

// Splits 0xRRGGBB into bytes and scales each to 0..1: 0xFFE45C has the bytes 255, 228 and 92,
// which give about 1, 0.894 and 0.361.
constexpr Color Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}
constexpr Color kTestYellow = Hex(0xFFE45C);
constexpr Color kInk = Hex(0x2B2D42);
constexpr Color kVideoBlue = Hex(0x1B263B);
constexpr Color kScreenBlue = Hex(0x415A77);
constexpr Color kTrack = Hex(0x0D1B2A);
constexpr Color kNote = Hex(0xC0C8D8);

// Backgrounds keep raycast on so that they take the taps falling on them; decorations pass false
// so that they do not catch taps meant for the control or panel they lie on.
Image& Fill(SceneObject& o, Color color, bool raycast = true) {
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = raycast;
  return image;
}

Text& Label(SceneObject& parent, const char* name, const RectDesc& rect, std::string value, int size, Color color,
            Text::Alignment align = Text::Alignment::MiddleCenter) {
  SceneObject& o = AddRectChild(parent, name, rect);
  Text& text = o.AddComponent<Text>();
  text.SetText(std::move(value));
  text.fontSize = size;
  text.color = color;
  text.alignment = align;
  text.raycastTarget = false;
  return text;
}

// A plain stretch over the parent between two anchor corners.
RectDesc Between(Vec2 min, Vec2 max) { return {.anchorMin = min, .anchorMax = max, .size = {0, 0}}; }

void Badge(SceneObject& panel, const char* caption) {
  SceneObject& badge = AddRectChild(panel, "Badge", {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {200, -100},
                                                     .size = {340, 100}});
  Fill(badge, kTestYellow, false);
  Label(badge, "Caption", Between({0, 0}, {1, 1}), caption, 50, kInk);
}

// The close control: a large × on a white square in the top-right corner,
// as big as the app's own close buttons (they are 144 units across at the
// least). The video's says in words beside it what it does (Skip, Close).
Button& CloseButton(SceneObject& panel, std::function<void()>* onClose, const char* caption = nullptr) {
  SceneObject& o = AddRectChild(panel, "Close", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-120, -110},
                                                 .size = {kCloseSize, kCloseSize}});
  Fill(o, Color::White());
  Button& button = o.AddComponent<Button>();
  // Holds the address of the view's action, not its value: the button is built once, while the
  // action changes with each advert. An empty action makes the press do nothing.
  button.onClick.AddListener([onClose] {
    // The call may replace the stored action: run a copy.
    if (std::function<void()> close = *onClose) close();
  });
  for (const char* name : {"Stroke1", "Stroke2"}) {
    SceneObject& stroke = AddRectChild(o, name, {.size = {kCloseSize * 0.72f, kCloseSize * 0.14f}});
    // Index 6 is the character after "Stroke", so the two bars, each 115.2 by 22.4 units, turn
    // opposite ways and cross as an ×.
    stroke.transform.localEulerAngles = {0, 0, name[6] == '1' ? 45.f : -45.f};
    Fill(stroke, kInk, false);
  }
  // The right-hand pivot on the button's left edge makes the words end 24 units before the square,
  // however long they are. As a child of the button it is found as "Close/Caption"; only the video
  // has one.
  if (caption)
    Label(o, "Caption", {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {1, 0.5f}, .position = {-24, 0},
                         .size = {260, kCloseSize}},
          caption, 50, Color::White(), Text::Alignment::MiddleRight);
  return button;
}

// The strip spans the canvas's width and has no height until ShowBanner sets it. The badge and
// captions are anchored by fractions, so they stretch with that height.
void BuildBanner(SceneObject& root) {
  SceneObject& banner = AddRectChild(root, "Banner", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                                      .size = {0, 0}});
  Fill(banner, kTestYellow);  // catches taps, as an advert does
  SceneObject& edge = AddRectChild(banner, "Edge", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                    .size = {0, 6}});
  Fill(edge, kInk, false);
  SceneObject& badge = AddRectChild(banner, "Badge", Between({0.025f, 0.2f}, {0.26f, 0.8f}));
  Fill(badge, kInk, false);
  Label(badge, "Caption", Between({0, 0}, {1, 1}), "TEST AD", 40, kTestYellow);
  Label(banner, "Caption", Between({0.29f, 0}, {0.98f, 1}), "Test banner: not a real advert", 40, kInk,
        Text::Alignment::MiddleLeft);
  banner.SetActive(false);
}

void BuildInterstitial(SceneObject& root, std::function<void()>* onClose) {
  SceneObject& panel = AddRectChild(root, "Interstitial", Between({0, 0}, {1, 1}));
  Fill(panel, kInk);
  Badge(panel, "TEST AD");
  CloseButton(panel, onClose);
  SceneObject& card = AddRectChild(panel, "Card", {.size = {900, 1000}});
  Fill(card, kTestYellow, false);
  Label(card, "Title", {.position = {0, 330}, .size = {820, 160}}, "Test advert", 100, kInk);
  Label(card, "Text", {.position = {0, 20}, .size = {780, 420}},
        "This full-screen advert comes from the built-in test network. No network was asked for it.", 52, kInk);
  Label(card, "Note", {.position = {0, -330}, .size = {780, 200}}, "Close it to go back to the app.", 46, kInk);
  panel.SetActive(false);
}

void BuildVideo(SceneObject& root, std::function<void()>* onClose) {
  SceneObject& panel = AddRectChild(root, "Rewarded", Between({0, 0}, {1, 1}));
  Fill(panel, kVideoBlue);
  Badge(panel, "TEST VIDEO");
  CloseButton(panel, onClose, "Skip");
  Label(panel, "Title", {.position = {0, 600}, .size = {1000, 140}}, "Test video advert", 84, Color::White());
  SceneObject& screen = AddRectChild(panel, "Screen", {.position = {0, 140}, .size = {900, 620}});
  Fill(screen, kScreenBlue, false);
  SceneObject& mover = AddRectChild(screen, "Mover", {.position = {0, 60}, .size = {140, 140}});
  Fill(mover, kTestYellow, false);
  Label(screen, "Caption", {.position = {0, -200}, .size = {860, 120}}, "A test video is playing", 52, Color::White());
  SceneObject& track = AddRectChild(panel, "ProgressTrack", {.position = {0, -290}, .size = {900, 44}});
  Fill(track, kTrack, false);
  SceneObject& progress = AddRectChild(track, "Progress", Between({0, 0}, {1, 1}));
  Image& bar = Fill(progress, kTestYellow, false);
  // The bar keeps the track's full size and shows only a share of itself, so progress needs just a
  // new fill amount and no layout change.
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0);
  Label(panel, "Countdown", {.position = {0, -420}, .size = {1000, 120}}, "", 70, Color::White());
  Label(panel, "Note", {.position = {0, -540}, .size = {1000, 100}}, "", 44, kNote);
  panel.SetActive(false);
}

}  // namespace

TestAdvertsView::~TestAdvertsView() {
  // Hidden at once, so nothing is pressed before it goes at the end of the frame.
  if (SceneObject* root = root_.Get()) {
    root->SetActive(false);
    Destroy(*root);
  }
}

// Reuses the canvas while the handle still finds it, otherwise builds a new one with every part
// inactive. The address of onClose_ given to the buttons stays the same because the view can be
// neither copied nor moved.
SceneObject& TestAdvertsView::Root() {
  if (SceneObject* root = root_.Get()) return *root;
  Canvas& canvas = CreateCanvas(Engine::Current().scenes().persistent(), "TestAdverts",
                                {.sortOrder = kBannerSortOrder, .referenceResolution = kReference, .match = 0.5f});
  SceneObject& root = canvas.object();
  BuildBanner(root);
  BuildInterstitial(root, &onClose_);
  BuildVideo(root, &onClose_);
  root_ = &root;
  return root;
}

// Looks without building, so hiding something or reporting progress before any advert was shown
// does nothing instead of making the canvas.
SceneObject* TestAdvertsView::Part(const char* path) const {
  SceneObject* root = root_.Get();
  return root ? root->Find(path) : nullptr;
}

void TestAdvertsView::ShowBanner(float heightPixels) {
  SceneObject& root = Root();
  SceneObject* banner = root.Find("Banner");
  const Canvas* canvas = root.GetComponent<Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.f;
  // Turns screen pixels into canvas units: at a scale of 0.5, a strip of 100 pixels is 200 units
  // high and its captions get size 56. A scale of zero counts as 1, which avoids dividing by it.
  const float height = heightPixels / (scale > 0 ? scale : 1.f);
  banner->GetComponent<RectTransform>()->sizeDelta = {0, height};
  // The captions follow the strip's height.
  const int size = static_cast<int>(std::lround(height * 0.28f));
  for (const char* path : {"Badge/Caption", "Caption"}) banner->Find(path)->GetComponent<Text>()->fontSize = std::max(10, size);
  banner->SetActive(true);
}

void TestAdvertsView::HideBanner() {
  if (SceneObject* banner = Part("Banner")) banner->SetActive(false);
}

void TestAdvertsView::ShowInterstitial(std::function<void()> onClose) {
  SceneObject& root = Root();
  // Must come before the new action is stored, since it empties onClose_. An advert that is
  // replaced this way goes without its close action being run.
  HideFullScreen();
  onClose_ = std::move(onClose);
  root.Find("Interstitial")->SetActive(true);
  SetFullScreenLayer(true);
}

void TestAdvertsView::ShowVideo(float seconds, std::function<void()> onClose) {
  SceneObject& root = Root();
  HideFullScreen();
  onClose_ = std::move(onClose);
  root.Find("Rewarded")->SetActive(true);
  SetFullScreenLayer(true);
  // The panel is reused, so this resets the bar, countdown and captions left by the previous
  // video.
  SetVideoProgress(0, seconds, false);
}

void TestAdvertsView::SetVideoProgress(float elapsed, float seconds, bool rewarded) {
  SceneObject* panel = Part("Rewarded");
  if (!panel) return;
  // A video without a length counts as complete, which also avoids dividing by zero. Otherwise 2
  // of 5 seconds fills 0.4 of the bar.
  const float share = seconds > 0 ? std::clamp(elapsed / seconds, 0.f, 1.f) : 1.f;
  panel->Find("ProgressTrack/Progress")->GetComponent<Image>()->SetFillAmount(share);
  // The square crosses the screen and back once a second and a half.
  const float phase = std::fmod(elapsed / 1.5f, 1.f);
  // Phase 0 gives -330, 0.25 the middle, 0.5 gives 330 and 0.75 the middle again. The square is
  // 140 wide, so its edges reach 400 and stay inside the screen's 450 on either side.
  const float x = 330.f * (phase < 0.5f ? phase * 4 - 1 : 3 - phase * 4);
  // Assigning the position replaces both coordinates, so the 60 repeats the height given in
  // BuildVideo. Once rewarded, the square rests in the middle.
  panel->Find("Screen/Mover")->GetComponent<RectTransform>()->anchoredPosition = {rewarded ? 0.f : x, 60};
  // Rounds up, so 3.8 seconds left reads as 4 and 0 appears only when the time is up; the max
  // stops a late frame from counting below zero.
  const int left = static_cast<int>(std::ceil(std::max(0.f, seconds - elapsed)));
  panel->Find("Countdown")->GetComponent<Text>()->SetText(rewarded ? "Reward earned!"
                                                                   : "Reward in " + std::to_string(left) + " s");
  panel->Find("Note")->GetComponent<Text>()->SetText(rewarded ? "Close the video to go on."
                                                              : "Skipping now gives no reward.");
  panel->Find("Close/Caption")->GetComponent<Text>()->SetText(rewarded ? "Close" : "Skip");
}

// May be called from within the close action: emptying onClose_ does not disturb the copy that the
// button is running. The banner keeps its state.
void TestAdvertsView::HideFullScreen() {
  for (const char* name : {"Interstitial", "Rewarded"})
    if (SceneObject* panel = Part(name)) panel->SetActive(false);
  onClose_ = nullptr;
  SetFullScreenLayer(false);
}

void TestAdvertsView::SetFullScreenLayer(bool fullScreen) {
  // The banner shares this canvas, so it moves up and down in the order together with the
  // full-screen adverts.
  if (SceneObject* root = root_.Get())
    if (Canvas* canvas = root->GetComponent<Canvas>())
      canvas->sortOrder = fullScreen ? kFullScreenSortOrder : kBannerSortOrder;
}

}  // namespace platform
