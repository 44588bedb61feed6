// The controller of the paint panel: it wires the scene's controls (the
// tool bar, the palettes, the size slider, the undo, redo, trash and finish
// buttons) to the page the picture is coloured on, a PaintSurface, which
// owns the layers, the region mask and the snapshots. Each frame it turns
// the pointer into strokes on the surface; it keeps the tools' state (the
// modes, the colour, the brush size) and gives the controls that change it
// the PaintControls interface; it keeps drafts and the stroke log, and
// finishes the picture.
//
// Configuring from code (tests, tools): set the references and materials,
// then call Setup once and Play for each picture:
//   auto& dm = panel.AddComponent<DrawManager>();
//   dm.CustomSize_ = &area;  dm.RenderMesh = &quad;  dm.ImageCamera = &cam; ...
//   dm.blitMaterial_ = Material::Load("painting/stroke");
//   dm.Setup();  dm.Play();
// Setup sizes the surface's layers to the drawing area, points ImageCamera
// at the outline layer and binds the paint layer to the paint quad's
// material ("_MainTex"), so a scene file names only the materials.
//
// Showing the component's object (the paint panel) resets the tools to brush
// with glitter paint and empties the undo stack; hiding it resets the camera
// zoom and empties the undo stack too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "painting/draft_keeper.h"
#include "painting/paint_controls.h"
#include "painting/paint_modes.h"
#include "painting/paint_surface.h"
#include "painting/replay_work.h"
#include "painting/stroke_log.h"
#include "painting/texture_store.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gfx/gfx_types.h"

namespace platform {
class Camera;
class ComponentRegistry;
class Material;
class Image;
class RawImage;
class RectTransform;
class RenderTarget;
class SceneObject;
class GridLayoutGroup;
class ScrollRect;
class Slider;
class Texture;
class Toggle;
}  // namespace platform

namespace tintora {

class DrawManager : public platform::Component, public PaintControls {
 public:
  // The tool buttons and the two paint-kind switches of the tool bar.
  struct ToolsButton {
    platform::SceneObject* Fill = nullptr;
    platform::SceneObject* Brush = nullptr;
    platform::SceneObject* Pen = nullptr;
    platform::SceneObject* Pattern = nullptr;
    platform::SceneObject* Sticker = nullptr;
    platform::Toggle* Glitter = nullptr;
    platform::Toggle* Colors = nullptr;
  };

  // Most undo snapshots kept; a push beyond drops the oldest.
  static constexpr std::int32_t kMaxUndo = PaintSurface::kMaxUndo;
  // Seconds the undo button takes to grey out or come back.
  static constexpr float kUndoFadeSeconds = 0.3f;
  // Seconds the top bar takes to slide out or back.
  static constexpr float kTopBarSeconds = 0.2f;
  // Seconds the end-of-stroke effect copy lives.
  static constexpr float kEffectLifetime = 1.5f;
  // Seconds after the paint screen shows, or a finish ends, before the next
  // finish's texture is made; and the wait while a finger is down then.
  static constexpr float kPrepareFinishDelay = 1.0f;
  static constexpr float kPrepareFinishRetry = 0.5f;
  // Seconds after a stroke, an undo or an opening until the next stroke's
  // snapshot storage is made (again later while a finger is down): past
  // the top bar's slide back.
  static constexpr float kPrepareSnapshotDelay = 0.3f;

  // The live instance, set when the component is created (the paint
  // screen's own controls reach it as PaintControls::current).
  static inline DrawManager* instance = nullptr;
  // Resets the camera zoom when the paint panel is hidden; the camera zoom
  // component sets it (empty: nothing to reset).
  static inline std::function<void()> ResetZoom;

  DrawManager();
  ~DrawManager() override;

  // [SECTION] the tools' state (changed by the tool buttons and controls)
  DrawMode drawMode() const override { return drawMode_; }
  PlayMode playMode() const { return playMode_; }
  Mode mode() const override { return mode_; }
  ColorsMode colorsMode() const { return colorsMode_; }
  std::int32_t BrushSize_() const { return brushSize_; }  // brush radius in texels
  platform::Color color_() const { return colour_; }
  // What the next stroke lays down, as the tools have it now.
  StrokeStyle CurrentStyle() const;
  // True once the first picture has been opened.
  bool Drawing() const { return Drawing_; }
  // The touch in progress began over the UI (it paints nothing).
  bool isOverUIObject() const { return isOverUIObject_; }

