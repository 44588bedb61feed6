// One thumbnail of the catalogue grid: shows a picture's saved artwork or
// line art, a lock badge while the picture is locked and a link badge when
// the entry is a link to another app. A tap opens the picture, offers the
// video that unlocks a locked one, or opens a link's address once a
// grown-up has answered the gate (GameManager::Gate).
//
// The item carries an Animator with the trigger "Pressed" on its root, and
// its picture view `image` sits two levels below the root (a grandchild):
// the unlock finds the item from the selected picture view that way.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace platform {
class RawImage;
class SceneObject;
class TextureSource;
}  // namespace platform

namespace tintora {

class SetImage : public platform::Component, public platform::IPointerClickHandler {
 public:
  // Seconds before the unlock shake, its length, strength, vibrato and randomness.
  static constexpr float kUnlockShakeDelay = 0.2f;
  static constexpr float kUnlockShakeSeconds = 0.3f;
  static constexpr float kUnlockShakeStrength = 0.4f;
  static constexpr int kUnlockShakeVibrato = 10;
  static constexpr float kUnlockShakeRandomness = 90;

  int ID = 0;
  platform::RawImage* image = nullptr;        // the picture view
  bool Locked = false;
  platform::SceneObject* LockedIcon = nullptr;  // the lock badge
  bool Ad = false;
  platform::SceneObject* AdIcon = nullptr;      // the link badge
  std::string URL;
  // The "in progress" mark: the picture has a draft newer than its artwork.
  platform::SceneObject* DraftIcon = nullptr;

  // Fills the item: the texture, the link flag and address, the lock flag,
  // and the badges they call for (both may show).
  void ChargeImage(const platform::TextureSource* _sprite, bool isAd, bool isLocked, const std::string& URlGame);
  // Clears both flags and badges and shakes the item after 0.2 s; the item
  // ends at scale exactly 1.
  void Unlock();
  // Shows or hides the "in progress" mark.
  void ShowDraft(bool inProgress);

  void OnPointerClick(platform::PointerEventData& data) override;
};

}  // namespace tintora
