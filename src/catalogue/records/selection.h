// The picture chosen last, the thumbnail that shows it, and the tap effect
// shown under a finger: what the painting engine needs of the main flow.
// GameManager is the one in the app (it derives from this class); the
// painting engine reaches it as Selection::current, so the painting library
// does not depend on the main flow above it.
#pragma once

#include <map>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/ui/raw_image.h"

namespace tintora {

class Selection : public platform::Component {
 public:
  // The live selection, set when the component is created.
  static inline Selection* current = nullptr;

  // The tap effect template, copied under the finger by ShowTapEffect.
  platform::SceneObject* EffectOnClick = nullptr;

  // The ID of the picture chosen last; 0 until the first choice.
  int SelectedImageID() const { return selectedImageID_; }
  // The picture view of the chosen thumbnail, or nullptr before any choice
  // and once that thumbnail is gone.
  platform::RawImage* SelectedImage() const { return selectedImage_.Get(); }
  // Set by the thumbnail taps.
  void Select(int id, platform::RawImage* thumbnail);
  // Shows the artwork of the picture just finished on the chosen thumbnail,
  // which holds on to it (the painting engine replaces its own at the next
  // finish). The main flow then makes a thumbnail-sized copy of its own and
  // lets go of this one (ReleaseFinishedArtwork).
  virtual void ShowFinishedArtwork(std::shared_ptr<const platform::TextureSource> artwork);

  // Copies EffectOnClick at the pointer's position, converted to the world by
  // the main camera with z = 0, and destroys the copy 2 s later. Returns the
  // copy (nullptr without a template).
  platform::SceneObject* ShowTapEffect();
  // The same at a screen position (pixels, bottom-left origin).
  platform::SceneObject* ShowTapEffectAt(platform::Vec2 screen);

 protected:
  void Created() override;
  void Destroyed() override;
  // Whether finished artwork is held for picture `id`, and letting go of it
  // (its thumbnail shows something else now).
  bool HoldsFinishedArtwork(int id) const { return finishedArtwork_.count(id) != 0; }
  void ReleaseFinishedArtwork(int id) { finishedArtwork_.erase(id); }

 private:
  int selectedImageID_ = 0;
  platform::Handle<platform::RawImage> selectedImage_;
  // Finished artwork by picture ID, as its thumbnail shows it, so that a
  // thumbnail never shows a texture that a later finish released.
  std::map<int, std::shared_ptr<const platform::TextureSource>> finishedArtwork_;
};

// Shows the tap effect of the live selection; nothing without one.
inline void ShowTapEffect() {
  if (Selection::current) Selection::current->ShowTapEffect();
}

}  // namespace tintora
