/*
 * Builds the whole paint screen in code and gives tests the means to drive and inspect it. SetUp
 * wires the store, sounds, cameras, canvases and draw manager together and opens the picture.
 * Pointer helpers then queue an event at a texel and run a frame, and the readers copy the paint
 * layer's pixels or list the clips that have started. The store and the clips are lent out as raw
 * pointers, so the order of steps in TearDown matters.
 */
#include "paint_fixture.h"

#include <fstream>

#include "painting/texture_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh_renderer.h"
#include "platform/gfx/render_target.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "sound/sound_manager.h"

namespace paint_test {

using platform::Color32;
using platform::Vec2;

std::vector<Color32> TestPicture() {
  constexpr Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255}, edge{kEdgeGrey, kEdgeGrey, kEdgeGrey, 255};
  std::vector<Color32> px(static_cast<std::size_t>(kW * kH), white);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool frame = x < 2 || x >= kW - 2 || y < 2 || y >= kH - 2;
      // The vertical wall runs the full height; the horizontal one starts to the right of it, so
      // it splits only the right side.
      const bool wall = x == 40 || x == 41 || (x > 41 && (y == 22 || y == 23));
      Color32& c = px[static_cast<std::size_t>(y * kW + x)];
      // Black is decided first, so column 39 is grey only between the frame's rows, at 2..45.
      if (frame || wall) c = black;
      else if (x == 39) c = edge;
    }
  return px;
}

void PaintTest::SetUp() {
  GlEngineTest::SetUp();
  store_ = platform::PreferenceStore::Open(dir_ / "prefs.db");
  ASSERT_NE(store_, nullptr);
  tintora::TextureStore::SetStore(store_.get());
  tintora::SoundManager::SetPreferences(store_.get());

  stroke_ = platform::Material::Load("painting/stroke");
  final_ = platform::Material::Load("painting/final");
  quadMaterial_ = platform::Material::Load("painting/paint_quad");
  grey_ = platform::Material::Load("ui/grey_button");
  ASSERT_TRUE(stroke_ && final_ && quadMaterial_ && grey_);

  // Sounds with their real clips, so tests can tell which one played.
  auto& sound = scene().CreateObject("SoundManager").AddComponent<tintora::SoundManager>();
  // Each clip lives on the heap behind a unique_ptr, so the raw pointers handed to the sound
  // manager stay valid when clips_ grows.
  auto clip = [&](const char* name) {
    clips_.push_back(platform::AudioClip::Load(std::string(TINTORA_ASSET_DIR) + "/audio/" + name + ".ogg"));
    return clips_.back().get();
  };
  sound.OnFill = clip("fill");
  sound.OnBrush = clip("brush");
  sound.OnFinishDrawring = clip("finish_drawing");
  sound.toolSound.TrashBin = clip("trash_bin");
  sound.toolSound.GlitterMode = clip("glitter_mode");
  sound.toolSound.ColorMode = clip("color_mode");
  sound.toolSound.ShareYourArt = clip("share_your_art");
  Frames(1);    // started: silent until Setup applies the settings
  sound.Setup();
  // A player may be gone before the test asks for it, so the list is brought up to date at the end
  // of each frame.
  engine().AddHook(platform::FramePhase::EndOfFrame, [this] { sounds(); });

  game_ = &scene().CreateObject("GameManager").AddComponent<tintora::Selection>();
  game_->Select(5, nullptr);

  auto& mainCam = scene().CreateObject("MainCamera").AddComponent<platform::Camera>();
  mainCam.object().transform.localPosition = {0, 0, -10};
  mainCam.mainCamera = true;

  platform::Canvas& canvas = platform::CreateCanvas(scene(), "Canvas");
  // Centred in the window's height of 64, the 48 units leave (64 - 48) / 2 = 8 rows below, which
  // is kScreenOffsetY.
  auto& area = platform::AddRectChild(canvas.object(), "Area",
                                      {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .size = {0, 48}});
  // Screen rows 44..53 less the offset of 8 are texel rows 36..45; kButton has to follow any
  // change here.
  auto& button = platform::AddRectChild(
      canvas.object(), "Button", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {24, 44}, .size = {14, 10}});
  button.AddComponent<platform::Image>();
  auto& top = platform::AddRectChild(canvas.object(), "TopBar",
                                     {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 6}});
  topBar_ = top.GetComponent<platform::RectTransform>();
  auto& undo = platform::AddRectChild(canvas.object(), "Undo",
                                      {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {4, 4}});
  auto& undoImage = undo.AddComponent<platform::Image>();
  undoImage.raycastTarget = false;
  undoImage.SetMaterial(grey_.get());

  // The picture display, drawn only into the outline layer.
  picture_ = platform::Texture::Create({.width = kW, .height = kH, .filter = platform::FilterMode::Point});
  picture_->SetPixels(TestPicture());
  picture_->Apply();
  auto& imageCam = scene().CreateObject("ImageCamera").AddComponent<platform::Camera>();
  imageCam.backgroundColor = platform::Color::White();
  platform::Canvas& pictureCanvas = platform::CreateCanvas(scene(), "PictureCanvas");
  pictureCanvas.renderMode = platform::Canvas::RenderMode::ScreenSpaceCamera;
  pictureCanvas.receivesEvents = false;
  pictureCanvas.SetCamera(&imageCam);
  auto& view = platform::AddRectChild(pictureCanvas.object(), "Picture", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  view.AddComponent<platform::RawImage>().texture = picture_.get();

  platform::SceneObject& quad = scene().CreateObject("Quad");
  quad.AddComponent<platform::MeshRenderer>().material = quadMaterial_.get();

  panel_ = &scene().CreateObject("PaintPanel");
  // Kept inactive until the component's fields are filled in and Setup has run; Play comes after
  // activation.
  panel_->SetActive(false);
  dm_ = &panel_->AddComponent<tintora::DrawManager>();
  dm_->CustomSize_ = area.GetComponent<platform::RectTransform>();
  dm_->RenderMesh = &quad;
  dm_->ImageCamera = &imageCam;
  dm_->TopBanner = topBar_;
  dm_->UndoButton = &undo;
  dm_->blitMaterial_ = stroke_;
  dm_->FinalMaterial_ = final_;
  // 100 lies between the black outlines (0) and the wall's grey edge (170), which has to stay
  // fillable.
  dm_->Tollerance_ = 100;
  dm_->Setup();
  panel_->SetActive(true);
  dm_->Play();
  Frames(4);  // the undo button's fade has ended
  ClearSounds();
}

