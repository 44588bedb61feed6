// Turns a horizontal scroll view into a pager. Each child of the scroll
// view's content is one page as wide as the viewport; the content always
// comes to rest on a page. A short quick swipe turns exactly one page, a
// slower drag snaps to the page nearest to where it was let go, and the two
// buttons step one page back or forward. The component sits on the content
// object; the scroll view's begin-drag and end-drag notifications are wired
// in the scene to Scrolling(true) and Scrolling(false).
//
// The pages are laid out the first time the content is shown with at least
// one child, and then for good: later shows keep the current page, and
// children added later are neither placed nor counted. Page animations and
// swipe timing run on unscaled time, as the scroll view does.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace platform {
class RectTransform;
class SceneObject;
class ScrollRect;
}  // namespace platform

namespace tintora {

class SnapScrolling : public platform::Component {
 public:
  // Seconds a page animation takes (it overshoots a little and settles).
  static constexpr float kPageSeconds = 0.4f;

  // [SECTION] scene configuration
  // The scroll view: its viewport's width is the page width, and its
  // inertia is switched here.
  platform::ScrollRect* scrollRect = nullptr;
  // Objects carrying an AnimatedButton: one page back, one page forward.
  platform::SceneObject* PrevButton = nullptr;
  platform::SceneObject* NextButton = nullptr;
  // A fast swipe lasts less than this many seconds...
  float fastSwipeThresholdTime = 0.3f;
  // ...and moves the content more than this many canvas units.
  int fastSwipeThresholdDistance = 100;

  // [SECTION] state
  // The content's anchored position that shows page i.
  std::vector<platform::Vec2> pansPos;
  // Pages counted at the layout.
  int PageCount = 0;
  // The content being paged (this object's layout rectangle).
  platform::RectTransform* contentRect = nullptr;
  // The page nearest to the content's position, kept up to date each frame.
  int selectedPanID = 0;
  // The content's position and the unscaled time when the current drag began.
  platform::Vec2 startPosition_;
  double timeStamp_ = 0;

  bool Loaded() const { return loaded_; }

  // [SECTION] operations
  // Wired to the scroll view's drag notifications: true when a drag begins,
  // false when it ends.
  void Scrolling(bool scroll);
  // The end-of-drag decision: one page on for a fast swipe, else the nearest page.
  void OnEndDrag();
  // One page forward or back from the nearest page, within the pages.
  void NextPage();
  void PrevPage();

 protected:
  void Enabled() override;
  void Started() override;
  void Update() override;

 private:
  // Animates the content to page `ID` and plays the slide sound.
  void LerpTo(int ID);
  // The page nearest to anchored x `x`; on a tie the lower page.
  int NearestPage(float x) const;

  bool isScrolling = false;  // a drag began and its start is not yet recorded
  int CurrentID = 0;         // the nearest page when the current drag began
  bool loaded_ = false;
  platform::Tween pageMove_;
};

}  // namespace tintora
