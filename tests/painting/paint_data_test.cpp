/*
 * Checks the arithmetic that leads from a touch to pixels: the box a segment may affect, the
 * whole-number size of a texture, and the texel and pixel under a texture coordinate. The checks
 * are tables of inputs and expected results, worked on plain values without an engine or a window.
 */
#include "painting/paint_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "painting/texel.h"
#include "painting/texture_dimensions.h"

namespace {

using platform::Vec2;
using tintora::PaintData;

struct BoxCase {
  const char* name;
  Vec2 from, to;
  float rad;
  float stX, stY, endX, endY;
};

const BoxCase kBoxes[] = {
    {"segment widened by the radius", {10, 20}, {30, 25}, 5, 5, 15, 35, 30},
    {"corners in either order", {30, 25}, {10, 20}, 5, 5, 15, 35, 30},
    {"clamped at 0 and at the size", {2, 98}, {97, 1}, 12, 0, 0, 100, 100},
    {"no margin keeps the fractions", {10.25f, 3.75f}, {10.25f, 3.75f}, 0, 10.25f, 3.75f, 10.25f, 3.75f},
    {"fill margin w*h covers the picture", {50, 50}, {50, 50}, 100 * 100, 0, 0, 100, 100},
    {"a segment wholly outside collapses onto the edge", {150, -30}, {160, -20}, 2, 100, 0, 100, 0},
};

TEST(PaintData, Boxes) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.name);
    PaintData d;
    // The box runs from the smaller to the larger coordinate of the two ends, widened by rad and
    // then clamped to 0..100. In the last case x spans 148..162 and ends as 100..100, a box of no
    // width.
    d.SetData(c.from, c.to, c.rad, {100, 100});
    // The ends are kept as passed, neither sorted nor clamped; only the box is.
    EXPECT_EQ(d.from, c.from);
    EXPECT_EQ(d.to, c.to);
    EXPECT_EQ(d.rad, c.rad);
    EXPECT_FLOAT_EQ(d.stX, c.stX);
    EXPECT_FLOAT_EQ(d.stY, c.stY);
    EXPECT_FLOAT_EQ(d.endX, c.endX);
    EXPECT_FLOAT_EQ(d.endY, c.endY);
  }
}

TEST(TextureDimensions, TruncatedTowardZeroAndBounded) {
  struct Case {
    float w, h;
    std::optional<tintora::TextureDimensions> expected;
  };
  // The limits 1 and 8192 apply after truncation: 8192.9 passes as 8192, while 0.99 becomes 0 and
  // is refused.
  const Case cases[] = {
      {1079.6f, 1500.9f, tintora::TextureDimensions{1079, 1500}},
      {1.f, 1.99f, tintora::TextureDimensions{1, 1}},
      {8192.9f, 10.f, tintora::TextureDimensions{8192, 10}},
      {0.99f, 100.f, std::nullopt},
      {-5.f, 100.f, std::nullopt},
      {8193.f, 100.f, std::nullopt},
      {NAN, 100.f, std::nullopt},
      {100.f, INFINITY, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tintora::TextureDimensionsFromSize(c.w, c.h), c.expected) << c.w << " x " << c.h;
  }
}

TEST(Texel, FromTextureCoordinateAndThePixelUnderIt) {
  const tintora::TextureDimensions dims{1080, 1500};
  EXPECT_EQ(tintora::TexelFromUv({0, 0}, dims), (Vec2{0, 0}));
  EXPECT_EQ(tintora::TexelFromUv({1, 1}, dims), (Vec2{1080, 1500}));
  EXPECT_EQ(tintora::TexelFromUv({0.5f, 0.25f}, dims), (Vec2{540, 375}));

  struct Case {
    Vec2 texel;
    std::optional<platform::Vec2i> pixel;
  };
  // An accepted pixel lies in 0..1079 by 0..1499. NaN and 3e9, which is past the range of a 32-bit
  // int, have to be refused before any conversion, since C++ leaves that conversion undefined.
  const Case cases[] = {
      {{0, 0}, platform::Vec2i{0, 0}},
      {{1079.99f, 1499.5f}, platform::Vec2i{1079, 1499}},
      {{-0.5f, 3.7f}, platform::Vec2i{0, 3}},  // truncation toward zero
      {{1080, 10}, std::nullopt},              // u == 1: not column 0 of the next row
      {{10, 1500}, std::nullopt},              // v == 1
      {{-1, 10}, std::nullopt},
      {{NAN, 10}, std::nullopt},
      {{3e9f, 10}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tintora::PixelUnder(c.texel, dims), c.pixel) << c.texel.x << "," << c.texel.y;
}

}  // namespace
