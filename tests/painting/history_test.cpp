// The paint screen's history: redo after undo, the stroke log that the
// records carry, the replay of a colouring from a blank page, and the
// timelapse saved as an animated PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "paint_fixture.h"
#include "painting/artwork_record.h"
#include "painting/stroke_log.h"
#include "painting/texture_store.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/core/log.h"
#include "platform/store/apng_codec.h"
#include "platform/store/deflate_bytes.h"
#include "platform/store/png_codec.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/temp_dir.h"
#include "sync_spy.h"

namespace paint_test {
namespace {

using platform::Color32;
using tintora::StrokeEvent;
using tintora::StrokeLog;

constexpr platform::Color kRed{1, 0, 0, 1}, kBlue{0.1f, 0.3f, 1, 1};

class HistoryTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    platform::SceneObject& redo = scene().CreateObject("Redo");
    redo.AddComponent<platform::RectTransform>();
    auto& image = redo.AddComponent<platform::Image>();
    image.raycastTarget = false;
    image.SetMaterial(grey_.get());
    dm().RedoButton = &redo;
  }
  void Stroke(float x) {
    Down({x, 10});
    Move({x, 20});
    Up({x, 20});
  }
  void PaintASession();
  // Runs frames until the film is written: its pictures take a frame each,
  // its file is encoded and written on a worker thread, which takes real time.
  void AwaitFilm() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dm().savingTimelapse() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(dm().savingTimelapse());
  }
  float RedoGrey() {
    Frames(4);  // the fade has ended
    auto* image = dm().RedoButton->GetComponent<platform::Image>();
    return image->materialInstance()->GetFloat("_EffectAmount").value_or(-1);
  }
};

// [SECTION] redo

struct RedoStep {
  enum class Op { Stroke, Undo, Redo } op;
  // The number names a page, not a depth of history: the fourth stroke is drawn on page 2 and
  // leaves page 4, and undoing it leads back to page 2, not 3.
  int state;      // which page the step leaves: 0 blank, k after the k-th stroke drawn
  int redoable;   // redo steps left
};

TEST_F(HistoryTest, RedoBringsBackWhatUndoTookUntilANewStroke) {
  PlainBrush(kRed, 2);
  using Op = RedoStep::Op;
  const RedoStep steps[] = {
      {Op::Stroke, 1, 0}, {Op::Stroke, 2, 0}, {Op::Stroke, 3, 0}, {Op::Undo, 2, 1}, {Op::Redo, 3, 0},
      {Op::Undo, 2, 1},   {Op::Undo, 1, 2},   {Op::Redo, 2, 1},   {Op::Redo, 3, 0}, {Op::Redo, 3, 0},
      {Op::Undo, 2, 1},   {Op::Stroke, 4, 0}, {Op::Redo, 4, 0},   {Op::Undo, 2, 1},
  };
  std::vector<std::vector<Color32>> pages{PaintPixels()};
  int strokes = 0;
  for (const RedoStep& s : steps) {
    switch (s.op) {
      case Op::Stroke: Stroke(6 + 6.f * static_cast<float>(strokes++)); break;
      case Op::Undo: dm().Undo(); break;
      case Op::Redo: dm().Redo(); break;
    }
    // The first visit to a state records its page, so the comparison below proves something only
    // on later visits, as when the first redo must give back page 3. New states must come in
    // rising order, which the assertion checks before pages is indexed.
    if (static_cast<int>(pages.size()) == s.state) pages.push_back(PaintPixels());
    ASSERT_LT(s.state, static_cast<int>(pages.size()));
    EXPECT_TRUE(PaintPixels() == pages[static_cast<std::size_t>(s.state)]) << "after step to page " << s.state;
    EXPECT_EQ(dm().RedoCount(), s.redoable);
  }
  EXPECT_FLOAT_EQ(RedoGrey(), 0) << "one step to redo";
  dm().Redo();
  EXPECT_FLOAT_EQ(RedoGrey(), 1) << "nothing left to redo";
}

