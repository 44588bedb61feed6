#include "catalogue/snap_scrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "painting/animated_button.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/tween/ease.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_tweens.h"
#include "platform/ui/scroll_rect.h"
#include "sound/sound_manager.h"

namespace tintora {

namespace {

double UnscaledNow() { return platform::Engine::Current().clock().unscaledTime(); }

// Adds `step` to the click actions of the AnimatedButton on `button`; the
// action does nothing once the pager is gone.
void OnClick(platform::SceneObject* button, platform::Handle<SnapScrolling> pager, void (SnapScrolling::*step)()) {
  AnimatedButton* b = button ? button->GetComponent<AnimatedButton>() : nullptr;
  if (!b) return;
  b->onClick().AddListener([pager, step] {
    if (SnapScrolling* p = pager.Get()) (p->*step)();
  });
}

}  // namespace

void SnapScrolling::Started() {
  const platform::Handle<SnapScrolling> self(*this);
  OnClick(PrevButton, self, &SnapScrolling::PrevPage);
  OnClick(NextButton, self, &SnapScrolling::NextPage);
}

void SnapScrolling::Enabled() {
  contentRect = object().GetComponent<platform::RectTransform>();
  if (loaded_ || !contentRect) return;
  const std::size_t n = object().childCount();
  // With nothing to page through there is nothing to lay out yet; a later
  // show lays out what is there then.
  if (n == 0) return;
  const platform::RectTransform* view = scrollRect ? scrollRect->viewRect() : nullptr;
  if (!view) return;
  const float W = view->rect().width;
  pansPos.assign(n, {});
  PageCount = static_cast<int>(n);
  contentRect->sizeDelta = {W * static_cast<float>(n), 0};
  for (std::size_t i = 0; i < n; ++i) {
    const float Wc = contentRect->rect().width;
    const float x = W * static_cast<float>(i);
    if (auto* page = object().child(i)->GetComponent<platform::RectTransform>())
      page->anchoredPosition = {x - Wc * 0.5f + W * 0.5f, 0};
    pansPos[i] = {-x, 0};
  }
  LerpTo(0);
  loaded_ = true;
}

int SnapScrolling::NearestPage(float x) const {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int i = 0; i < PageCount; ++i) {
    const float d = std::fabs(x - pansPos[static_cast<std::size_t>(i)].x);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void SnapScrolling::Update() {
  if (!loaded_ || !contentRect) return;
  if (isScrolling) {
    startPosition_ = contentRect->anchoredPosition;
    CurrentID = selectedPanID;
    isScrolling = false;
  }
  const float x = contentRect->anchoredPosition.x;
  // At or beyond either end the content must not glide on past it.
  if (scrollRect && (x >= pansPos.front().x || x <= pansPos.back().x)) scrollRect->inertia = false;
  selectedPanID = NearestPage(x);
}

void SnapScrolling::Scrolling(bool scroll) {
  isScrolling = scroll;
  if (scroll) {
    timeStamp_ = UnscaledNow();
    // The finger takes the content over from a page animation still running.
    pageMove_.Kill();
    if (scrollRect) scrollRect->inertia = false;
  } else {
    OnEndDrag();
    if (scrollRect) scrollRect->inertia = true;
  }
}

void SnapScrolling::OnEndDrag() {
  if (!loaded_ || !contentRect) return;
  const float x = contentRect->anchoredPosition.x;
  // The last move of the drag may come after this frame's nearest-page step.
  selectedPanID = NearestPage(x);
  const float d = startPosition_.x - x;
  const double t = UnscaledNow() - timeStamp_;
  const float screenWidth = static_cast<float>(platform::Canvas::ScreenSize().x);
  const bool fast = t < fastSwipeThresholdTime && std::fabs(d) > static_cast<float>(fastSwipeThresholdDistance) &&
                    std::fabs(d) < screenWidth && selectedPanID == CurrentID;
  if (!fast)
    LerpTo(selectedPanID);
  else if (d > 0)
    NextPage();
  else
    PrevPage();
}

void SnapScrolling::NextPage() {
  if (PageCount > 0) LerpTo(std::clamp(selectedPanID + 1, 0, PageCount - 1));
}

void SnapScrolling::PrevPage() {
  if (PageCount > 0) LerpTo(std::clamp(selectedPanID - 1, 0, PageCount - 1));
}

void SnapScrolling::LerpTo(int ID) {
  if (!contentRect || ID < 0 || ID >= PageCount) return;
  pageMove_.Kill();
  pageMove_ = platform::TweenAnchorPosX(*contentRect, pansPos[static_cast<std::size_t>(ID)].x, kPageSeconds)
                  .SetEase(platform::Ease::OutBack)
                  .SetUnscaled();
  PlaySound(SoundManager::Sound::Slash);
}

}  // namespace tintora
