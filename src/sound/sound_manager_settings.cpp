// SoundManager: the two settings, their switches and the store.
#include <optional>
#include <string>

#include "platform/store/preference_store.h"
#include "sound/sound_manager.h"

namespace tintora {
namespace {

void Store(const char* key, const char* value) {
  if (platform::PreferenceStore* store = SoundManager::preferences()) store->SetString(key, value);
}

// The stored value, if any. Only the exact "True" means off.
std::optional<bool> StoredOff(const char* key) {
  platform::PreferenceStore* store = SoundManager::preferences();
  if (!store) return std::nullopt;
  std::optional<std::string> value = store->FindString(key);
  if (!value) return std::nullopt;
  return *value == "True";
}

}  // namespace

void SoundManager::PlayBeforeSetup(Sound sound) {
  if (StoredOff(kSoundKey).value_or(false)) return;
  const bool held = Muet;
  Muet = false;
  PlaySfx(sound);
  Muet = held;
}

void SoundManager::SoundOn(bool Statut) {
  Store(kSoundKey, Statut ? "True" : "False");
  Muet = Statut;
}

void SoundManager::MusicON(bool Statut) {
  Store(kMusicKey, Statut ? "True" : "False");
  MusicMuet = Statut;
  if (Statut) DestroyBgSound();
  else CreatBackgroundSound();
}

// Setting a switch tells its handler (SoundOn, MusicON) when its state
// changes, as a tap does; with switches that start on, turning one off here
// is what unmutes the effects or starts the music. The flags are also set
// directly, so the result is the same when a switch starts off, is missing,
// or does not report back.
void SoundManager::Setup() {
  if (std::optional<bool> muted = StoredOff(kSoundKey)) {
    if (SoundButton) SoundButton.setIsOn(*muted);
    Muet = *muted;
  } else {
    if (SoundButton) SoundButton.setIsOn(false);
    Store(kSoundKey, "False");
    Muet = false;
  }

  if (std::optional<bool> off = StoredOff(kMusicKey)) {
    if (MusicButton) MusicButton.setIsOn(*off);
    MusicMuet = *off;
  } else {
    if (MusicButton) MusicButton.setIsOn(false);
    Store(kMusicKey, "false");  // lower case on the first run; read as on like "False"
    MusicMuet = false;
  }
  if (MusicMuet) DestroyBgSound();
  else CreatBackgroundSound();
}

}  // namespace tintora
