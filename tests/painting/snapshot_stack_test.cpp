// The undo and redo stacks' storage: a copy's storage made ahead is taken
// by the next push and filled there, a popped copy's storage waits for the
// next push, and the stack never holds more targets than its capacity.
#include "painting/snapshot_stack.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "support/engine_fixture.h"

namespace paint_test {
namespace {

using platform::RenderTarget;

class SnapshotStackTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    layer_ = RenderTarget::Create({.width = 8, .height = 4});
    ASSERT_TRUE(layer_);
    Paint(0);
    // Counted after layer_ exists, so Held() leaves the layer out but includes any target a test
    // creates later.
    base_ = RenderTarget::LiveCount();
  }
  // The layer all in one grey level.
  void Paint(int level) {
    // The target is unbound again afterwards, so no test starts with the layer still active.
    RenderTarget::SetActive(layer_.get());
    const float v = static_cast<float>(level) / 255.f;
    platform::Graphics::Clear({v, v, v, 1});
    RenderTarget::SetActive(nullptr);
  }
  // One channel of one pixel is enough, as Paint clears the whole layer to a single grey.
  int Level() const { return layer_->ReadPixels().rgba[0]; }
  // Render targets the stack holds.
  int Held() const { return RenderTarget::LiveCount() - base_; }

  std::unique_ptr<RenderTarget> layer_;
  int base_ = 0;
};

TEST_F(SnapshotStackTest, APushTakesTheStorageMadeAheadAndCopiesTheLayerAsItIsThen) {
  tintora::SnapshotStack stack(3);
  stack.PrepareNext(*layer_);
  EXPECT_TRUE(stack.nextPrepared(*layer_));
  EXPECT_EQ(Held(), 1);
  stack.PrepareNext(*layer_);
  EXPECT_EQ(Held(), 1) << "made once";
  Paint(100);
  ASSERT_TRUE(stack.Push(*layer_));
  EXPECT_EQ(Held(), 1) << "the push made no storage of its own";
  EXPECT_FALSE(stack.nextPrepared(*layer_));
  // Overwrites the layer so that the 100 read after Pop can only have come from the stored copy.
  Paint(200);
  ASSERT_TRUE(stack.Pop(*layer_));
  EXPECT_EQ(Level(), 100) << "the copy holds the layer at the push, not at PrepareNext";
  EXPECT_TRUE(stack.nextPrepared(*layer_)) << "the popped copy's storage waits for the next push";
  EXPECT_EQ(Held(), 1);
  stack.Clear();
  EXPECT_EQ(Held(), 0);
}

TEST_F(SnapshotStackTest, AFullStackHoldsNoStorageBesideItsCopies) {
  tintora::SnapshotStack stack(3);
  for (int i = 0; i < 3; ++i) {
    stack.PrepareNext(*layer_);
    Paint(10 * (i + 1));
    ASSERT_TRUE(stack.Push(*layer_));
  }
  EXPECT_EQ(Held(), 3);
  stack.PrepareNext(*layer_);
  EXPECT_FALSE(stack.nextPrepared(*layer_)) << "a full stack reuses its oldest copy";
  EXPECT_EQ(Held(), 3);
  // The fourth push into a capacity of three drops the copy with level 10, which is why the pops
  // give 40, 30 and 20 and the next one fails.
  Paint(40);
  ASSERT_TRUE(stack.Push(*layer_));
  EXPECT_EQ(Held(), 3);
  for (const int want : {40, 30, 20}) {
    ASSERT_TRUE(stack.Pop(*layer_));
    EXPECT_EQ(Level(), want);
  }
  EXPECT_FALSE(stack.Pop(*layer_));
  EXPECT_EQ(Held(), 1) << "one popped copy's storage kept, the others freed";
}

// 8x4 and 4x8 have the same number of pixels, so the match has to be on width and height, not on
// area. Held() counts `other` too, because it is created after base_ was taken: one for `other`
// and one for the storage left by the pop make 2.
TEST_F(SnapshotStackTest, StorageMadeForALayerOfAnotherSizeIsNotTaken) {
  tintora::SnapshotStack stack(3);
  stack.PrepareNext(*layer_);
  auto other = RenderTarget::Create({.width = 4, .height = 8});
  ASSERT_TRUE(other);
  EXPECT_FALSE(stack.nextPrepared(*other));
  ASSERT_TRUE(stack.Push(*other));
  ASSERT_TRUE(stack.Pop(*other));
  EXPECT_EQ(other->width(), 4);
  EXPECT_EQ(Held(), 2) << "`other` and the popped copy's storage; the 8x4 one is freed";
}

}  // namespace
}  // namespace paint_test
