// The engine's component types for scene files: cameras, mesh renderers and
// colliders, audio players, and the UI toolkit (layout rectangles, canvases
// and scalers, images, raw images, labels, buttons, toggles and groups,
// sliders, scroll views with their masks, grid layouts, animators with their
// controllers, the event system), with the records and enumerations their
// fields use. Field names are the members' names; values kept behind
// setters are properties of the same name ("isOn", "value", "text", ...),
// except Image::type, which is "imageType" ("type" names the component).
//
//   {"type": "Image", "sprite": {"texture": "icons/home.png"}, "color": "#FFD6E0"}
//   {"type": "Button", "onClick": [{"target": "@Canvas/Panel:Animator", "call": "Animator.SetTrigger", "arg": "Pressed"}]}
//
// A sprite is {"texture": path, "rect": [x, y, width, height]} (pixels from
// the bottom-left; no rect: the whole texture). An animator's "controller"
// is the AnimatorController as JSON: "parameters", "clips" with keyed
// "tracks", "states", "defaultState" and "transitions".
#pragma once

namespace platform {

class ComponentRegistry;

// Registers every engine type into `registry` (once per registry).
void RegisterEngineTypes(ComponentRegistry& registry);

}  // namespace platform
