/*
 * Exercises render targets as copy sources and destinations, as the active drawing surface and as
 * pooled temporaries. Creating a target only describes it; its GL storage appears on first use,
 * and LiveCount follows that storage rather than the objects. The lifetime tests therefore compare
 * against a count taken at their start and force storage where they need it. The pixel tests fill
 * a target, read it back and compare it with a letter grid.
 */
#include "platform/gfx/render_target.h"

#include <gtest/gtest.h>

#include "gfx_test_util.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "support/engine_fixture.h"

namespace {

using namespace gfx_test;
using platform::Graphics;
using platform::RenderTarget;

class RenderTargetTest : public testing_support::GlEngineTest {};

TEST_F(RenderTargetTest, CopyBetweenTargetsIsExactBothWays) {
  // The pattern changes when flipped either way, so a copy that turned the image over would fail.
  // Only the middle target has a depth buffer, which must not disturb the colour copy.
  const auto px = Grid({"RGB.", "WKYR", "..GG"});
  auto tex = TextureOf(4, 3, px);
  auto a = RenderTarget::Create({.width = 4, .height = 3});
  auto b = RenderTarget::Create({.width = 4, .height = 3, .depth = true});
  auto c = RenderTarget::Create({.width = 4, .height = 3});
  Graphics::Blit(*tex, a.get());
  Graphics::CopyTexture(*a, *b);  // framebuffer blit
  Graphics::Blit(*b, c.get());    // full-target pass
  EXPECT_EQ(Show(ReadBack(*b), 4, 3), Show(px, 4, 3));
  EXPECT_EQ(Show(ReadBack(*c), 4, 3), Show(px, 4, 3));
}

TEST_F(RenderTargetTest, BlitScalesTheSourceToTheTarget) {
  auto tex = TextureOf(2, 2, Grid({"RG", "BW"}));
  auto rt = RenderTarget::Create({.width = 4, .height = 4});
  Graphics::Blit(*tex, rt.get());
  // Each source texel fills a 2x2 block with hard edges; smoothing between neighbours would give
  // colours outside the grid.
  EXPECT_EQ(Show(ReadBack(*rt), 4, 4), Show(Grid({"RRGG", "RRGG", "BBWW", "BBWW"}), 4, 4));
}

TEST_F(RenderTargetTest, BlitOfATargetIntoItselfReadsTheOldPixels) {
  const auto px = Grid({"RG", "BW"});
  auto rt = RenderTarget::Create({.width = 2, .height = 2, .filter = platform::FilterMode::Point});
  // The temporary texture lives until the end of this statement, long enough for the blit.
  Graphics::Blit(*TextureOf(2, 2, px), rt.get());
  auto swizzle = platform::Material::Load("test/swizzle");
  ASSERT_TRUE(swizzle);
  // Sampling a texture while drawing into it is undefined in GL, so the source has to be kept
  // apart from the destination. Pass 0 swaps red and blue, turning RG over BW into BG over RW.
  Graphics::Blit(*rt, rt.get(), swizzle.get(), 0);
  EXPECT_EQ(Show(ReadBack(*rt), 2, 2), Show(Grid({"BG", "RW"}), 2, 2));
}

TEST_F(RenderTargetTest, ActiveTargetAndScreen) {
  auto rt = RenderTarget::Create({.width = 8, .height = 2});
  EXPECT_EQ(RenderTarget::Active(), nullptr);
  EXPECT_EQ(RenderTarget::ActiveSize(), (platform::Vec2i{64, 64}));  // the test window
  RenderTarget::SetActive(rt.get());
  EXPECT_EQ(RenderTarget::Active(), rt.get());
  EXPECT_EQ(RenderTarget::ActiveSize(), (platform::Vec2i{8, 2}));
  Graphics::Clear({0, 1, 0, 1});
  RenderTarget::SetActive(nullptr);
  Graphics::Clear({1, 0, 0, 1});
  // Read only after the screen was cleared red, so green here shows that the second clear left the
  // target alone. A null target in the next line reads the screen, which is why the size is
  // passed.
  EXPECT_EQ(ReadBack(rt.get(), 8, 2), std::vector<Color32>(16, G));
  EXPECT_EQ(ReadBack(nullptr, 64, 64), std::vector<Color32>(64 * 64, R));
  // Destroying the active target leaves the screen active.
  RenderTarget::SetActive(rt.get());
  rt.reset();
  EXPECT_EQ(RenderTarget::Active(), nullptr);
}

TEST_F(RenderTargetTest, ReleaseAndResizeDropStorageThatComesBackCleared) {
  const int base = RenderTarget::LiveCount();
  auto rt = RenderTarget::Create({.width = 2, .height = 2});
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_EQ(RenderTarget::LiveCount(), base);  // storage is made on first use
  RenderTarget::SetActive(rt.get());
  Graphics::Clear({1, 1, 1, 1});
  RenderTarget::SetActive(nullptr);
  EXPECT_EQ(RenderTarget::LiveCount(), base + 1);

  // Frees the storage but leaves the object usable, so it can still be resized and used again.
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_EQ(RenderTarget::LiveCount(), base);
  ASSERT_TRUE(rt->Resize(3, 5));
  EXPECT_EQ(rt->width(), 3);
  EXPECT_EQ(rt->height(), 5);
  // The earlier white must not survive: all 3 * 5 pixels come back transparent. Reading is enough
  // to make the storage again, as the next count shows.
  EXPECT_EQ(ReadBack(*rt), std::vector<Color32>(15, T));
  EXPECT_EQ(RenderTarget::LiveCount(), base + 1);

  platform::log::Capture capture;
  // An empty side and an oversized one are both refused, through a false result here and a null
  // target from Create.
  EXPECT_FALSE(rt->Resize(0, 5));
  EXPECT_EQ(RenderTarget::Create({.width = 9000, .height = 1}), nullptr);
  EXPECT_TRUE(capture.Has("gfx.target_size"));
  rt.reset();
  EXPECT_EQ(RenderTarget::LiveCount(), base);
}

TEST_F(RenderTargetTest, TemporariesAreReusedAndFreedWhenIdle) {
  const int base = RenderTarget::LiveCount();
  RenderTarget* a = RenderTarget::GetTemporary(16, 16);
  RenderTarget* b = RenderTarget::GetTemporary(16, 16);
  EXPECT_NE(a, b);
  // Without this the temporaries might have no storage, and the live counts below would have
  // nothing to follow.
  a->EnsureCreated();
  b->EnsureCreated();
  RenderTarget::ReleaseTemporary(a);
  // This call takes the target out again, so it needs the second release that follows.
  EXPECT_EQ(RenderTarget::GetTemporary(16, 16), a);  // the free one comes back
  RenderTarget::ReleaseTemporary(a);
  RenderTarget::ReleaseTemporary(b);
  // Released temporaries keep their storage for a while, ready for reuse.
  EXPECT_EQ(RenderTarget::LiveCount(), base + 2);
  Frames(4);  // idle for more than two frames
  EXPECT_EQ(RenderTarget::LiveCount(), base);

  // Never released, so it still counts as held and the next 8x8 request has to get a different
  // target.
  RenderTarget::GetTemporary(8, 8)->EnsureCreated();
  RenderTarget* held = RenderTarget::GetTemporary(8, 8);
  held->EnsureCreated();
  // Handed straight back, so after the idle frames only the two held 8x8 targets remain in the
  // count.
  RenderTarget::ReleaseTemporary(RenderTarget::GetTemporary(4, 4));
  Frames(4);  // targets still held stay
  EXPECT_EQ(RenderTarget::LiveCount(), base + 2);
}

// A target reads into pixels the caller holds (a texture's, say) as it
// reads into a new image, and leaves the active target bound; a count that
// does not fit reads nothing.
TEST_F(RenderTargetTest, ReadsIntoTheCallersPixels) {
  const auto px = Grid({"RGB.", "WKYR", "..GG"});
  auto tex = TextureOf(4, 3, px);
  auto a = RenderTarget::Create({.width = 4, .height = 3});
  Graphics::Blit(*tex, a.get());
  auto other = RenderTarget::Create({.width = 2, .height = 2});
  RenderTarget::SetActive(other.get());
  // Sized for 4 * 3 pixels and prefilled with yellow, so pixels that were not written would show.
  std::vector<Color32> into(12, Y);
  ASSERT_TRUE(a->ReadPixels(into));
  EXPECT_EQ(Show(into, 4, 3), Show(px, 4, 3));
  EXPECT_EQ(RenderTarget::Active(), other.get());
  // One pixel short of the 12 needed. The yellow must be intact afterwards, which rules out a
  // partial read.
  std::vector<Color32> wrong(11, Y);
  EXPECT_FALSE(a->ReadPixels(wrong));
  EXPECT_EQ(wrong, std::vector<Color32>(11, Y));
  RenderTarget::SetActive(nullptr);
}

}  // namespace
