/*
 * Checks materials from their shader text up to the pixels they draw. The parser cases need no GL
 * and inspect the returned variant directly; the others run on the engine fixture, where a failed
 * load gives null and its reason is looked up in captured log records. Properties declared in a
 * shader supply the defaults that parameter reads return until a value is set. The drawing tests
 * render into small targets and compare them with letter grids, written top row first although
 * pixel 0 is the bottom-left one.
 */
#include "platform/gfx/material.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx_test_util.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/shader_file.h"
#include "support/engine_fixture.h"

namespace {

using namespace gfx_test;
using platform::Graphics;
using platform::Material;
using platform::RenderTarget;

class MaterialTest : public testing_support::GlEngineTest {};

// Carries its own #vertex marker, so it can be appended straight after a #pass line.
const char* const kVertex =
    "#vertex\n"
    "in vec3 a_position;\n"
    "uniform mat4 u_MVP;\n"
    "void main() { gl_Position = u_MVP * vec4(a_position, 1.0); }\n";

// [SECTION] the file format, without GL

TEST(ShaderFileTest, SectionsAndLineNumbers) {
  auto parsed = platform::ParseShaderFile(
      "// header\n"
      "#property _Rad float 12\n"
      "#property _Color vector 1 0 0 1\n"
      "#property _Mask texture clear\n"
      "#common\n"
      "uniform float _Rad;\n"
      "#pass\n"
      "#blend alpha\n"
      "#vertex\n"
      "void main() {}\n"
      "#fragment\n"
      "void main() {}\n"
      "#pass\n"
      "#fragment\n"
      "void main() {}\n");
  // Stops the test here on a parse error, since std::get on the wrong alternative would throw.
  ASSERT_TRUE(std::holds_alternative<platform::ShaderFile>(parsed));
  const auto& f = std::get<platform::ShaderFile>(parsed);
  ASSERT_EQ(f.properties.size(), 3u);
  EXPECT_EQ(f.properties[0].value.x, 12);
  EXPECT_EQ(f.properties[1].value, (platform::Vec4{1, 0, 0, 1}));
  EXPECT_EQ(f.properties[2].texture, "clear");
  EXPECT_EQ(f.common.firstLine, 6);
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].state.blend, platform::BlendMode::Alpha);
  EXPECT_EQ(f.passes[0].vertex.firstLine, 10);
  EXPECT_EQ(f.passes[0].fragment.firstLine, 12);
  EXPECT_EQ(f.passes[1].vertex.firstLine, 10);  // reused from pass 0
  // Only the vertex section carries over to a later pass. The render state starts afresh, so the
  // first pass's alpha blend does not reach this one.
  EXPECT_EQ(f.passes[1].state.blend, platform::BlendMode::Off);
}

TEST(ShaderFileTest, BadFilesNameTheLine) {
  const struct Case { const char* text; int line; const char* words; } cases[] = {
      {"", 1, "no #pass"},
      {"#pass\n#vertex\nvoid main(){}\n", 1, "no #fragment"},
      {"#pass\n#fragment\nvoid main(){}\n", 1, "no #vertex"},
      {"void main() {}\n", 1, "GLSL outside"},
      {"#pass\n#blend sometimes\n", 2, "unknown #blend"},
      {"#pass\n#vertex\n#blend alpha\n", 3, "must follow #pass"},
      {"#property _A float x\n", 1, "not a number"},
      {"#property _A vector 1 2\n", 1, "takes 4"},
      {"#property _A float\n#property _A float\n", 2, "twice"},
      {"#pass\n#common\n", 2, "before the first #pass"},
      {"#vertex\n", 1, "outside a #pass"},
  };
  for (const Case& c : cases) {
    auto parsed = platform::ParseShaderFile(c.text);
    ASSERT_TRUE(std::holds_alternative<platform::ShaderParseError>(parsed)) << c.text;
    const auto& e = std::get<platform::ShaderParseError>(parsed);
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_NE(e.message.find(c.words), std::string::npos) << e.message;
  }
}

