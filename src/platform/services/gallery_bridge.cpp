/*
 * Passes toasts to the scene's view, or to the log when there is none, and gives the scripted
 * gallery its replayed answers and call records.
 */
#include "platform/services/gallery_bridge.h"

#include "platform/core/log.h"
#include "platform/services/toast_view.h"

namespace platform {

void ShowToast(const std::string& text, std::int32_t duration) {
  log::Info("toast " + text);
  // A duration other than kLong counts as short.
  if (ToastView* view = ToastView::current())
    view->Show(text, duration == GalleryBridge::kLong ? ToastView::kLongSeconds : ToastView::kShortSeconds);
  else
    log::Warn("gallery.no_toast_view", "no toast view in this scene: \"" + text + "\" not shown");
}

std::int32_t ScriptedGallery::AddImageToGallery(const std::string& path) {
  added.push_back(path);
  // With answers {0, 2} and answer left at kAdded, calls return 0, 2, then 1 from there on.
  if (answers.empty()) return answer;
  const std::int32_t a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedGallery::CallToast(const std::string& text, std::int32_t) {
  toasts.push_back(text);
  log::Info("toast " + text);
}

}  // namespace platform
