/*
 * Shows one toast at a time, timed by the real clock. Show stores the end time, places the card
 * and makes it opaque; Update then fades it and hides it when that time comes.
 */
#include "platform/services/toast_view.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

void ToastView::Created() { current_ = this; }

void ToastView::Destroyed() {
  // Another view may have become current since, and must stay so.
  if (current_ == this) current_ = nullptr;
}

void ToastView::Show(const std::string& text, float seconds) {
  text_ = text;
  if (Message) Message->SetText(text);
  // A shorter time is raised to the fade's length, so the message starts opaque.
  until_ = Engine::Current().clock().realtimeSinceStartup() + std::max(seconds, kFadeSeconds);
  PlaceAboveBottomStrip();
  if (Toast) Toast->SetActive(true);
  SetAlpha(1);
}

void ToastView::PlaceAboveBottomStrip() {
  RectTransform* rect = Toast ? Toast->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // Remembered once, so that repeated messages are raised from the scene's place and do not climb
  // higher each time.
  if (!sceneY_) sceneY_ = rect->anchoredPosition.y;
  const Canvas* canvas = rect->canvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.f;
  rect->anchoredPosition.y = *sceneY_ + bottomClearPixels_ / (scale > 0 ? scale : 1.f);
}

bool ToastView::showing() const { return Toast && Toast->activeSelf(); }

void ToastView::Update() {
  if (!showing()) return;
  const double left = until_ - Engine::Current().clock().realtimeSinceStartup();
  if (left <= 0) {
    Toast->SetActive(false);
    return;
  }
  // With 0.15 seconds left, alpha is 0.5.
  SetAlpha(static_cast<float>(std::min(1.0, left / kFadeSeconds)));
  // Still until the fade begins, then fading frame by frame.
  Engine::Current().RequestFrameIn(left - kFadeSeconds);
}

void ToastView::SetAlpha(float alpha) {
  if (!Toast) return;
  for (Graphic* g : Toast->GetComponentsInChildren<Graphic>(true)) g->SetFadeAlpha(alpha);
}

}  // namespace platform
