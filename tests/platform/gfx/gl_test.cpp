#include "platform/gfx/gl.h"

#include <gtest/gtest.h>

#include "gfx_test_util.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "support/engine_fixture.h"

namespace {

using namespace gfx_test;
using platform::GL;
using platform::Graphics;
using platform::RenderTarget;

class GlLinesTest : public testing_support::GlEngineTest {};

struct Row {
  int y, left, right;  // the line's ends, as the row rasteriser emits them
  platform::Color color;
};

void DrawRows(RenderTarget& rt, const std::vector<Row>& rows, platform::Material* m = nullptr) {
  RenderTarget::SetActive(&rt);
  GL::PushMatrix();
  GL::LoadPixelMatrix(static_cast<float>(rt.width()), static_cast<float>(rt.height()));
  if (m) m->SetPass(0);
  GL::Begin(GL::Mode::Lines);
  for (const Row& r : rows) {
    GL::Color(r.color);
    // Right end first, as the rasteriser does; row y at height y + 1.
    GL::Vertex3(static_cast<float>(r.right), static_cast<float>(r.y + 1), 0);
    GL::Vertex3(static_cast<float>(r.left), static_cast<float>(r.y + 1), 0);
  }
  GL::End();
  GL::PopMatrix();
  RenderTarget::SetActive(nullptr);
}

// A line at height y+1 from column a to column b covers row y, columns a..b
// inclusive, and nothing else.
TEST_F(GlLinesTest, RowLinesCoverExactlyTheirRows) {
  auto rt = RenderTarget::Create({.width = 6, .height = 5});
  RenderTarget::SetActive(rt.get());
  Graphics::Clear(platform::Color::Black());
  DrawRows(*rt, {{0, 0, 5, {1, 0, 0, 1}},   // the whole bottom row
                 {2, 4, 1, {0, 1, 0, 1}},   // ends given right to left
                 {3, 3, 3, {0, 0, 1, 1}},   // a single pixel
                 {4, -2, 1, {1, 1, 1, 1}}}); // clipped by the left edge
  EXPECT_EQ(Show(ReadBack(*rt), 6, 5), Show(Grid({"WWKKKK",
                                                    "KKKBKK",
                                                    "KGGGGK",
                                                    "KKKKKK",
                                                    "RRRRRR"}), 6, 5));
}

TEST_F(GlLinesTest, AThousandRowsAreOneDrawCallAndKeepTheirColours) {
  constexpr int kRows = 1000;
  auto rt = RenderTarget::Create({.width = 4, .height = kRows});
  RenderTarget::SetActive(rt.get());
  Graphics::Clear(platform::Color::Black());
  std::vector<Row> rows;
  for (int y = 0; y < kRows; ++y) rows.push_back({y, 1, 2, y % 2 ? platform::Color{1, 0, 0, 1} : platform::Color{0, 0, 1, 1}});
  const auto before = Graphics::DrawCallCount();
  DrawRows(*rt, rows);
  EXPECT_EQ(Graphics::DrawCallCount() - before, 1u);
  const auto px = ReadBack(*rt);
  for (int y = 0; y < kRows; ++y) {
    const Color32 want = y % 2 ? R : B;
    ASSERT_EQ(px[static_cast<std::size_t>(y * 4 + 0)], K) << y;
    ASSERT_EQ(px[static_cast<std::size_t>(y * 4 + 1)], want) << y;
    ASSERT_EQ(px[static_cast<std::size_t>(y * 4 + 2)], want) << y;
    ASSERT_EQ(px[static_cast<std::size_t>(y * 4 + 3)], K) << y;
  }
}

// With a material pass set, the batch draws through it, reading the
// parameters it has when End runs; the matrix stack is restored.
TEST_F(GlLinesTest, BatchUsesTheMaterialPassAndRestoresTheMatrix) {
  auto m = platform::Material::FromSource("lines.shader",
                                          "#pass\n#vertex\nin vec3 a_position;\nin vec4 a_color;\nuniform mat4 u_MVP;\n"
                                          "out vec4 c;\nvoid main() { c = a_color; gl_Position = u_MVP * vec4(a_position, 1.0); }\n"
                                          "#fragment\nin vec4 c;\nuniform vec4 _Mul;\nout vec4 o;\nvoid main() { o = c * _Mul; }\n");
  ASSERT_TRUE(m);
  m->SetVector("_Mul", {1, 0, 1, 1});
  auto rt = RenderTarget::Create({.width = 3, .height = 1});
  RenderTarget::SetActive(rt.get());
  Graphics::Clear(platform::Color::Black());
  const platform::Mat4 before = GL::CurrentMatrix();
  DrawRows(*rt, {{0, 0, 2, {1, 1, 1, 1}}}, m.get());
  EXPECT_EQ(GL::CurrentMatrix().m, before.m);
  EXPECT_EQ(ReadBack(*rt), std::vector<Color32>(3, (Color32{255, 0, 255, 255})));
  m.reset();  // the batch material is forgotten with it
  DrawRows(*rt, {{0, 0, 0, {0, 1, 0, 1}}});
  EXPECT_EQ(ReadBack(*rt)[0], G);
}

}  // namespace
