/*
 * Tells the scene loader which engine types a scene file may name and how each of their values is
 * read, copied and called. Each builder chain ties a JSON key to a member, a getter and setter
 * pair, or a method that event bindings can call. Plain structs and enumerations are registered
 * apart from components, since the field codecs look them up by C++ type whenever a value of that
 * type is read. The registry passed in holds all the results, and no state is kept here.
 * Registration has to finish before the first scene is read, as a type left out shows up only as a
 * read error.
 */
#include "platform/scene/engine_types.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/input.h"
#include "platform/audio/audio_source.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh_collider.h"
#include "platform/gfx/mesh_renderer.h"
#include "platform/gfx/texture.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_switch.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/toggle_look.h"

namespace platform {
namespace {

// [SECTION] records and enumerations

void RegisterRecords(ComponentRegistry& r) {
  r.Record<Sprite>("Sprite").Field("texture", &Sprite::texture).Field("rect", &Sprite::rect);
  // A record is read key by key into the value already there, so a file may give just some of the
  // colours: {"pressedColor": "#CCCCCC"} changes that one and leaves the other three as they were.
  // A misspelt key is reported as an unknown field, and the remaining keys are still read.
  r.Record<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor);
  // Written as an object with named sides, unlike Rect, which is an array of four numbers.
  // {"left": 8, "top": 4} leaves right and bottom at their initial values.
  r.Record<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);

