// The desktop's short on-screen message (a toast): a rounded card with a
// line of text, shown over everything for a couple of seconds of real time
// and faded out at the end. The scene lays it out on an overlay canvas
// (the card object and its text); the desktop gallery's CallToast shows it.
// A new message replaces the one on show. A strip along the bottom of the
// screen that something else fills (an advert banner) is kept clear: the
// card is raised by its height over the place the scene gives it.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"

namespace platform {

class SceneObject;
class Text;

class ToastView : public Component {
 public:
  // Seconds a short and a long message stay, and the fade at their end.
  static constexpr float kShortSeconds = 2.0f;
  static constexpr float kLongSeconds = 3.5f;
  static constexpr float kFadeSeconds = 0.3f;

  SceneObject* Toast = nullptr;  // the card, hidden while no message shows
  Text* Message = nullptr;

  // The live view, or nullptr (a scene without one).
  static ToastView* current() { return current_; }

  // The height, in screen pixels, of the strip along the bottom that toasts
  // keep clear of (0: none). Applies from the next message on.
  static void KeepClearOfBottom(float pixels) { bottomClearPixels_ = pixels > 0 ? pixels : 0; }
  static float bottomClearPixels() { return bottomClearPixels_; }

  // Shows `text` for `seconds` of real time.
  void Show(const std::string& text, float seconds);
  bool showing() const;
  const std::string& text() const { return text_; }

 protected:
  void Created() override;
  void Destroyed() override;
  void Update() override;

 private:
  void SetAlpha(float alpha);
  // Raises the card over the strip at the bottom.
  void PlaceAboveBottomStrip();

  static inline ToastView* current_ = nullptr;
  static inline float bottomClearPixels_ = 0;
  std::optional<float> sceneY_;  // the card's own height above the bottom
  std::string text_;
  double until_ = 0;  // real time at which the message is gone
};

}  // namespace platform