TEST_F(HistoryTest, TenUndoneStrokesAllComeBack) {
  PlainBrush(kRed, 2);
  for (int k = 0; k < 12; ++k) Stroke(4 + 4.5f * static_cast<float>(k));
  const auto all = PaintPixels();
  // Twelve calls against ten steps: the last two undos, like the last two redos below, find
  // nothing left and must change neither the page nor the count.
  for (int k = 0; k < 12; ++k) dm().Undo();  // only ten can be undone
  EXPECT_EQ(dm().RedoCount(), 10);
  for (int k = 0; k < 12; ++k) dm().Redo();
  EXPECT_EQ(dm().RedoCount(), 0);
  EXPECT_TRUE(PaintPixels() == all);
  dm().Clear();
  EXPECT_EQ(dm().RedoCount(), 0);
}

// [SECTION] the stroke log

TEST(StrokeLogCodec, ALogComesBackAsItWasAndDamagedBytesAreRefused) {
  StrokeLog log;
  tintora::StrokeLook look;
  look.color = {0.2f, 0.4f, 0.6f, 1};
  look.brushSize = 17;
  look.sticker = 3;
  look.playMode = tintora::PlayMode::Sticker;
  log.Begin(0.5f, {10.25f, 3.5f}, look);
  log.Segment(0.6f, {11.5f, 4});
  log.Undo(1);
  log.Redo(1.5f);
  log.Clear(2);
  const std::vector<std::uint8_t> bytes = log.Encode();
  const auto back = StrokeLog::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->events(), log.events());

  auto damaged = [&](auto change) {
    std::vector<std::uint8_t> b = bytes;
    change(b);
    return StrokeLog::Decode(b).has_value();
  };
  EXPECT_FALSE(damaged([](auto& b) { b[0] = 'X'; })) << "magic";
  EXPECT_FALSE(damaged([](auto& b) { b.pop_back(); })) << "cut short";
  EXPECT_FALSE(damaged([](auto& b) { b.push_back(0); })) << "bytes after the last event";
  // Bytes 4 and 5 belong to the event count, which now claims at least 65535 events where the data
  // holds five.
  EXPECT_FALSE(damaged([](auto& b) { b[4] = 0xFF; b[5] = 0xFF; })) << "a count past the data";
  EXPECT_FALSE(damaged([](auto& b) { b[8] = 9; })) << "an unknown kind";
  // The second event's time (0.6) set to 0.1: time would run backwards.
  EXPECT_FALSE(damaged([&](auto& b) {
    const float t = 0.1f;
    // Offset 64: an 8-byte header, a first event of 55 bytes (kind 1, time 4, position 8, look 2 +
    // 40), then the second event's kind byte. A change to the encoded layout must be followed
    // here, or the test damages some other field.
    std::memcpy(&b[8 + 1 + 4 + 8 + 2 + 4 * 10 + 1], &t, 4);
  }));
}

TEST(StrokeLogCodec, PausesAreShortenedForPlayback) {
  StrokeLog log;
  log.Begin(1, {}, {});
  log.Segment(1.2f, {});
  log.Begin(30, {}, {});  // half a minute of thinking
  log.Segment(30.1f, {});
  // Gaps of 0.2, 28.8 and 0.1 s become 0.2, 0.5 and 0.1: the first event moves to 0 and only the
  // gap above the limit is cut.
  const auto t = log.PlaybackTimes(0.5f);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_FLOAT_EQ(t[0], 0);
  EXPECT_FLOAT_EQ(t[1], 0.2f);
  EXPECT_FLOAT_EQ(t[2], 0.7f);
  // 30.1f - 30 is off by up to about a millionth, more than EXPECT_FLOAT_EQ tolerates near 0.8.
  EXPECT_NEAR(t[3], 0.8f, 1e-5);
}

// [SECTION] replay and timelapse

// Brush strokes in plain and glitter paint, a fill, an undo and a redo, a
// clear that is undone, redone and undone again.
void HistoryTest::PaintASession() {
  HistoryTest& t = *this;
  tintora::DrawManager& dm = this->dm();
  dm.Brush();
  dm.ColorMode(true);
  dm.SetBrushSize(3);
  dm.SetColor(kRed);
  t.Down({8, 8});
  t.Move({20, 14});
  t.Move({30, 30});
  t.Up({30, 30});
  dm.GlitterMode(true);
  dm.SetColor(kBlue);
  dm.SetBrushSize(1000);  // the fill tool's whole-page brush
  dm.Fill();
  t.Down({50, 10});
  t.Up({50, 10});
  dm.Undo();
  dm.Redo();
  dm.Clear();
  dm.Undo();
  dm.Redo();
  dm.Undo();
  dm.Brush();
  dm.SetBrushSize(2);
  t.Down({50, 40});
  t.Move({58, 30});
  t.Up({58, 30});
}