// [SECTION] compiling

TEST_F(MaterialTest, CompileErrorsNameTheFileAndTheLine) {
  platform::log::Capture capture;
  EXPECT_EQ(Material::Load("test/broken"), nullptr);
  ASSERT_TRUE(capture.Has("gfx.shader_compile"));
  // The newest record is the one wanted, and the assertion above ensures there is at least one
  // before back() is called.
  EXPECT_NE(capture.records().back().text.find("shaders/test/broken.shader:15:"), std::string::npos)
      << capture.records().back().text;

  // Drops the earlier records, so that the next Has cannot be satisfied by the previous failure.
  capture.Clear();
  // An error in the common section points into it too.
  const std::string text = std::string("#common\nfloat f() { return nope; }\n#pass\n") + kVertex +
                           "#fragment\nout vec4 c;\nvoid main() { c = vec4(f()); }\n";
  EXPECT_EQ(Material::FromSource("inline.shader", text), nullptr);
  ASSERT_TRUE(capture.Has("gfx.shader_compile"));
  EXPECT_NE(capture.records().back().text.find("inline.shader:2:"), std::string::npos) << capture.records().back().text;

  capture.Clear();
  EXPECT_EQ(Material::FromSource("parse.shader", "#pass\n#cull sideways\n"), nullptr);
  ASSERT_TRUE(capture.Has("gfx.shader_parse"));
  EXPECT_NE(capture.records().back().text.find("parse.shader:2:"), std::string::npos);

  capture.Clear();
  EXPECT_EQ(Material::Load("test/no_such_shader"), nullptr);
  EXPECT_TRUE(capture.Has("gfx.shader_missing"));
}

TEST_F(MaterialTest, ParametersDefaultsAndClones) {
  auto m = Material::Load("test/swizzle");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->passCount(), 2);
  EXPECT_TRUE(m->HasProperty("_Color"));
  EXPECT_TRUE(m->HasProperty("_Gain"));  // declared, not used by GL
  EXPECT_FALSE(m->HasProperty("_Nothing"));
  EXPECT_EQ(m->GetFloat("_Gain"), 0.5f);
  EXPECT_EQ(m->GetVector("_Color"), (platform::Vec4{1, 1, 1, 1}));
  // A name neither declared nor set gives nullopt, which keeps it distinct from a stored 0.
  EXPECT_EQ(m->GetFloat("_Nothing"), std::nullopt);

  platform::log::Capture capture;
  // Counts afresh at each call through the captured reference, so it sees records added after this
  // point.
  const auto warnings = [&capture] {
    return std::count_if(capture.records().begin(), capture.records().end(),
                         [](const platform::log::Record& r) { return r.id == "gfx.unknown_parameter"; });
  };
  m->SetFloat("_Nothing", 3);  // kept, ignored by GL, and said so once
  EXPECT_EQ(m->GetFloat("_Nothing"), 3.f);
  ASSERT_EQ(warnings(), 1);
  EXPECT_NE(capture.records().back().text.find("\"_Nothing\""), std::string::npos) << capture.records().back().text;
  // The clone shares the original's "already warned" state, so neither this call nor the repeat on
  // the original adds a second warning. The 5 stays in the temporary clone.
  m->Clone()->SetFloat("_Nothing", 5);
  m->SetFloat("_Nothing", 3);
  m->SetFloat("_Gain", 1);  // declared: no warning
  EXPECT_EQ(warnings(), 1);
  // A clone starts with the values set so far, including the undeclared 3, and from then on
  // changes separately from its source.
  auto clone = m->Clone();
  clone->SetVector("_Color", {0, 1, 0, 1});
  EXPECT_EQ(m->GetVector("_Color"), (platform::Vec4{1, 1, 1, 1}));
  EXPECT_EQ(clone->GetVector("_Color"), (platform::Vec4{0, 1, 0, 1}));
  EXPECT_EQ(clone->GetFloat("_Nothing"), 3.f);

  // Textures are weak: a destroyed one reads as absent.
  auto tex = TextureOf(1, 1, {R});
  m->SetTexture("_Extra", tex.get());
  EXPECT_EQ(m->GetTexture("_Extra"), tex.get());
  // The material holds no ownership, so destroying the texture must clear the entry rather than
  // leave a dangling pointer to be returned.
  tex.reset();
  EXPECT_EQ(m->GetTexture("_Extra"), nullptr);
}

