// The undo stack of the paint layer: ten snapshots at most, restored newest
// first; a clear is one of them; the paint panel's show and hide empty it;
// the undo button's "_EffectAmount" shows whether there is anything to undo.
#include <gtest/gtest.h>

#include "paint_fixture.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"

namespace paint_test {
namespace {

using platform::Color32;

constexpr platform::Color kRed{1, 0, 0, 1};

class UndoTest : public PaintTest {
 protected:
  void Stroke(float x) {
    Down({x, 10});
    Up({x, 10});
  }
};

TEST_F(UndoTest, ElevenStrokesThenElevenUndosStepBackToTheFirstStroke) {
  PlainBrush(kRed, 2);
  EXPECT_FLOAT_EQ(UndoGrey(), 1);
  std::vector<std::vector<Color32>> after{PaintPixels()};  // after[k]: after stroke k
  for (int k = 1; k <= 11; ++k) {
    Stroke(4 + 3.5f * static_cast<float>(k - 1));
    after.push_back(PaintPixels());
    EXPECT_EQ(dm().UndoCount(), std::min(k, 10));
  }
  Frames(4);
  EXPECT_FLOAT_EQ(UndoGrey(), 0);
  for (int j = 1; j <= 10; ++j) {
    dm().Undo();
    EXPECT_EQ(dm().UndoCount(), 10 - j);
    EXPECT_TRUE(PaintPixels() == after[static_cast<std::size_t>(11 - j)]) << "undo " << j;
    Frames(4);
    EXPECT_FLOAT_EQ(UndoGrey(), j == 10 ? 1.f : 0.f) << "undo " << j;
  }
  dm().Undo();  // the snapshot from before the first stroke was dropped
  EXPECT_TRUE(PaintPixels() == after[1]);
  EXPECT_EQ(dm().UndoCount(), 0);
  Frames(4);
  EXPECT_FLOAT_EQ(UndoGrey(), 1);
}

// The bin is a step like a stroke: undo brings the painted page back pixel
// for pixel, redo clears it again; a tap on a page that is blank already
// takes no step, and every tap plays the bin's sound.
TEST_F(UndoTest, ClearIsAStepThatUndoTakesBackAndRedoDoesAgain) {
  PlainBrush(kRed, 3);
  Stroke(10);
  Stroke(20);
  const auto painted = PaintPixels();
  ASSERT_GT(ChangedPixels(), 0);
  ClearSounds();
  dm().Clear();
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount(), 3);
  EXPECT_EQ(dm().RedoCount(), 0);
  Frames(4);
  EXPECT_FLOAT_EQ(UndoGrey(), 0) << "there is something to undo";
  dm().Clear();
  EXPECT_EQ(dm().UndoCount(), 3) << "a blank page takes no step";
  EXPECT_EQ(sounds(), (std::vector<std::string>{"trash_bin", "trash_bin"}));

  dm().Undo();
  EXPECT_TRUE(PaintPixels() == painted) << "undo brings the page back";
  EXPECT_EQ(dm().UndoCount(), 2);
  EXPECT_EQ(dm().RedoCount(), 1);
  dm().Redo();
  EXPECT_EQ(ChangedPixels(), 0) << "redo clears again";
  dm().Undo();
  dm().Undo();
  dm().Undo();
  EXPECT_EQ(ChangedPixels(), 0) << "back to the page before the first stroke";
  EXPECT_EQ(dm().UndoCount(), 0);
}

// A clear is one of the ten: after ten strokes and a clear, ten undos go
// back to the page after the first stroke.
TEST_F(UndoTest, AClearCountsAmongTheTenSnapshots) {
  PlainBrush(kRed, 2);
  std::vector<std::vector<Color32>> after{PaintPixels()};
  for (int k = 1; k <= 10; ++k) {
    Stroke(4 + 3.5f * static_cast<float>(k - 1));
    after.push_back(PaintPixels());
  }
  dm().Clear();
  EXPECT_EQ(dm().UndoCount(), 10);
  for (int j = 1; j <= 10; ++j) {
    dm().Undo();
    EXPECT_TRUE(PaintPixels() == after[static_cast<std::size_t>(11 - j)]) << "undo " << j;
  }
  EXPECT_EQ(dm().UndoCount(), 0);
}

TEST_F(UndoTest, HidingAndShowingThePanelDropsTheSnapshotsAndResetsTheTools) {
  int resets = 0;
  tintora::DrawManager::ResetZoom = [&] { ++resets; };
  PlainBrush(kRed, 3);  // plain colour: the reset goes back to glitter
  Stroke(10);
  Frames(4);
  ASSERT_EQ(dm().UndoCount(), 1);
  panel_->SetActive(false);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(dm().UndoCount(), 0);
  Frames(4);
  EXPECT_FLOAT_EQ(UndoGrey(), 1);
  dm().Fill();
  panel_->SetActive(true);
  EXPECT_EQ(dm().drawMode(), tintora::DrawMode::Brush);
  EXPECT_EQ(dm().playMode(), tintora::PlayMode::Paint);
  EXPECT_EQ(dm().colorsMode(), tintora::ColorsMode::Glitter);
  EXPECT_EQ(stroke_->GetFloat("_PlayMode"), 0.f);
  EXPECT_EQ(dm().UndoCount(), 0);
}

// The storage of the next stroke's snapshot is made in a frame after the
// picture opens, a stroke, an undo or a clear, never while a finger is on
// the page, and a touch-down takes it instead of making its own.
TEST_F(UndoTest, TheNextSnapshotIsMadeBetweenStrokesAndTakenByTheTouchDown) {
  const tintora::PaintSurface& page = dm().surface();
  EXPECT_TRUE(page.snapshotPrepared()) << "made after the opening";
  const int live = platform::RenderTarget::LiveCount();
  Down({10, 10});
  EXPECT_FALSE(page.snapshotPrepared());
  EXPECT_EQ(platform::RenderTarget::LiveCount(), live) << "the touch-down made no target";
  Frames(5);
  EXPECT_FALSE(page.snapshotPrepared()) << "not while the finger is down";
  Up({10, 10});
  Frames(4);
  EXPECT_TRUE(page.snapshotPrepared());
  Stroke(20);
  dm().Undo();
  Frames(4);
  EXPECT_TRUE(page.snapshotPrepared()) << "after an undo";
  dm().Clear();
  EXPECT_FALSE(page.snapshotPrepared());
  Frames(4);
  EXPECT_TRUE(page.snapshotPrepared()) << "after a clear";
  panel_->SetActive(false);
  Frames(4);
  EXPECT_FALSE(page.snapshotPrepared()) << "hiding the panel drops it with the snapshots";
}

}  // namespace
}  // namespace paint_test