TEST_F(HistoryTest, AReplayPaintsThePageAgainPixelForPixelFromBlank) {
  PaintASession();
  const auto painted = PaintPixels();
  ASSERT_GT(ChangedPixels(), 100);
  ASSERT_TRUE(dm().strokesFromBlank());
  EXPECT_EQ(dm().strokes().events().front().kind, StrokeEvent::Kind::Begin);
  dm().ReplaySeconds = 1;
  dm().Replay();
  ASSERT_TRUE(dm().replaying());
  Frames(1);
  EXPECT_FALSE(PaintPixels() == painted) << "the replay starts from a blank page";
  Down({40, 20});  // a touch during the replay paints nothing
  Up({40, 20});
  // With the frame above and one each for Down and Up, the replay has 15 frames in which to end.
  Frames(12);
  EXPECT_FALSE(dm().replaying());
  EXPECT_TRUE(dm().lastReplayMatched());
  EXPECT_TRUE(PaintPixels() == painted);
  EXPECT_EQ(dm().drawMode(), tintora::DrawMode::Brush) << "the tool is as it was";
  EXPECT_EQ(dm().BrushSize_(), 2);
}

// Finish tapped while the replay is half-way: what is kept is the page as
// painted, not the replay's half-painted page.
TEST_F(HistoryTest, AFinishDuringTheReplayKeepsThePageAsPainted) {
  PaintASession();
  dm().Valide();
  const auto asPainted = store_->FindString("image_5");
  ASSERT_TRUE(asPainted);
  dm().ReplaySeconds = 1;
  dm().Replay();
  Frames(3);
  ASSERT_TRUE(dm().replaying());
  dm().Valide();
  EXPECT_FALSE(dm().replaying());
  const auto kept = store_->FindString("image_5");
  ASSERT_TRUE(kept);
  const auto painted = tintora::DecodeArtworkRecord(*asPainted), finished = tintora::DecodeArtworkRecord(*kept);
  ASSERT_TRUE(painted && finished);
  EXPECT_TRUE(finished->rgba == painted->rgba) << "the finish kept the replay's half-way page";
}

TEST_F(HistoryTest, TheTimelapseIsAnAnimatedPngEndingOnTheArtwork) {
  testing_support::TempDir art;
  tintora::DrawManager::ArtFolder = art.path();
  PaintASession();
  dm().TimelapseFrames = 6;
  ASSERT_TRUE(dm().SaveTimelapse());
  EXPECT_TRUE(dm().savingTimelapse());
  EXPECT_FALSE(dm().SaveTimelapse()) << "one film at a time";
  AwaitFilm();
  tintora::DrawManager::ArtFolder.clear();
  const auto path = dm().savedTimelapse();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->parent_path(), art.path());
  EXPECT_EQ(path->filename().string().rfind("Timelapse ", 0), 0u);
  std::ifstream in(*path, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  // Six pictures: as many frames as differ from the one before, showing
  // ten seconds and the last picture's two in all.
  const auto shown = platform::DecodeApng(file);
  ASSERT_TRUE(shown);
  ASSERT_GE(shown->size(), 2u);
  ASSERT_LE(shown->size(), 6u);
  int total = 0;
  for (const auto& picture : *shown) total += picture.delayMs;
  EXPECT_EQ(total, 5 * (10000 / 6) + 2000);
  // The last frame is the finished look: the paint layer through the final material.
  auto target = platform::RenderTarget::Create({.width = kW, .height = kH});
  platform::Graphics::Blit(*dm().surface().paintLayer(), target.get(), final_.get(), 0);
  const platform::PixelImage artwork = target->ReadPixels();
  EXPECT_EQ(shown->back().image.rgba, artwork.rgba);
  EXPECT_NE(shown->front().image.rgba, artwork.rgba) << "the first frame shows only the start";
  EXPECT_TRUE(dm().lastReplayMatched()) << "the page is left as it was";
}