  // Names are compared exactly, case included, and the stored value comes from the pair, so
  // renumbering the C++ enumeration does not disturb scene files. Renaming a string here breaks
  // the files that use it.
  r.Enum<Key>("Key", {{"Escape", Key::Escape},
                      {"Undo", Key::Undo},
                      {"ZoomIn", Key::ZoomIn},
                      {"ZoomOut", Key::ZoomOut},
                      {"FullScreen", Key::FullScreen},
                      {"Redo", Key::Redo}});
  r.Enum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                {"Depth", CameraClearFlags::Depth},
                                                {"Nothing", CameraClearFlags::Nothing}});
  r.Enum<Canvas::RenderMode>("RenderMode", {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                            {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera}});
  r.Enum<CanvasScaler::ScaleMode>("ScaleMode", {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                                {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
  r.Enum<CanvasScaler::ScreenMatchMode>("ScreenMatchMode",
                                        {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                         {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                                         {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
  // The quoted type name serves for messages, while lookup goes by the C++ type. It therefore need
  // not match the nested C++ name, and "ImageType" tells more than "Type" would: a file asking for
  // "Tiled" gets "Tiled" is not a ImageType (one of Simple, Filled).
  r.Enum<Image::Type>("ImageType", {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
  r.Enum<Image::FillMethod>("FillMethod",
                            {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
  using TA = Text::Alignment;
  r.Enum<TA>("TextAlignment", {{"UpperLeft", TA::UpperLeft},
                               {"UpperCenter", TA::UpperCenter},
                               {"UpperRight", TA::UpperRight},
                               {"MiddleLeft", TA::MiddleLeft},
                               {"MiddleCenter", TA::MiddleCenter},
                               {"MiddleRight", TA::MiddleRight},
                               {"LowerLeft", TA::LowerLeft},
                               {"LowerCenter", TA::LowerCenter},
                               {"LowerRight", TA::LowerRight}});
  // A new enumerator stays unreadable from files until it gets a pair here, because nothing
  // derives the names from the C++ enumeration.
  r.Enum<Selectable::Transition>("Transition",
                                 {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
  using SD = Slider::Direction;
  r.Enum<SD>("SliderDirection", {{"LeftToRight", SD::LeftToRight},
                                 {"RightToLeft", SD::RightToLeft},
                                 {"BottomToTop", SD::BottomToTop},
                                 {"TopToBottom", SD::TopToBottom}});
  using MT = ScrollRect::MovementType;
  r.Enum<MT>("MovementType", {{"Unrestricted", MT::Unrestricted}, {"Elastic", MT::Elastic}, {"Clamped", MT::Clamped}});
  using G = GridLayoutGroup;
  r.Enum<G::Corner>("Corner", {{"UpperLeft", G::Corner::UpperLeft},
                               {"UpperRight", G::Corner::UpperRight},
                               {"LowerLeft", G::Corner::LowerLeft},
                               {"LowerRight", G::Corner::LowerRight}});
  r.Enum<G::Axis>("GridAxis", {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}});
  r.Enum<G::Constraint>("Constraint", {{"Flexible", G::Constraint::Flexible},
                                       {"FixedColumnCount", G::Constraint::FixedColumnCount},
                                       {"FixedRowCount", G::Constraint::FixedRowCount}});
  // Holds the same nine names as TextAlignment but is a separate C++ type, so it needs its own
  // entry: without it, reading a value of this type would fail as not registered.
  r.Enum<G::Alignment>("GridAlignment", {{"UpperLeft", G::Alignment::UpperLeft},
                                         {"UpperCenter", G::Alignment::UpperCenter},
                                         {"UpperRight", G::Alignment::UpperRight},
                                         {"MiddleLeft", G::Alignment::MiddleLeft},
                                         {"MiddleCenter", G::Alignment::MiddleCenter},
                                         {"MiddleRight", G::Alignment::MiddleRight},
                                         {"LowerLeft", G::Alignment::LowerLeft},
                                         {"LowerCenter", G::Alignment::LowerCenter},
                                         {"LowerRight", G::Alignment::LowerRight}});
}

// Registers the pieces an animator controller is built from. The controller record nests lists of
// other records, so reading one goes down from controller to clips, tracks and keys, and each
// level needs its own entry here. A missing level compiles but fails when a file uses it.
void RegisterAnimatorData(ComponentRegistry& r) {
  r.Enum<AnimatedProperty>("AnimatedProperty", {{"Scale", AnimatedProperty::Scale},
                                                {"Rotation", AnimatedProperty::Rotation},
                                                {"Color", AnimatedProperty::Color},
                                                {"AnchoredPosition", AnimatedProperty::AnchoredPosition}});
  r.Enum<AnimatorParameter::Type>("ParameterType", {{"Bool", AnimatorParameter::Type::Bool},
                                                    {"Trigger", AnimatorParameter::Type::Trigger}});
  r.Enum<Animator::UpdateMode>("UpdateMode",
                               {{"Normal", Animator::UpdateMode::Normal}, {"UnscaledTime", Animator::UpdateMode::UnscaledTime}});
  r.Record<AnimationKey>("AnimationKey").Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
  // List elements are created with their defaults and then filled from the keys present, so a
  // track that omits a key keeps that member's initial value. The codecs do not insist on any key
  // being there.
  r.Record<AnimationTrack>("AnimationTrack")
      .Field("path", &AnimationTrack::path)
      .Field("property", &AnimationTrack::property)
      .Field("keys", &AnimationTrack::keys);
  r.Record<AnimationClip>("AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("tracks", &AnimationClip::tracks)
      .Field("loop", &AnimationClip::loop);
  r.Record<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultValue", &AnimatorParameter::defaultValue);
  r.Record<AnimatorCondition>("AnimatorCondition")
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("value", &AnimatorCondition::value);
  r.Record<AnimatorTransition>("AnimatorTransition")
      .Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
  r.Record<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed);
  // The codecs check the shape of the JSON, not whether the parts agree with each other. That
  // second check is the Validate call made by the Animator's "controller" property.
  r.Record<AnimatorController>("AnimatorController")
      .Field("parameters", &AnimatorController::parameters)
      .Field("clips", &AnimatorController::clips)
      .Field("states", &AnimatorController::states)
      .Field("defaultState", &AnimatorController::defaultState)
      .Field("transitions", &AnimatorController::transitions);
}

// [SECTION] graphics and audio

void RegisterGfxAndAudio(ComponentRegistry& r) {
  r.Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("mainCamera", &Camera::mainCamera);
  // The quoted name is what a file writes as "type" and also the first half of a binding's "call",
  // so renaming it breaks both uses.
  r.Register<MeshRenderer>("MeshRenderer")
      .Field("material", &MeshRenderer::material)
      .Field("sortingOrder", &MeshRenderer::sortingOrder);
  r.Register<MeshCollider>("MeshCollider");
  // The clip is loaded in the background, so reading a scene does not wait for its sound to
  // decode. Volume goes through SetVolume instead of being written straight into a member. Play
  // and Stop become callable from bindings, as in "call": "AudioSource.Play".
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

// [SECTION] UI

// The fields every drawn element shares.
template <class G>
void GraphicFields(TypeBuilder<G>& b) {
  // Members of the base class are added to the builder of the derived type, so each drawn element
  // carries them under its own name. The function has to be called once for each such type, since
  // registering one element gives nothing to another.
  b.Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Property("material", &Graphic::sharedMaterial, &Graphic::SetMaterial);
}

// The fields every control shares.
template <class S>
void SelectableFields(TypeBuilder<S>& b) {
  // A reference that gives an object without a component picks the first component there that fits
  // the field's type. Name the component, as in "@Panel/Icon:Image", when an object holds several
  // that would fit.
  b.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("targetGraphic", &Selectable::targetGraphic);
}

void RegisterUi(ComponentRegistry& r) {
  r.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);

  // The key is "camera", although the getter behind it is worldCamera.
  r.Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("receivesEvents", &Canvas::receivesEvents)
      .Property("camera", &Canvas::worldCamera, &Canvas::SetCamera);
  r.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  // Has no settings of its own to read; the entry makes the name usable as a "type".
  r.Register<RectMask2D>("RectMask2D");

  // The builder is kept in a variable so that GraphicFields can add the shared fields to it before
  // the element's own follow.
  auto image = r.Register<Image>("Image");
  GraphicFields(image);
  // fillAmount is offered twice: as a property that gives the starting value, and as the method
  // Image.SetFillAmount, which an event can call while the scene runs.
  image.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("preserveAspect", &Image::preserveAspect)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Method("SetFillAmount", &Image::SetFillAmount);

  auto raw = r.Register<RawImage>("RawImage");
  GraphicFields(raw);
  raw.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);

  auto text = r.Register<Text>("Text");
  GraphicFields(text);
  // Both the file's value and a call from an event go through SetText, so the two take the same
  // path.
  text.Property("text", &Text::text, &Text::SetText)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Method("SetText", &Text::SetText);

  // Event fields come last: a copy sets the values first, so the setters
  // that report changes find no listener on the copy yet.
  auto button = r.Register<Button>("Button");
  SelectableFields(button);
  // Press is callable by name, so another control's event can press this button with "call":
  // "Button.Press".
  button.Field("onClick", &Button::onClick).Method("Press", &Button::Press);

  auto toggle = r.Register<Toggle>("Toggle");
  SelectableFields(toggle);
  // Values from the file are the starting state, not changes: no listener hears them.
  toggle.Field("graphic", &Toggle::graphic)
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
      .Property("group", &Toggle::group, &Toggle::SetGroup)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
  r.Register<ToggleLook>("ToggleLook").Field("whenOn", &ToggleLook::whenOn).Field("whenOff", &ToggleLook::whenOff);
  r.Register<ToggleGroup>("ToggleGroup")
      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);

  // Suppose the range starts at 0 to 1 and the file gives minValue 5 and maxValue 10. The keys
  // arrive as maxValue, then minValue, giving SetRange(0, 10) and then SetRange(5, 10). "value"
  // sorts after both, so it meets the finished range. It also sorts after "onValueChanged", when
  // the file's bindings are already in the list, which is why it uses the setter that does not
  // notify. Copies follow the order below instead, so keep value after the bounds and
  // wholeNumbers.
  auto slider = r.Register<Slider>("Slider");
  SelectableFields(slider);
  // The range is widened to take each bound in turn, so the file's key
  // order (alphabetical once parsed) never clamps the other bound.
  slider.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Property("minValue", &Slider::minValue, [](Slider& s, float v) { s.SetRange(v, s.maxValue()); })
      .Property("maxValue", &Slider::maxValue, [](Slider& s, float v) { s.SetRange(s.minValue(), v); })
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);

  // The two position setters let a button move the view with a constant, for example "call":
  // "ScrollRect.SetVerticalNormalizedPosition" with "arg": 0.5.
  r.Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Field("onBeginDrag", &ScrollRect::onBeginDrag)
      .Field("onEndDrag", &ScrollRect::onEndDrag)
      .Method("StopMovement", &ScrollRect::StopMovement)
      .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
      .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);

  // Each value is read on its own, and no codec compares one with another, so a constraintCount
  // given beside a Flexible constraint is stored without an error.
  r.Register<GridLayoutGroup>("GridLayoutGroup")
      .Field("padding", &GridLayoutGroup::padding)
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner)
      .Field("startAxis", &GridLayoutGroup::startAxis)
      .Field("childAlignment", &GridLayoutGroup::childAlignment)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);

  // The controller is a property, so the animator receives a whole AnimatorController through its
  // setter rather than having the parts written into it one at a time. Its value is read through
  // the records of RegisterAnimatorData.
  r.Register<Animator>("Animator")
      .Field("updateMode", &Animator::updateMode)
      .Field("speed", &Animator::speed)
      .Field("ambient", &Animator::ambient)
      .Property("controller", &Animator::controller,
                [](Animator& a, const AnimatorController& c) -> std::optional<std::string> {
                  // Validate returns a reason when the controller is unusable. Returning that text
                  // before SetController runs leaves the animator with the controller it had, and
                  // the prefix tells the reader of the message which part of the file is meant.
                  if (auto why = c.Validate()) return "the animator controller cannot be played: " + *why;
                  a.SetController(c);
                  // An empty result means the value was accepted.
                  return std::nullopt;
                })
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);

  // Offers only calls for event bindings and no values to read, so a file adds it by its type and
  // lets other controls drive it.
  r.Register<PanelSwitch>("PanelSwitch")
      .Method("Show", &PanelSwitch::Show)
      .Method("Hide", &PanelSwitch::Hide)
      .Method("SetShown", &PanelSwitch::SetShown);
  r.Register<EventSystem>("EventSystem").Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace

void RegisterEngineTypes(ComponentRegistry& registry) {
  // Records and enumerations go in ahead of the components whose fields use them. Another engine
  // type belongs in one of these four groups; a struct or enumeration used by a field needs its
  // own entry besides that of the component.
  RegisterRecords(registry);
  RegisterAnimatorData(registry);
  RegisterGfxAndAudio(registry);
  RegisterUi(registry);
}

}  // namespace platform