// Two materials sharing one program: each draw uses its own values, so a
// clone's parameter never leaks into the original's draw.
TEST_F(MaterialTest, FullTargetPassThroughATestShaderUsesEachMaterialsValues) {
  const auto px = Grid({"RGBW", "KG.R"});
  auto src = TextureOf(4, 2, px);
  auto m = Material::Load("test/swizzle");
  ASSERT_TRUE(m);
  auto greenOnly = m->Clone();
  // A handle reads as the declared default until set, and each handle sets
  // its own material's value.
  const platform::VectorParam color = greenOnly->Vector("_Color");
  EXPECT_EQ(greenOnly->GetVector("_Color"), (platform::Vec4{1, 1, 1, 1}));
  color.Set({0, 1, 0, 1});
  auto rt = RenderTarget::Create({.width = 4, .height = 2});

  // Pass 0 swaps red and blue: RGBW becomes BGRW, while black, green and the transparent pixel
  // look the same.
  Graphics::Blit(*src, rt.get(), m.get(), 0);
  EXPECT_EQ(Show(ReadBack(*rt), 4, 2), Show(Grid({"BGRW", "KG.B"}), 4, 2));
  // Pass 1 multiplies by _Color. With the clone's green, white and green stay green, and red and
  // blue turn black.
  Graphics::Blit(*src, rt.get(), greenOnly.get(), 1);
  EXPECT_EQ(Show(ReadBack(*rt), 4, 2), Show(Grid({"KGKG", "KG.K"}), 4, 2));
  // The same pass directly after the clone's draw. The original's white default has to be sent
  // again, or the green left in the shared program would tint this result.
  Graphics::Blit(*src, rt.get(), m.get(), 1);  // _Color back at its default
  EXPECT_EQ(ReadBack(*rt), px);
}

TEST_F(MaterialTest, QuadsAreTintedBlendedAndScissored) {
  auto rt = RenderTarget::Create({.width = 4, .height = 4});
  RenderTarget::SetActive(rt.get());
  Graphics::Clear(platform::Color::Black());
  auto tex = TextureOf(2, 1, Grid({"WR"}));
  // Whole target, the texture tinted green: white turns green, red black.
  Graphics::DrawQuad({.corners = {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}}, .color = {0, 1, 0, 1}, .texture = tex.get(),
                      .scissor = platform::RectInt{0, 0, 4, 2}});
  // Half-transparent white over the top-left pixel only.
  Graphics::DrawQuad({.corners = {{{0, 3}, {0, 4}, {1, 4}, {1, 3}}}, .color = {1, 1, 1, 0.5f}});
  // The scissor keeps the first quad to the bottom two rows, where each texel spans two columns.
  // The second quad has no scissor and lies in the top row, so it would vanish if the earlier
  // scissor stayed in force.
  RenderTarget::SetActive(nullptr);
  const auto px = ReadBack(*rt);
  // The question mark stands for a colour that has no letter, here the blended grey.
  EXPECT_EQ(Show(px, 4, 4), "?KKK\nKKKK\nGGKK\nGGKK\n");
  // Index 12 is row 3, column 0 (3 * 4 + 0), the top-left pixel. Half of 255 is 127.5, so rounding
  // either way is accepted.
  EXPECT_NEAR(px[12].r, 128, 1);
}

}  // namespace
