#include "sound/sound_manager.h"

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace tintora {

using platform::AudioSource;
using platform::SceneObject;

SoundManager* SoundManager::instance = nullptr;

namespace {

platform::PreferenceStore* g_preferences = nullptr;

// The live player named `name` (a one-shot "Sound" or a spoken "Voice"): a
// root of the active scene. Only the players are looked for, never an
// object of the layout that happens to share the name.
SceneObject* FindPlayer(std::string_view name) {
  platform::Scene& scene = platform::Engine::Current().scenes().active();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    SceneObject* o = scene.root(i);
    if (o->name() == name && o->activeInHierarchy() && !o->destroying() && o->GetComponent<AudioSource>())
      return o;
  }
  return nullptr;
}

// A new root of the active scene with a player for `clip`.
AudioSource& MakePlayer(const char* name, const platform::AudioClip& clip) {
  SceneObject& o = platform::Engine::Current().scenes().active().CreateObject(name);
  auto& source = o.AddComponent<AudioSource>();
  source.clip = &clip;
  return source;
}

// Stops at once (not at the end of the frame) and destroys.
void StopAndDestroy(SceneObject& o) {
  if (auto* source = o.GetComponent<AudioSource>()) source->Stop();
  platform::Destroy(o);
}

}  // namespace

void SoundManager::SetPreferences(platform::PreferenceStore* store) { g_preferences = store; }
platform::PreferenceStore* SoundManager::preferences() { return g_preferences; }

// [SECTION] lifecycle

void SoundManager::Created() {
  if (instance && instance != this) {
    platform::Destroy(object());
    return;
  }
  instance = this;
  // The move to the surviving scene waits for the end of the frame: this may
  // run while the scene is still bringing its roots to life one by one, and
  // taking a root out from under that walk would skip the next one.
  platform::Engine& engine = platform::Engine::Current();
  auto hook = std::make_shared<platform::Engine::HookId>(0);
  platform::Handle<SoundManager> self(this);
  *hook = engine.AddHook(platform::FramePhase::EndOfFrame, [self, hook] {
    platform::Engine& e = platform::Engine::Current();
    if (SoundManager* m = self.Get(); m && !m->object().destroying()) e.scenes().DontDestroyOnLoad(m->object());
    e.RemoveHook(*hook);
  });
}

void SoundManager::Started() {
  // Silent until Setup applies the stored settings.
  Muet = true;
  MusicMuet = true;
}

void SoundManager::Destroyed() {
  if (instance == this) instance = nullptr;
}

// [SECTION] effects

SoundManager::Clip SoundManager::ClipFor(Sound sound) const {
  switch (sound) {
    case Sound::Click: return onClickSound;
    case Sound::Click2: return onClickSound2;
    case Sound::Click3: return onClickSound3;
    case Sound::Close: return Close;
    case Sound::MoreGame: return MoreGame;
    case Sound::RateUs: return RateUs;
    case Sound::Intro: return Intro;
    case Sound::OnFill: return OnFill;
    case Sound::OnBrush: return OnBrush;
    case Sound::FinishDrawing: return OnFinishDrawring;
    case Sound::Slash: return SlashSound;
    case Sound::ZoomInOut: return ZoomInOut;
    case Sound::PhotoSaved: return PhotoSaved;
    case Sound::FillMode: return toolSound.FillMode;
    case Sound::BrushMode: return toolSound.BrushMode;
    case Sound::PatternMode: return toolSound.PatternMode;
    case Sound::GlitterMode: return toolSound.GlitterMode;
    case Sound::StickersMode: return toolSound.StickersMode;
    case Sound::ColorMode: return toolSound.ColorMode;
    case Sound::ShareYourArt: return toolSound.ShareYourArt;
    case Sound::SaveYourArt: return toolSound.SaveYourArt;
    case Sound::TrashBin: return toolSound.TrashBin;
  }
  return nullptr;
}

void SoundManager::PlaySfx(Sound sound) {
  if (Muet) return;  // muted calls do not move the praise countdown either
  const auto value = static_cast<std::int32_t>(sound);
  if (value < 0 || value > static_cast<std::int32_t>(Sound::TrashBin)) return;
  if (sound != Sound::FinishDrawing) {
    if (IsSpoken(sound)) CreatVoice(ClipFor(sound));
    else CreatGameSound(ClipFor(sound));
    return;
  }
  CreatGameSound2(OnFinishDrawring);
  if (--RateBetweenSound > 0) return;
  RateBetweenSound = 3;
  if (VoiceOnFinishDrawing.empty()) return;
  std::uniform_int_distribution<std::size_t> pick(0, VoiceOnFinishDrawing.size() - 1);
  CreatVoice(VoiceOnFinishDrawing[pick(random_)]);
}

bool SoundManager::IsSpoken(Sound sound) {
  switch (sound) {
    case Sound::FillMode:
    case Sound::BrushMode:
    case Sound::PatternMode:
    case Sound::GlitterMode:
    case Sound::StickersMode:
    case Sound::ColorMode:
    case Sound::ShareYourArt:
    case Sound::SaveYourArt: return true;
    default: return false;
  }
}

void SoundManager::CreatGameSound(Clip clip) { PlayReplacing(kOneShotName, clip); }

void SoundManager::CreatVoice(Clip clip) { PlayReplacing(kVoiceName, clip); }

void SoundManager::PlayReplacing(const char* name, Clip clip) {
  // An empty slot leaves the current player alone and makes nothing.
  if (!clip) return;
  if (SceneObject* previous = FindPlayer(name)) StopAndDestroy(*previous);
  AudioSource& source = MakePlayer(name, *clip);
  platform::Destroy(source.object(), clip->length());
  source.Play();
}

void SoundManager::CreatGameSound2(Clip clip) {
  if (!clip) return;
  AudioSource& source = MakePlayer("Sound2", *clip);
  platform::Destroy(source.object(), clip->length());
  source.SetVolume(kOverlayVolume);
  source.Play();
}

// [SECTION] music

void SoundManager::CreatBackgroundSound() {
  if (MusicMuet) return;
  if (SceneObject* running = BgSound.Get(); running && !running->destroying()) return;
  if (!BackgroundSound) return;
  AudioSource& source = MakePlayer("BackgroundSound", *BackgroundSound);
  source.SetVolume(kMusicVolume);
  source.loop = true;
  source.Play();
  BgSound = &source.object();
}

void SoundManager::DestroyBgSound() {
  if (SceneObject* running = BgSound.Get(); running && !running->destroying()) StopAndDestroy(*running);
  BgSound.Reset();
}

}  // namespace tintora