  // [SECTION] PaintControls
  void SetMode(Mode mode) override { mode_ = mode; }
  void SetColor(platform::Color color) override { colour_ = color; }
  // The brush radius in texels, as a size preset or the slider sets it.
  void SetBrushSize(std::int32_t size) { brushSize_ = size; }

  // [SECTION] the page
  const PaintSurface& surface() const { return surface_; }
  // The pixels of the outline copy (empty before the first Play).
  std::span<const platform::Color32> OrigiPixels_() const { return surface_.outlinePixels(); }
  // The region mask's working pixels, as the last fill left them.
  std::span<const std::uint8_t> MaskPixels_() const { return surface_.maskPixels(); }
  std::int32_t UndoCount() const { return surface_.undoCount(); }
  int RedoCount() const { return surface_.redoCount(); }
  // The last finished artwork (nullptr before the first finish).
  const platform::Texture* ShareTexture() const { return ShareTexture_.get(); }

  // [SECTION] materials (scene assets; shared with the swatches and displays)
  std::shared_ptr<platform::Material> blitMaterial_;       // the stroke material
  std::shared_ptr<platform::Material> UiGlitterMaterial_;  // the colour swatches
  std::shared_ptr<platform::Material> FinalMaterial_;      // the finished artwork

  // [SECTION] stroke set-up
  // A sticker stamp's width as a share of the paint texture's width; its
  // height follows the sticker image's proportions. The whole image is
  // drawn, centred on the touch and clipped only by the region.
  float StickerWidth = 0.2f;
  // Texels across one pattern tile on the page (0: the pattern image's own
  // size). The scene sets the palette swatch's size, so that a stroke shows
  // the pattern as the swatch does.
  float PatternTile = 96;

  // [SECTION] scene references
  platform::RectTransform* CustomSize_ = nullptr;  // the drawing area
  platform::SceneObject* RenderMesh = nullptr;      // the paint quad
  platform::LayerMask layerMask = platform::kAllLayers;
  float Tollerance_ = 100;  // darkness threshold on the 0..255 scale
  platform::Camera* ImageCamera = nullptr;
  // The picture view that the picture camera draws: its picture's shape
  // places a stored page of another size.
  platform::Image* PictureView = nullptr;
  platform::Camera* SaveCamera = nullptr;
  platform::RectTransform* TopBanner = nullptr;
  platform::SceneObject* Effect = nullptr;  // copied where a stroke ends
  platform::SceneObject* UndoButton = nullptr;
  platform::SceneObject* RedoButton = nullptr;  // greyed while there is nothing to redo
  platform::RawImage* ShareRawimage = nullptr;
  platform::SceneObject* SharePanel = nullptr;
  // What the share panel says after a finish: FinishedTitle when the artwork
  // was kept, NotKeptNotice (the message and a way to try again) when the
  // store could not write it. Either may be absent.
  platform::SceneObject* FinishedTitle = nullptr;
  platform::SceneObject* NotKeptNotice = nullptr;
  platform::SceneObject* PermessionPanel = nullptr;
  platform::Slider* BrushSlider = nullptr;
  platform::RectTransform* BrushSizePanel = nullptr;
  platform::ScrollRect* ToolsScrollView = nullptr;
  ToolsButton toolsButton;
  std::vector<platform::Color> m_Colors;
  platform::SceneObject* FillParent = nullptr;
  platform::SceneObject* PenParent = nullptr;
  platform::SceneObject* BrushParent = nullptr;
  platform::SceneObject* StickerParent = nullptr;
  platform::SceneObject* PatternParent = nullptr;
  // The swatch templates, one per palette container (kept inactive; copies
  // are shown): colour swatches for Fill, Pen and Brush, pattern and sticker
  // swatches for the other two.
  platform::SceneObject* FillTemplate = nullptr;
  platform::SceneObject* PenTemplate = nullptr;
  platform::SceneObject* BrushTemplate = nullptr;
  platform::SceneObject* StickerTemplate = nullptr;
  platform::SceneObject* PatternTemplate = nullptr;

  // The finish panel's timelapse controls: shown when the picture's strokes
  // are known from a blank page (the replay plays back only those).
  platform::SceneObject* TimelapseControls = nullptr;
  // Seconds a replay takes, whatever the number of strokes.
  float ReplaySeconds = 10;
  // Frames of a saved timelapse, and its width in pixels (its height in the
  // picture's proportions).
  int TimelapseFrames = 48;
  int TimelapseWidth = 540;