TEST_F(HistoryTest, TheTimelapseReachesTheDiskBeforeItIsNamedAndIsNotNamedWhenItCannot) {
  testing_support::TempDir art;
  tintora::DrawManager::ArtFolder = art.path();
  PaintASession();
  dm().TimelapseFrames = 3;
  auto filesIn = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(art.path())) names.push_back(entry.path().filename());
    return names;
  };
  {
    // Synced under its temporary name: the sync came before the rename.
    testing_support::SyncSpy spy(art.path());
    ASSERT_TRUE(dm().SaveTimelapse());
    AwaitFilm();
    const auto path = dm().savedTimelapse();
    ASSERT_TRUE(path);
    const std::vector<std::filesystem::path> synced = spy.synced();
    ASSERT_EQ(synced.size(), 1u) << "the film was not synced to the disk";
    const std::string name = synced[0].filename();
    EXPECT_EQ(name.rfind("." + path->filename().string() + ".", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".part")) << name;
    EXPECT_EQ(filesIn(), std::vector<std::string>{path->filename()});
    std::filesystem::remove(*path);
  }
  {
    // A disk that cannot take the film: nothing under its name, nothing left over.
    testing_support::SyncSpy spy(art.path());
    spy.Fail(true);
    platform::log::Capture cap;
    ASSERT_TRUE(dm().SaveTimelapse());
    AwaitFilm();
    EXPECT_FALSE(dm().savedTimelapse());
    EXPECT_EQ(spy.synced().size(), 1u);
    EXPECT_TRUE(cap.Has("timelapse.not_saved"));
    EXPECT_TRUE(filesIn().empty());
  }
  tintora::DrawManager::ArtFolder.clear();
}

// A draft of the page as it is now whose strokes are `log`.
void StoreDraft(const platform::PixelImage& page, const StrokeLog& log) {
  ASSERT_TRUE(tintora::TextureStore::WriteRecord(
      "draft_5", *tintora::EncodeArtworkRecord(page, {.savedAtMs = 1000, .strokes = platform::DeflateBytes(log.Encode())})));
}

TEST_F(HistoryTest, MuchWorkIsSpreadOverFramesByTheReplayAndByTheFilm) {
  // Three fill taps in plain colours, one in each region: played again and
  // again they leave the same page.
  dm().Fill();
  dm().ColorMode(true);
  const platform::Vec2 taps[] = {{10, 10}, {50, 10}, {50, 30}};
  const platform::Color colours[] = {kRed, kBlue, {0.2f, 0.8f, 0.3f, 1}};
  for (int i = 0; i < 3; ++i) {
    dm().SetColor(colours[i]);
    Down(taps[i]);
    Up(taps[i]);
  }
  const platform::PixelImage painted = dm().surface().paintLayer()->ReadPixels();
  StrokeLog many;
  float t = 0;
  for (int k = 0; k < 1000; ++k)
    for (const StrokeEvent& e : dm().strokes().events()) {
      ASSERT_EQ(e.kind, StrokeEvent::Kind::Begin);
      many.Begin(t += 0.001f, e.texel, e.look);
    }
  StoreDraft(painted, many);
  dm().Play();
  ASSERT_TRUE(dm().strokesFromBlank());
  ASSERT_EQ(dm().strokes().events().size(), 3000u);
  tintora::ReplayWork model(tintora::TextureDimensions{kW, kH});
  std::int64_t total = 0;
  for (const StrokeEvent& e : many.events()) total += model.Next(e);
  ASSERT_GT(total, 5 * tintora::ReplayWork::kPerFrame);

  // Frame by frame, no more than a frame's share (the last event of a frame
  // begun within it), however soon the replay's clock says all is due.
  auto frameByFrame = [&](auto running) {
    tintora::ReplayWork work(tintora::TextureDimensions{kW, kH});
    std::size_t played = 0;
    int frames = 0;
    while (running() && frames < 1000) {
      Frames(1);
      ++frames;
      const std::size_t now = tintora::DrawManagerTestAccess::ReplayedEvents(dm());
      std::int64_t share = 0, last = 0;
      for (; played < now; ++played) share += last = work.Next(many.events()[played]);
      EXPECT_LT(share - last, tintora::ReplayWork::kPerFrame) << "frame " << frames;
    }
    EXPECT_GE(frames, 5);
    EXPECT_EQ(played, many.events().size());
  };
  dm().ReplaySeconds = 0.001f;
  dm().Replay();
  frameByFrame([&] { return dm().replaying(); });
  EXPECT_TRUE(dm().lastReplayMatched());
  EXPECT_EQ(dm().surface().paintLayer()->ReadPixels().rgba, painted.rgba);

  testing_support::TempDir art;
  tintora::DrawManager::ArtFolder = art.path();
  dm().TimelapseFrames = 3;
  ASSERT_TRUE(dm().SaveTimelapse());
  EXPECT_FALSE(dm().replaying()) << "the film is made out of sight";
  // While the film's pictures are taken: once they are, the last replayed
  // event is the log's last.
  frameByFrame([&] { return tintora::DrawManagerTestAccess::ReplayedEvents(dm()) < 3000; });
  AwaitFilm();
  tintora::DrawManager::ArtFolder.clear();
  ASSERT_TRUE(dm().savedTimelapse());
  EXPECT_TRUE(dm().lastReplayMatched());
}

