/*
 * Tells a component registry the text names under which the painting enumerations, the ToolsButton
 * record, DrawManager and the three swatch components are known. One function makes all the calls
 * on the registry it is given and keeps no state of its own: enumerations first, then the record,
 * then the components. Most entries tie a name straight to a member through a member pointer. Two
 * DrawManager numbers go through a getter and a setter instead, so a value out of range is
 * answered with a message and not stored.
 */
#include "painting/painting_types.h"

#include <optional>
#include <string>

#include "painting/draw_manager.h"
#include "painting/select_color.h"
#include "painting/select_pattern.h"
#include "painting/select_sticker.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace tintora {

// The compiler checks the member pointers but not the strings, and the two may differ: "color_" is
// bound to colour_ and "BrushSize_" to brushSize_. Renaming a member therefore leaves its
// registered name alone, while editing a string changes the name that scene files have to use.
void RegisterPaintingTypes(platform::ComponentRegistry& registry) {
  // Each name is paired with its enumerator explicitly, so the order of the list carries no
  // meaning. A new enumerator has no name here until a pair is added.
  registry.Enum<DrawMode>("DrawMode", {{"Pen", DrawMode::Pen}, {"Brush", DrawMode::Brush}, {"Fill", DrawMode::Fill}});
  // Paint together with DrawMode::Fill is the one pair for which CheckStrokeLog accepts a brush
  // above the largest brush size.
  registry.Enum<PlayMode>("PlayMode",
                          {{"Paint", PlayMode::Paint}, {"Pattern", PlayMode::Pattern}, {"Sticker", PlayMode::Sticker}});
  registry.Enum<Mode>("Mode", {{"Draw", Mode::Draw}, {"Zoom", Mode::Zoom}});
  registry.Enum<ColorsMode>("ColorsMode", {{"Glitter", ColorsMode::Glitter}, {"Colors", ColorsMode::Colors}});

  using TB = DrawManager::ToolsButton;
  // The type is nested in DrawManager but registered under its bare name, as a record and not as a
  // component.
  registry.Record<TB>("ToolsButton")
      .Field("Fill", &TB::Fill)
      .Field("Brush", &TB::Brush)
      .Field("Pen", &TB::Pen)
      .Field("Pattern", &TB::Pattern)
      .Field("Sticker", &TB::Sticker)
      .Field("Glitter", &TB::Glitter)
      .Field("Colors", &TB::Colors);

  using D = DrawManager;
  // Entries added with Field carry no range check here; a number that needs one is added with
  // Property and a setter.
  registry.Register<D>("DrawManager")
      .Field("drawMode", &D::drawMode_)
      .Field("playMode", &D::playMode_)
      .Field("mode", &D::mode_)
      .Field("colorsMode", &D::colorsMode_)
      .Field("blitMaterial_", &D::blitMaterial_)
      .Field("UiGlitterMaterial_", &D::UiGlitterMaterial_)
      .Field("FinalMaterial_", &D::FinalMaterial_)
      .Field("BrushSize_", &D::brushSize_)
      .Property("StickerWidth", [](const D& d) { return d.StickerWidth; },
                [](D& d, float v) -> std::optional<std::string> {
                  // The test is written as a negation so that NaN, which fails both comparisons,
                  // is refused too. 0 and 1.5 are refused, 1 is accepted.
                  if (!(v > 0 && v <= 1)) return "a share of the paint texture's width, above 0 and at most 1";
                  // Reached only after the check, so a refused value leaves the previous width in
                  // place. CheckStrokeLog holds recorded strokes to the same range.
                  d.StickerWidth = v;
                  // An empty optional means accepted, a string is the reason for refusal. The
                  // lambda spells out its return type because the two returns have different
                  // types.
                  return std::nullopt;
                })
      .Property("PatternTile", [](const D& d) { return d.PatternTile; },
                [](D& d, float v) -> std::optional<std::string> {
                  // Unlike the sticker width, 0 is valid here; -1 and NaN are refused, 4096 is
                  // accepted.
                  if (!(v >= 0 && v <= 4096)) return "texels across one tile, from 0 (the image's own size) to 4096";
                  // CheckStrokeLog limits a recorded tile by kMaxTextureSide while this bound is a
                  // literal, so a change to either calls for a look at the other.
                  d.PatternTile = v;
                  return std::nullopt;
                })
      .Field("color_", &D::colour_)
      .Field("CustomSize_", &D::CustomSize_)
      .Field("RenderMesh", &D::RenderMesh)
      .Field("layerMask", &D::layerMask)
      .Field("Tollerance_", &D::Tollerance_)
      .Field("ImageCamera", &D::ImageCamera)
      .Field("PictureView", &D::PictureView)
      .Field("SaveCamera", &D::SaveCamera)
      .Field("TopBanner", &D::TopBanner)
      .Field("Effect", &D::Effect)
      .Field("UndoButton", &D::UndoButton)
      .Field("RedoButton", &D::RedoButton)
      .Field("TimelapseControls", &D::TimelapseControls)
      .Field("ReplaySeconds", &D::ReplaySeconds)
      .Field("TimelapseFrames", &D::TimelapseFrames)
      .Field("TimelapseWidth", &D::TimelapseWidth)
      .Field("ShareRawimage", &D::ShareRawimage)
      .Field("SharePanel", &D::SharePanel)
      .Field("FinishedTitle", &D::FinishedTitle)
      .Field("NotKeptNotice", &D::NotKeptNotice)
      .Field("PermessionPanel", &D::PermessionPanel)
      .Field("BrushSlider", &D::BrushSlider)
      .Field("BrushSizePanel", &D::BrushSizePanel)
      .Field("ToolsScrollView", &D::ToolsScrollView)
      .Field("toolsButton", &D::toolsButton)
      .Field("m_Colors", &D::m_Colors)
      .Field("FillParent", &D::FillParent)
      .Field("PenParent", &D::PenParent)
      .Field("BrushParent", &D::BrushParent)
      .Field("StickerParent", &D::StickerParent)
      .Field("PatternParent", &D::PatternParent)
      .Field("FillTemplate", &D::FillTemplate)
      .Field("PenTemplate", &D::PenTemplate)
      .Field("BrushTemplate", &D::BrushTemplate)
      .Field("StickerTemplate", &D::StickerTemplate)
      .Field("PatternTemplate", &D::PatternTemplate)
      .Method("Setup", &D::Setup)
      .Method("Play", &D::Play)
      .Method("Undo", &D::Undo)
      .Method("Redo", &D::Redo)
      .Method("Replay", &D::Replay)
      .Method("SaveTimelapse", &D::SaveTimelapse)
      .Method("Clear", &D::Clear)
      .Method("Valide", &D::Valide)
      .Method("SaveToGallery", &D::SaveToGallery)
      .Method("Share", &D::Share)
      .Method("Hide_PermessionPanel", &D::Hide_PermessionPanel)
      .Method("GlitterMode", &D::GlitterMode)
      .Method("ColorMode", &D::ColorMode)
      .Method("onsliderValueChange", &D::onsliderValueChange)
      .Method("Fill", &D::Fill)
      .Method("Brush", &D::Brush)
      .Method("StickerMode", &D::StickerMode)
      .Method("PatternMode", &D::PatternMode)
      .Method("SizeValue", &D::SizeValue)
      .Method("Hide_Show_Slider", &D::Hide_Show_Slider)
      .Method("MakeTools", &D::MakeTools);

  // The swatches of the palettes; the paint material they write to is set by
  // code when a palette is built.
  registry.Register<SelectColor>("SelectColor")
      .Field("image_", &SelectColor::image_)
      .Field("rectTransform", &SelectColor::rectTransform)
      .Field("Selected", &SelectColor::Selected);
  registry.Register<SelectPattern>("SelectPattern")
      .Field("PatternTex", &SelectPattern::PatternTex)
      .Field("Selected", &SelectPattern::Selected)
      .Field("rectTransform", &SelectPattern::rectTransform);
  registry.Register<SelectSticker>("SelectSticker")
      .Field("StickerTex", &SelectSticker::StickerTex)
      .Field("Selected", &SelectSticker::Selected)
      .Field("rectTransform", &SelectSticker::rectTransform);
}

}  // namespace tintora