  // [SECTION] operations
  // Sizes the layers and the paint quad; once, before any Play.
  void Setup();
  // Opens the picture now on the picture display: copies the outline layer,
  // loads the picture's artwork record (if any) into the paint layer.
  void Play();
  // The work of the next Play, begun while the screen fades to the paint
  // screen: PrepareOpen starts it over, then each PrepareOpenStep (one a
  // frame) does one part of it: the upload of the line art `art` once it is
  // decoded (nullptr: nothing to wait for), the picture camera's render, the
  // outline copy's
  // storage, the read-back and the fillable map. True once nothing is left
  // (all done, or Play has come); Play does what is still left itself.
  void PrepareOpen();
  bool PrepareOpenStep(const platform::Texture* art);
  // Restores the newest undo snapshot (the undo button); what it undid can
  // be redone.
  void Undo();
  // Brings back what the last undo took (the redo button), up to kMaxUndo
  // steps; a new stroke forgets them.
  void Redo();
  // Restores the blank picture as an undo step of its own (the trash
  // button): undo brings the page back, redo clears it again. A page that
  // is blank already takes no step. Plays TrashBin either way.
  void Clear();
  // Renders the finished artwork and shows it on the share panel from the
  // next frame on; the record is encoded off the main loop and stored when
  // it is ready, and only then does the panel say whether the picture was
  // kept (with a fixed clock, as in tests and scripted runs, all of it
  // happens here).
  void Valide();
  // A finished artwork is still being encoded and stored.
  bool finishing() const { return finish_.record.valid(); }

  // [SECTION] drafts and the timelapse
  // Writes the unfinished paint as the picture's draft now (leaving the
  // paint screen, closing the app), waiting for an encode under way.
  void KeepDraftNow();
  // The strokes of the picture on the page, since a blank page when
  // strokesFromBlank() (else since it was opened).
  const StrokeLog& strokes() const { return log_; }
  bool strokesFromBlank() const { return logFromBlank_; }
  // Plays the picture's colouring back on the paint layer from a blank page
  // in ReplaySeconds, the finish panel out of the way (the replay button).
  // Each frame does at most ReplayWork::kPerFrame of the work, so a busy
  // log takes longer than ReplaySeconds rather than holding up frames.
  void Replay();
  bool replaying() const { return replay_.active && !replay_.film; }
  // Whether the last playback ended on exactly the page it started from.
  bool lastReplayMatched() const { return lastReplayMatched_; }
  // The save-timelapse button: makes the film (plays the strokes back as
  // fast as frames allow, at most ReplayWork::kPerFrame of work and one
  // picture a frame, takes TimelapseFrames pictures of the finished look on
  // the way, then encodes them as an animated PNG and writes it into the
  // data folder's "My Art" on a worker), then hands the film, or its
  // failure, to ArtworkSharing::current, which copies it into the gallery as
  // a saved picture is and shows how it went. False (with a log warning, and
  // the failure handed on) when there is no film to make; false alone while
  // one is being made.
  bool SaveTimelapse();
  // A film is being made or written.
  bool savingTimelapse() const { return replay_.film || film_.file.valid(); }
  // The file of the last film written (nothing before, or when it could not
  // be written).
  const std::optional<std::filesystem::path>& savedTimelapse() const { return film_.saved; }
  // The folder saved pictures go to (the data folder's "My Art"); the app
  // sets it at start. Empty: timelapses are not saved.
  static inline std::filesystem::path ArtFolder;

  // [SECTION] saving and sharing (the share panel's buttons)
  // Saves the last finished artwork (ShareTexture) to the gallery through
  // ArtworkSharing::current; nothing before the first finish.
  void SaveToGallery();
  // Offers the last finished artwork to other programs the same way.
  void Share();
  // The permission panel's answer: saves when `Save` is true, and hides
  // PermessionPanel in every case.
  void Hide_PermessionPanel(bool Save);

