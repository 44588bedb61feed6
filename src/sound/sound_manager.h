// The app's one sound player: the short effects named by Sound, the looping
// background music, and a spoken praise on every third finished drawing, with
// the two settings "sound effects off" and "music off" kept in the
// preference store under "SoundStatut" and "MusicStat" ("True" = off; any
// other value = on) and shown on the settings panel's two switches.
//
// Other code plays effects only through SoundManager::instance->PlaySfx.
// Each effect is a short-lived root object of the active scene: "Sound" for a
// one-shot (a new one-shot replaces the previous one), "Voice" for a spoken
// cue (the tool names, "Share your art!", "Save your art!" and the praises:
// a new spoken cue replaces the previous one, a one-shot never does, so a
// click right after a tool choice does not cut off its name), "Sound2" for
// the finishing chime (at volume 0.3; several may overlap), each destroyed
// once its clip has played; and "BackgroundSound" for the music (volume 0.2,
// looping), kept until the music is switched off or its scene goes.
//
// The component keeps itself alive across scene changes; a second one, in a
// later scene, destroys its own object. It starts with effects and music off
// until Setup applies the stored settings.
//
// The preference store is an app service, not scene content: the app hands it
// over once with SetPreferences before any scene is built. Without one,
// settings read as not stored and are not kept.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "sound/switch_ref.h"

namespace platform {
class AudioClip;
class PreferenceStore;
class SceneObject;
}  // namespace platform

namespace tintora {

class SoundManager : public platform::Component {
 public:
  using Clip = const platform::AudioClip*;

  // Every effect of the app; the clip each plays is listed in ClipFor.
  enum class Sound : std::int32_t {
    Click = 0,
    Click2 = 1,
    Click3 = 2,
    Close = 3,
    MoreGame = 4,
    RateUs = 5,
    Intro = 6,
    OnFill = 7,
    OnBrush = 8,
    FinishDrawing = 9,  // the chime as an overlay; a praise every third time
    Slash = 10,
    ZoomInOut = 11,
    PhotoSaved = 12,
    FillMode = 13,
    BrushMode = 14,
    PatternMode = 15,
    GlitterMode = 16,
    StickersMode = 17,
    ColorMode = 18,
    ShareYourArt = 19,
    SaveYourArt = 20,
    TrashBin = 21,
  };

  // The tool-mode clips.
  struct ToolSound {
    Clip FillMode = nullptr;
    Clip BrushMode = nullptr;
    Clip PatternMode = nullptr;
    Clip StickersMode = nullptr;
    Clip ColorMode = nullptr;
    Clip GlitterMode = nullptr;
    Clip ShareYourArt = nullptr;
    Clip SaveYourArt = nullptr;
    Clip TrashBin = nullptr;
  };

  // The live instance; nullptr when there is none.
  static SoundManager* instance;

  // [SECTION] scene configuration
  SwitchRef SoundButton;  // on = effects muted
  SwitchRef MusicButton;  // on = music off
  bool Muet = false;       // effects muted: PlaySfx does nothing
  bool MusicMuet = false;  // music off
  // Effect clips and the music track; an empty slot plays nothing.
  Clip onClickSound = nullptr;
  Clip onClickSound2 = nullptr;
  Clip onClickSound3 = nullptr;
  Clip Close = nullptr;
  Clip RateUs = nullptr;
  Clip MoreGame = nullptr;
  Clip Intro = nullptr;
  Clip SlashSound = nullptr;
  Clip ZoomInOut = nullptr;
  Clip OnFill = nullptr;
  Clip OnBrush = nullptr;
  Clip PhotoSaved = nullptr;
  Clip BackgroundSound = nullptr;
  Clip OnFinishDrawring = nullptr;
  // Spoken praises; one is picked at random every third finished drawing.
  std::vector<Clip> VoiceOnFinishDrawing;
  ToolSound toolSound;

  // [SECTION] state
  // Finished drawings (played while effects are on) left until the next praise.
  std::int32_t RateBetweenSound = 3;
  // The running music object; absent once destroyed or gone with its scene.
  platform::Handle<platform::SceneObject> BgSound;

  // Plays one effect; values outside Click..TrashBin do nothing.
  void PlaySfx(Sound sound);
  // Plays one effect before Setup has applied the settings (the intro at
  // start, while the effects are still held silent), unless the stored
  // setting mutes the effects.
  void PlayBeforeSetup(Sound sound);
  // Applies the stored settings to the flags and the switches (see the .cpp).
  void Setup();
  // The sound switch's handler: true mutes the effects; stored as "True"/"False".
  void SoundOn(bool Statut);
  // The music switch's handler: true stops the music; stored as "True"/"False".
  void MusicON(bool Statut);
  // Starts the music unless it is off or already running.
  void CreatBackgroundSound();
  // Stops the music.
  void DestroyBgSound();

  // The clip `sound` plays (the chime for FinishDrawing); nullptr when out of range.
  Clip ClipFor(Sound sound) const;
  // Whether `sound` is speech, played by the voice player.
  static bool IsSpoken(Sound sound);

  // The store the settings live in (not owned; must outlive the manager).
  static void SetPreferences(platform::PreferenceStore* store);
  static platform::PreferenceStore* preferences();

  // Settings keys and the music player's volume, as stored and used.
  static constexpr const char* kOneShotName = "Sound";
  static constexpr const char* kVoiceName = "Voice";
  static constexpr const char* kSoundKey = "SoundStatut";
  static constexpr const char* kMusicKey = "MusicStat";
  static constexpr float kOverlayVolume = 0.3f;
  static constexpr float kMusicVolume = 0.2f;

 protected:
  void Created() override;
  void Started() override;
  void Destroyed() override;

 private:
  // One-shot player: replaces the previous "Sound".
  void CreatGameSound(Clip clip);
  // Voice player: replaces the previous "Voice", leaves the one-shot alone.
  void CreatVoice(Clip clip);
  // Stops the live player named `name` and starts `clip` on a new one.
  void PlayReplacing(const char* name, Clip clip);
  // Overlay player: a "Sound2" at volume 0.3.
  void CreatGameSound2(Clip clip);

  std::mt19937 random_{std::random_device{}()};
};

// Plays `sound` through the live sound manager; nothing when there is none
// (screens and tests that run without one).
inline void PlaySound(SoundManager::Sound sound) {
  if (SoundManager::instance) SoundManager::instance->PlaySfx(sound);
}

}  // namespace tintora