// The base teardown runs while the store and the clips still exist. The static store pointers are
// then cleared before the store is freed, or the next test could reach a dead one.
void PaintTest::TearDown() {
  tintora::DrawManager::ResetZoom = nullptr;  // a test's hook may point into its stack
  GlEngineTest::TearDown();
  tintora::TextureStore::SetStore(nullptr);
  tintora::SoundManager::SetPreferences(nullptr);
  clips_.clear();
  store_.reset();
}

static Vec2 ScreenOf(Vec2 texel) { return {texel.x, texel.y + kScreenOffsetY}; }

void PaintTest::Down(Vec2 texel) { DownAtScreen(ScreenOf(texel)); }
void PaintTest::DownAtScreen(Vec2 screen) {
  // The event waits in the queue until the frame runs; one frame for each event keeps a press, a
  // move and a release apart.
  engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Down, 0, screen});
  Frames(1);
}
void PaintTest::Move(Vec2 texel) {
  engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Move, 0, ScreenOf(texel)});
  Frames(1);
}
void PaintTest::Up(Vec2 texel) {
  engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Up, 0, ScreenOf(texel)});
  Frames(1);
}

std::vector<Color32> PaintTest::PaintPixels() {
  platform::RenderTarget* layer = dm().surface().paintLayer();
  auto t = platform::Texture::Create({.width = layer->width(), .height = layer->height()});
  // ReadPixels takes from the active target, so the layer is made active for the read and released
  // after it. The pixels are copied out because the texture ends with this function.
  platform::RenderTarget::SetActive(layer);
  t->ReadPixels({0, 0, layer->width(), layer->height()}, 0, 0);
  platform::RenderTarget::SetActive(nullptr);
  return {t->pixels().begin(), t->pixels().end()};
}

int PaintTest::ChangedPixels() {
  const auto now = PaintPixels();
  const auto picture = TestPicture();
  int n = 0;
  // Alpha is left out of the comparison. Both lists share one index, so the layer must be kW x kH
  // like the test picture.
  for (std::size_t i = 0; i < now.size(); ++i)
    if (now[i].r != picture[i].r || now[i].g != picture[i].g || now[i].b != picture[i].b) ++n;
  return n;
}

void PaintTest::SavePaintLayer(const std::string& file) {
  platform::RenderTarget* layer = dm().surface().paintLayer();
  auto t = platform::Texture::Create({.width = layer->width(), .height = layer->height()});
  platform::RenderTarget::SetActive(layer);
  t->ReadPixels({0, 0, layer->width(), layer->height()}, 0, 0);
  platform::RenderTarget::SetActive(nullptr);
  for (Color32& c : t->pixels()) c.a = 255;
  const auto png = t->EncodeToPng();
  ASSERT_TRUE(png);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

const std::vector<std::string>& PaintTest::sounds() {
  for (std::size_t i = 0; i < scene().rootCount(); ++i) {
    platform::SceneObject* o = scene().root(i);
    if (!o || (o->name() != "Sound" && o->name() != "Sound2" && o->name() != "Voice")) continue;
    if (std::find(seen_.begin(), seen_.end(), o->id()) != seen_.end()) continue;
    // Marked before the clip is looked at, so a player is judged once: one without a clip at that
    // moment is not listed later. Ids outlast ClearSounds, so an old player still in the scene is
    // not counted again.
    seen_.push_back(o->id());
    if (auto* s = o->GetComponent<platform::AudioSource>(); s && s->clip) sounds_.push_back(s->clip->name());
  }
  return sounds_;
}

float PaintTest::TopBarY() const { return topBar_->anchoredPosition.y; }

float PaintTest::UndoGrey() const {
  platform::Material* m = dm_->UndoButtonMaterial();
  // -1 stands for a missing material as well as a missing value, so a test that expects 0 or 1
  // fails in both cases.
  return m ? m->GetFloat("_EffectAmount").value_or(-1) : -1;
}

void PaintTest::PlainBrush(platform::Color c, int rad) {
  dm().Brush();
  dm().ColorMode(true);
  dm().SetBrushSize(rad);
  dm().SetColor(c);
  // Choosing the tool and the colour may itself start sounds, which would otherwise be counted
  // with those of the test.
  ClearSounds();
}

}  // namespace paint_test