  // [SECTION] tools (the tool buttons' click actions)
  // Fill tool: fill palette, the whole layer as the brush, size panel out.
  void Fill();
  // Brush tool: brush palette, the slider's size, size panel in.
  void Brush();
  // Sticker stamps: sticker palette (built on first use), size 30, panel out.
  // Does nothing while there are no stickers.
  void StickerMode();
  // Pattern paint: pattern palette (built on first use), the slider's size.
  // Does nothing while there are no patterns.
  void PatternMode();
  // The paint kind switches; only `true` acts. They keep the tool and show
  // its palette again (nothing but the kind changes before a tool is chosen).
  void GlitterMode(bool State);
  void ColorMode(bool State);
  // A brush-size preset button: the size, the slider moved to it, panel out.
  void SizeValue(int value);
  // The slider's value-changed handler: the size is its value truncated.
  void onsliderValueChange();
  // Slides the brush-size panel in (true: anchored x 0, back-out easing) or
  // out (false: its own width, back-in), over 0.3 s.
  void Hide_Show_Slider(bool State) override;
  // Builds the three colour palettes from m_Colors (one swatch of each
  // colour under PenParent, BrushParent and FillParent). Runs once when the
  // controller is created, before the panel's first reset needs them.
  void MakeTools();
  // Width of a horizontally scrolling palette of `i` swatches in `grid`:
  // (cell + spacing) * ceil(i / rows) + left + right - spacing.
  static float CalculateLayoutInputVertical(int i, const platform::GridLayoutGroup& grid);
  // A swatch was chosen: every swatch of the palette on show goes back to
  // the chosen one's baseline and is deselected, then the chosen one is
  // raised by kSwatchRaise. The swatches' click handlers call it.
  void LineUpSwatches(platform::RectTransform& chosen) override;
  // Seconds the size panel takes to slide; units a chosen swatch is raised.
  static constexpr float kSizePanelSeconds = 0.3f;
  static constexpr float kSwatchRaise = 15;
  static constexpr std::int32_t kStickerSize = 30;
  // Fires "Normal" on the animators of the Fill, Brush, Pattern and Sticker
  // tool buttons (not Pen); a tool button's press animation calls it first.
  void DisableAllAnimation() override;
  // Whether `button` is one of the tool buttons of toolsButton (Pen too).
  bool IsToolButton(const platform::SceneObject& button) const override;

  // The undo button image's material parameter "_EffectAmount" (1 greyed).
  platform::Material* UndoButtonMaterial() const;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void Update() override;
  void Destroyed() override;
  void ApplicationPause(bool paused) override;
  void ApplicationQuit() override;

 private:
  friend void RegisterPaintingTypes(platform::ComponentRegistry& registry);
  // The tests' way to states no control reaches (no tool chosen yet, no
  // picture opened yet).
  friend struct DrawManagerTestAccess;

  // [SECTION] set-up
  // The surface, its stroke material made the one now configured.
  PaintSurface& page();
  void CreateQuad(platform::SceneObject& object);
  void BindLayers();
  // Draws the paint quad or leaves it out (it shows nothing before a picture opens).
  void ShowQuad(bool on);

  // [SECTION] a screen that changes size (draw_manager_screen.cpp)
  // What the paint quad was last placed for, and the paint camera as it
  // was before any pan or zoom.
  struct QuadPlace {
    platform::Vec2i screen;
    platform::Rect area;  // the drawing area on the screen, in pixels
    platform::Vec3 cameraPosition;
    float cameraSize = 0;
  };
  void RememberQuadPlace();
  // Places the quad anew when the screen or the drawing area changed.
  void FollowScreen();
  // The quad over the drawing area at the layers' shape, centred in it.
  void FitQuad(platform::SceneObject& object);
  std::optional<QuadPlace> quadPlace_;

  // [SECTION] strokes
  // The steps of the per-frame stroke step; a press and its release may
  // come in the same frame (a quick tap), and both are handled then.
  void TouchDown(platform::Vec2 pointer, bool releasedToo);
  void HeldStep(platform::Vec2 pointer);
  void Release(platform::Vec2 pointer);
  bool IsPointerOverUIObject() const;
  // The texel under the screen point on the paint quad (cast against
  // layerMask), or nothing beside it.
  std::optional<platform::Vec2> TexelUnder(platform::Vec2 screen) const;
  void PlayTouchDownSound() const;
  void SlideTopBar(float y);
  void SpawnEffect(platform::Vec2 screen);

