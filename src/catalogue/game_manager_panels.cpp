// GameManager: the small panels and the settings drawer.
#include "catalogue/game_manager.h"
#include "catalogue/grown_up_gate.h"
#include "catalogue/records/image_manager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/services/url_opener.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_tweens.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_raycast.h"
#include "sound/sound_manager.h"

namespace tintora {

using Sound = SoundManager::Sound;

void GameManager::Show_RateUsPanel() {
  PlaySound(Sound::RateUs);
  if (RateUsPanel) RateUsPanel->SetActive(true);
}

// The rate panel closes inside the gated action, so a wrong answer or a closed gate leaves it
// open. The action holds the panel through a Handle and looks it up again when it runs, since the
// answer can come long after the tap and the panel may be gone by then.
void GameManager::RateUS() {
  // The app's page in this system's software centre, else the web page.
  std::vector<std::string> addresses = {platform::StorePageAddress(PackageName)};
  if (!ProjectPage.empty()) addresses.push_back(ProjectPage);
  const platform::Handle<platform::SceneObject> panel(RateUsPanel);
  AskGrownUp(Gate, [addresses = std::move(addresses), panel] {
    platform::OpenLink(addresses);
    if (platform::SceneObject* p = panel.Get()) p->SetActive(false);
  });
}

void GameManager::Show_MoreGamesPanel() {
  PlaySound(Sound::MoreGame);
  if (MoreGamePanel) MoreGamePanel->SetActive(true);
}

void GameManager::Show_VideoAdPanel() {
  if (VideoAdsPanel) VideoAdsPanel->SetActive(true);
}

void GameManager::Show_GDPR() {
  // The choice in force is written while the question is still hidden; only
  // SetPersonalizeAds changes it, and that writes it again.
  ShowAdvertChoice();
  const platform::Handle<platform::SceneObject> panel(GDPRPanel);
  AskGrownUp(Gate, [panel] {
    if (platform::SceneObject* p = panel.Get()) p->SetActive(true);
  });
}

void GameManager::Show_PrivacyPanel() {
  const platform::Handle<platform::SceneObject> panel(PrivacyPanel);
  AskGrownUp(Gate, [panel] {
    if (platform::SceneObject* p = panel.Get()) p->SetActive(true);
  });
}

void GameManager::OpenPromotion() {
  const ImageManager* images = ImageManager::instance;
  // The position was picked earlier, in Play, and is empty when no app was promoted. It is checked
  // against the list again here before it is used as an index.
  if (!promoted_ || !images || *promoted_ >= static_cast<int>(images->moreGame.size())) return;
  // Copied out of the list, so that the waiting action needs neither the list nor this object when
  // the answer comes.
  std::string address = images->moreGame[static_cast<std::size_t>(*promoted_)].GameURL;
  AskGrownUp(Gate, [address = std::move(address)] { platform::OpenLink(address); });
}

void GameManager::SetPersonalizeAds(bool Set) {
  // The stored number is the reverse of the flag: true writes 0, false writes 1. The write comes
  // before ShowAdvertChoice, which reads the store again and would otherwise show the old choice.
  if (auto* store = platform::Service<platform::PreferenceStore>::Get()) store->SetInt(kPersonalizeAdsKey, Set ? 0 : 1);
  ShowAdvertChoice();
  if (GDPRPanel) GDPRPanel->SetActive(false);
}

void GameManager::ShowAdvertChoice() {
  if (!GDPRChoice) return;
  // Anything but a stored 0 asks for adverts not picked for the user, as
  // the advert manager reads it.
  auto* store = platform::Service<platform::PreferenceStore>::Get();
  const std::optional<std::int32_t> value = store ? store->FindInt(kPersonalizeAdsKey) : std::nullopt;
  // An empty optional never equals 0, so a missing store or a key never written shows the same
  // text as a stored 1.
  GDPRChoice->SetText(value == 0 ? kAdsPickedText : kAdsNotPickedText);
}

void GameManager::SlideSettings(float x) {
  platform::RectTransform* rect = SettingsPanel ? SettingsPanel->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  // A new slide replaces one still running, so the two never pull apart.
  settingsSlide_.Kill();
  settingsSlide_ = platform::TweenAnchorPosX(*rect, x, kSettingsSlideSeconds).SetEase(platform::Ease::Flash);
}

// Puts off the automatic close while the drawer is in use. It acts only when a close is already
// pending, so it never starts a countdown for a closed drawer.
void GameManager::KeepDrawerOpenWhileTouched() {
  if (!SettingsPanel || !IsInvoking("Delay_Setting_Panel")) return;
  const platform::Input& input = platform::Engine::Current().input();
  if (!input.GetMouseButtonDown(0)) return;
  // The touch must land on the drawer itself, not on a panel shown over it.
  const std::vector<platform::RaycastResult> hits = platform::RaycastAll(input.mousePosition());
  if (hits.empty()) return;
  // Walks up from the frontmost hit, so a touch on a button inside the drawer counts as one on the
  // drawer. If the walk runs out of parents, the touch landed elsewhere and the countdown goes on.
  const platform::SceneObject* hit = hits.front().object;
  while (hit && hit != SettingsPanel) hit = hit->parent();
  if (!hit) return;
  // The old countdown goes first; left pending, it would still close the drawer at its earlier
  // time.
  CancelInvoke("Delay_Setting_Panel");
  Invoke("Delay_Setting_Panel", kSettingsAutoCloseSeconds, [this] { Delay_Setting_Panel(); });
}

// Cancelling comes first in both directions: closing by hand leaves no timer behind, and opening
// again starts a full countdown.
void GameManager::Show_Setting_Panel(bool State) {
  CancelInvoke("Delay_Setting_Panel");
  PlaySound(Sound::Slash);
  if (State) {
    SlideSettings(SettingsOpenX);
    Invoke("Delay_Setting_Panel", kSettingsAutoCloseSeconds, [this] { Delay_Setting_Panel(); });
  } else {
    SlideSettings(SettingsClosedX);
  }
}

platform::Toggle* GameManager::DrawerToggle() const {
  if (SettingsToggle) return SettingsToggle;
  return SettingsPanel ? SettingsPanel->GetComponentInChildren<platform::Toggle>() : nullptr;
}

// Turns the toggle off along with the slide, because CloseSettingsDrawer takes the toggle as the
// sign that the drawer is open.
void GameManager::Delay_Setting_Panel() {
  SlideSettings(SettingsClosedX);
  if (platform::Toggle* toggle = DrawerToggle()) toggle->SetIsOn(false);
}

void GameManager::CloseSettingsDrawer() {
  platform::Toggle* toggle = DrawerToggle();
  if (!toggle || !toggle->isOn()) return;
  CancelInvoke("Delay_Setting_Panel");
  Delay_Setting_Panel();
}

}  // namespace tintora