TEST_F(HistoryTest, ALogThatPaintingCannotRecordIsRefusedAndHidesTheTimelapse) {
  platform::SceneObject& controls = scene().CreateObject("Timelapse");
  dm().TimelapseControls = &controls;
  const platform::PixelImage page = dm().surface().paintLayer()->ReadPixels();
  tintora::StrokeLook huge;
  huge.brushSize = 200;  // beyond any brush of the tools
  StrokeLog hostile, fine;
  hostile.Begin(0, {1, 1}, huge);
  for (int i = 1; i <= 1000; ++i) hostile.Segment(0.01f * static_cast<float>(i), i % 2 ? platform::Vec2{63, 47} : platform::Vec2{1, 1});
  fine.Begin(0, {10, 10}, {});
  fine.Segment(0.1f, {12, 20});
  struct Case {
    const char* what;
    const StrokeLog& log;
    bool timelapse;
  };
  for (const Case& c : {Case{"a brush of 200 texels", hostile, false}, Case{"a stroke of the brush", fine, true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(tintora::TextureStore::Delete("image_5"));  // the last case's finish
    StoreDraft(page, c.log);
    platform::log::Capture capture;
    dm().Play();
    EXPECT_EQ(capture.Has("strokes.impossible"), !c.timelapse);
    EXPECT_EQ(dm().strokesFromBlank(), c.timelapse);
    dm().Valide();
    Frames(2);
    EXPECT_EQ(controls.activeSelf(), c.timelapse);
  }
}

TEST_F(HistoryTest, APictureOpenedFromAnOldRecordWithoutStrokesHasNoTimelapse) {
  platform::PixelImage old{kW, kH, std::vector<std::uint8_t>(kW * kH * 4, 200)};
  // The key matches the number 5 that the fixture selects. The fixture has already opened that
  // picture, so Play is called again to load this record.
  ASSERT_TRUE(tintora::TextureStore::WriteRecord("image_5", *tintora::EncodeArtworkRecord(old)));
  dm().Play();
  EXPECT_FALSE(dm().strokesFromBlank());
  Stroke(10);
  // A stroke drawn now cannot make up for the missing ones: strokes that begin on top of an old
  // picture do not rebuild the page from blank, so the replay must not start.
  dm().Replay();
  EXPECT_FALSE(dm().replaying());
}

// On such a page the bin starts the log again from the blank page, so what
// is painted after it has a timelapse; undoing back past the clear leaves a
// page the log cannot tell, and the timelapse goes.
TEST_F(HistoryTest, AClearStartsATimelapseOnAnOldRecordUntilItIsUndone) {
  platform::PixelImage old{kW, kH, std::vector<std::uint8_t>(kW * kH * 4, 200)};
  ASSERT_TRUE(tintora::TextureStore::WriteRecord("image_5", *tintora::EncodeArtworkRecord(old)));
  dm().Play();
  PlainBrush(kRed, 2);
  Stroke(10);
  dm().Clear();
  EXPECT_TRUE(dm().strokesFromBlank());
  Stroke(20);
  const auto painted = PaintPixels();
  dm().ReplaySeconds = 0.5f;
  dm().Replay();
  Frames(12);
  EXPECT_TRUE(dm().lastReplayMatched());
  EXPECT_TRUE(PaintPixels() == painted);
  dm().Undo();
  EXPECT_TRUE(dm().strokesFromBlank()) << "the blank page the log began at";
  dm().Undo();
  EXPECT_FALSE(dm().strokesFromBlank()) << "the page before the clear";
  dm().Redo();
  dm().Replay();
  EXPECT_FALSE(dm().replaying());
}

}  // namespace
}  // namespace paint_test