  // [SECTION] tools and palettes
  void DisableAllColorParent();
  // Activates a palette container and makes it the scroll view's content.
  void ShowPalette(platform::SceneObject* container);
  void SetSliderInput(bool accepts);
  std::int32_t SliderSize() const;
  // The paint kind of the tools as they are now, to the stroke material
  // ("_PlayMode") and the colour swatches ("_isGlitter").
  void SendPaintKind();
  // The shared part of GlitterMode and ColorMode after the kind is set.
  void ReshowTool();
  // Places a container's swatches once and sizes it to them (see the .cpp).
  void LayOutPalette(platform::SceneObject* container);
  // Greys and locks the sticker and pattern buttons while their palettes
  // would be empty (their image's material "_EffectAmount" 1).
  void UpdateToolButtons();
  // Whether a sticker or pattern palette has, or can be built with, swatches.
  bool CanShowStickers() const;
  bool CanShowPatterns() const;
  platform::SceneObject* PaletteContent() const;
  // Restore steps: re-select the remembered swatch of the palette on show
  // (the first one when none was chosen yet).
  platform::Color GetOldColor();
  void GetOldSticker();
  void GetOldPattern();
  void RestoreTexturePalette();
  // StickerMode and PatternMode.
  void TexturePaint(PlayMode kind);

  // [SECTION] undo
  // The undo and redo buttons greyed or not, as the surface's snapshots are.
  void ShowHistory(bool always = false);
  float undoShown_ = -1, redoShown_ = -1;  // the grey each button was last faded to
  void FadeUndoButton(float to);
  void FadeRedoButton(float to);

  // [SECTION] drafts and the stroke log
  // Seconds on the log's clock now (the log continues a loaded one).
  float LogTime() const;
  // A snapshot was pushed; `dropped`: the oldest one went to make room.
  void SnapshotTaken(bool dropped);
  StrokeLook CurrentLook() const;
  // The style a logged stroke was painted with.
  StrokeStyle StyleOf(const StrokeLook& look) const;
  // The paint changed: a draft will be due.
  void PaintChanged();
  // Each frame: starts a due draft write, stores a finished one.
  void KeepDrafts();
  ArtworkExtras CurrentExtras(bool withStrokes) const;
  // Opens the picture's newest record (draft or finished) into the paint
  // layer and takes its strokes; false when it has none.
  bool OpenStoredRecord(const std::string& finishedKey, const std::string& draftKey);
  // Width over height of the picture on show (0 when unknown).
  float PictureAspect() const;
  // Forgets the draft of the selected picture (finished or cleared).
  void DropDraft();

  // [SECTION] replay
  // The steps of one stroke event on the paint layer, as painting did them.
  void ReplayEvent(const StrokeEvent& e);
  // Plays the events due by `upTo` (seconds of replay time), until this
  // frame's share of work is spent; true once all of them are played.
  bool PlayUpTo(double upTo, std::int64_t& work);
  bool BeginPlayback();
  void EndPlayback();
  void StepReplay();
  void EndReplay();
  // The film's steps: a frame's share of its playback and pictures; the
  // file encoded and written on a worker; the outcome taken on the main
  // loop once it is written.
  void StepFilm();
  void WriteFilm();
  void TakeFilm();
  void EndFilm(std::optional<std::filesystem::path> path);
  // The film made (or nothing, when it could not be) handed to the gallery
  // save, which says how it went.
  void HandOnFilm(const std::optional<std::filesystem::path>& film);
  // The stroke log a record carries, unpacked and decoded; std::nullopt
  // when it has none, or (with a log line saying why) a damaged one.
  static std::optional<StrokeLog> ReadStrokes(const std::string& key, const ArtworkExtras& extras);
  // Whether a log just read can be played back on this page; false (with
  // the log line that says why) for one that recording cannot produce.
  bool CanPlayBack(const StrokeLog& log) const;
  // The largest brush radius the tools offer (the slider's end, a sticker's
  // size); without a slider, the page's larger side.
  std::int32_t LargestBrush() const;
  bool replayHidSharePanel_ = false;
  bool lastReplayMatched_ = true;
  struct ReplayState {
    bool active = false;
    bool film = false;  // playing back for the film, not for the eye
    std::size_t next = 0;
    double started = 0;
    StrokeStyle restore;  // the tools' look, put back on the material afterwards
    PaintSurface::History history;  // the page's own snapshots, kept aside
    std::vector<float> times;  // each event's moment in the replay, pauses shortened
    ReplayWork work;  // what the events played so far asked for
  };
  struct Film {
    std::unique_ptr<platform::RenderTarget> target;  // each picture is rendered here
    std::vector<platform::PixelImage> images;        // the pictures taken so far
    int count = 0;                                   // the pictures it has in all
    std::future<std::optional<std::filesystem::path>> file;  // encoded and written on a worker
    std::optional<std::filesystem::path> saved;
  };
  Film film_;
  // The longest pause between two strokes that a replay keeps, in seconds.
  static constexpr float kReplayMaxPause = 0.5f;

