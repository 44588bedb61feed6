/*
 * Fills a thumbnail, updates it on unlock and turns a tap into one of three actions. ChargeImage
 * sets the flags and badges, OnPointerClick chooses by those flags, and Unlock clears them so the
 * next tap opens the picture.
 */
#include "catalogue/set_image.h"

#include "catalogue/game_manager.h"
#include "catalogue/grown_up_gate.h"
#include "platform/core/scene_object.h"
#include "platform/services/url_opener.h"
#include "platform/tween/tweens.h"
#include "platform/ui/animator.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/raw_image.h"
#include "sound/sound_manager.h"

namespace tintora {

using Sound = SoundManager::Sound;

// Both badges are hidden first, so an item filled again does not keep a badge from its previous
// entry.
void SetImage::ChargeImage(const platform::TextureSource* _sprite, bool isAd, bool isLocked,
                           const std::string& URlGame) {
  if (image) image->texture = _sprite;
  if (AdIcon) AdIcon->SetActive(false);
  if (LockedIcon) LockedIcon->SetActive(false);
  Locked = isLocked;
  Ad = isAd;
  if (isAd) {
    if (AdIcon) AdIcon->SetActive(true);
    URL = URlGame;
  }
  if (isLocked && LockedIcon) LockedIcon->SetActive(true);
}

void SetImage::ShowDraft(bool inProgress) {
  if (DraftIcon) DraftIcon->SetActive(inProgress);
}

void SetImage::Unlock() {
  if (AdIcon) AdIcon->SetActive(false);
  if (LockedIcon) LockedIcon->SetActive(false);
  Locked = false;
  Ad = false;
  platform::SceneObject& item = object();
  platform::Handle<platform::SceneObject> handle(item);
  // The shake starts after 0.2 s and lasts 0.3 s, so it completes about 0.5 s after the call. The
  // handle covers an item destroyed in that time.
  platform::ShakeScale(item, {.duration = kUnlockShakeSeconds,
                              .strength = kUnlockShakeStrength,
                              .vibrato = kUnlockShakeVibrato,
                              .randomness = kUnlockShakeRandomness,
                              .fadeOut = true,
                              .planar = true})
      .SetDelay(kUnlockShakeDelay)
      .OnComplete([handle] {
        if (platform::SceneObject* o = handle.Get()) o->transform.localScale = {1, 1, 1};
      });
}

// Locked is tested before Ad, so an entry with both flags offers the video and not its link.
// Select runs before the panel or Play, because the unlock finds its item through the selected
// picture view.
void SetImage::OnPointerClick(platform::PointerEventData& data) {
  if (data.button != platform::PointerEventData::InputButton::Left) return;
  GameManager* game = GameManager::instance;
  if (game) game->ShowTapEffect();
  if (auto* animator = object().GetComponent<platform::Animator>()) animator->SetTrigger("Pressed");
  if (Locked) {
    PlaySound(Sound::Click);
    if (game) {
      game->Select(ID, image);
      game->Show_VideoAdPanel();
    }
  } else if (!Ad) {
    PlaySound(Sound::Click3);
    if (game) {
      game->Select(ID, image);
      game->Play();
    }
  } else {
    PlaySound(Sound::Click);
    // The address is copied into the callback, so it does not depend on this item when the link
    // opens.
    AskGrownUp(game ? game->Gate : nullptr, [address = URL] { platform::OpenLink(address); });
  }
}

}  // namespace tintora
