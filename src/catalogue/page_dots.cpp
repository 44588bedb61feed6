/*
 * Makes the dots on the first update after the pager has loaded, then restyles them all on every
 * update from the pager's selected page, so no change event is needed.
 */
#include "catalogue/page_dots.h"

#include "catalogue/snap_scrolling.h"
#include "platform/core/scene_object.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/image.h"

namespace tintora {

void PageDots::Update() {
  if (!pager || !dotTemplate || !pager->Loaded()) return;
  // The pager counts its pages once, so the dots are made once.
  if (dots_.empty()) {
    for (int i = 0; i < pager->PageCount; ++i)
      if (platform::SceneObject* dot = platform::Instantiate(*dotTemplate, &object())) {
        dot->SetName("Dot" + std::to_string(i));
        dots_.emplace_back(dot->GetComponent<platform::Image>());
      }
  }
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    platform::Image* dot = dots_[i].Get();
    // The handle is empty when the template carries no Image or the dot has been destroyed.
    if (!dot) continue;
    const bool on = static_cast<int>(i) == pager->selectedPanID;
    dot->color = on ? current : other;
    const float s = on ? currentScale : 1.f;
    dot->object().transform.localScale = {s, s, 1};
  }
}

}  // namespace tintora
