// The graphics layer's own GL objects (built-in materials and textures,
// pooled targets) go with the engine, and a later engine starts afresh.
#include <gtest/gtest.h>

#include "gfx_test_util.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics.h"
#include "support/engine_fixture.h"

namespace {

using namespace gfx_test;

TEST(GraphicsContextLifetime, EachEngineGetsFreshStateAndLeavesNothingBehind) {
  const int textures = platform::Texture::LiveCount();
  const int targets = platform::RenderTarget::LiveCount();
  for (int round = 0; round < 2; ++round) {
    platform::Engine engine({.window = platform::WindowDesc{.width = 8, .height = 8, .headless = true, .resizable = false}});
    auto src = TextureOf(2, 1, Grid({"RB"}));
    auto dst = platform::RenderTarget::Create({.width = 2, .height = 1});
    platform::RenderTarget* temp = platform::RenderTarget::GetTemporary(4, 4);
    temp->EnsureCreated();
    platform::RenderTarget::ReleaseTemporary(temp);
    platform::Graphics::Blit(*src, dst.get());  // built-in material and textures of this engine
    EXPECT_EQ(ReadBack(*dst), Grid({"RB"})) << "round " << round;
  }
  EXPECT_EQ(platform::Texture::LiveCount(), textures);
  EXPECT_EQ(platform::RenderTarget::LiveCount(), targets);
}

}  // namespace