  // [SECTION] state
  PaintSurface surface_;
  DrawMode drawMode_ = DrawMode::Pen;
  PlayMode playMode_ = PlayMode::Paint;
  Mode mode_ = Mode::Draw;
  ColorsMode colorsMode_ = ColorsMode::Glitter;
  std::int32_t brushSize_ = 12;
  platform::Color colour_ = platform::Color::White();
  bool isOverUIObject_ = false;
  bool Drawing_ = false;
  // Shared with the thumbnail of the picture it finished (Selection).
  std::shared_ptr<platform::Texture> ShareTexture_;
  // The next finish's artwork texture, its storage made ahead (nullptr
  // until then): a finish then pays for no fresh memory on the main loop.
  std::shared_ptr<platform::Texture> NextShareTexture_;
  // And the bytes the next finish's artwork is made in, touched already.
  platform::PixelImage NextArtworkBytes_;

  StrokeLog log_;
  bool logFromBlank_ = true;
  // Undo snapshots that are older than the log (it began at a clear, on a
  // page it could not tell): an undo past them leaves the log behind.
  int logFloor_ = 0;
  float logBase_ = 0;        // the loaded log's length when this opening began
  double logOpened_ = 0;     // the clock when this opening began
  DraftKeeper drafts_;
  std::int32_t draftPicture_ = -1;  // the picture the draft in progress belongs to
  ReplayState replay_;
  std::unique_ptr<platform::RenderTarget> beforeReplay_;  // the page as it was, put back afterwards

  std::unique_ptr<platform::RenderTarget> saveTarget_;  // SaveCamera's output
  // How far the next Play's work has been done ahead (draw_manager_open.cpp).
  enum class OpenAhead { None, Waiting, Uploaded, Rendered, CopyMade, Read, LayerMade };
  OpenAhead openAhead_ = OpenAhead::None;
  float openAheadDarkness_ = 0;  // the threshold the fillable map was made with
  // The picture camera's render of the line art into the outline layer.
  void RenderOutline();
  std::uint64_t sliderListener_ = 0;
  // [SECTION] finishing (draw_manager_finish.cpp)
  // The record key of the selected picture; none without a main flow.
  static std::optional<std::string> SelectedRecordKey();
  // Takes the outcome of the finish under way once its record is encoded
  // and stored (waiting for it with `wait`), then shows whether it was kept.
  void StoreFinished(bool wait);
  void EndFinish(bool kept);
  // Uploads the artwork read back by the finish under way and shows it on
  // the share panel, when that has not happened yet.
  void ShowFinishedArtwork();
  // The engine's frame number (0 without an engine).
  static std::int64_t CurrentFrame();
  // Whether a finger (or the mouse button) is down now: a frame that
  // carries a stroke is not the one to pay for work made ahead.
  static bool FingerDown();
  // Makes the texture and the bytes the next finish fills
  // (NextShareTexture_, NextArtworkBytes_), in a frame without a finger on
  // the page; again later while one is down.
  void PrepareNextFinish();
  // Makes the next stroke's undo snapshot storage kPrepareSnapshotDelay
  // from now, in a frame without a finger on the page.
  void KeepSnapshotReady();
  void PrepareSnapshot();
  // Whether the texture made ahead is there and fits the page as it is.
  bool NextFinishPrepared() const;
  // Shows the finished-or-not-kept state of the share panel.
  void ShowFinishOutcome(bool kept);
  struct Finish {
    std::optional<std::string> key;  // where the record goes
    std::int32_t picture = -1;
    bool timelapse = false;  // its strokes tell the whole story from blank
    // Encoded and stored off the main loop.
    std::future<TextureStore::WorkerWrite> record;
    // The artwork read back, until the share panel shows it: its mip
    // levels in the making, the texture that shows it (the image uploaded,
    // the levels not yet; none when it could not be made), and the frame
    // that read it.
    struct Shown {
      std::shared_ptr<const platform::PixelImage> artwork;
      std::future<std::vector<platform::PixelImage>> levels;
      std::shared_ptr<platform::Texture> texture;
      std::int64_t frame = 0;
    };
    std::optional<Shown> shown;
  };
  Finish finish_;
};

}  // namespace tintora
