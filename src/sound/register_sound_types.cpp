/*
 * Describes the sound types to the component registry, so that scene files can name their values,
 * fields and methods. Most members are registered directly. The two switches are not, since a
 * SwitchRef holds a pair of calls instead of a toggle: their setters wrap a toggle with BindToggle
 * and their getters recover it with BoundToggle. That round trip works only because both helpers
 * use the same named call type.
 */
#include "sound/register_sound_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/toggle.h"
#include "sound/sound_manager.h"
#include "sound/switch_ref.h"

namespace tintora {
namespace {

using platform::Toggle;

// The two calls of a SwitchRef bound to a toggle by a scene file. Named
// types, unlike SwitchRef::Bind's lambdas, so that the toggle can be read
// back (for copies) from the SwitchRef.
struct ToggleIsOn {
  // A handle, not a pointer, because the toggle may be destroyed while the switch still exists;
  // the switch then reads as off.
  platform::Handle<Toggle> toggle;
  bool operator()() const { return toggle ? toggle->isOn() : false; }
};
// The writing half of the pair; once the toggle is gone, setting it does nothing.
struct ToggleSetIsOn {
  platform::Handle<Toggle> toggle;
  void operator()(bool on) const {
    if (toggle) toggle->SetIsOn(on);
  }
};

// A null toggle gives a SwitchRef with neither call set, which BoundToggle reads back as nullptr,
// so an unbound switch survives copying as unbound.
SwitchRef BindToggle(Toggle* toggle) {
  if (!toggle) return {};
  platform::Handle<Toggle> h(*toggle);
  // Both calls get the same handle. BoundToggle looks only at isOn, so a pair bound to two
  // different toggles would lose the second one when copied.
  return SwitchRef{ToggleIsOn{h}, ToggleSetIsOn{h}};
}

// The toggle a file bound; nullptr for an empty switch or one bound by code.
Toggle* BoundToggle(const SwitchRef& ref) {
  // target gives nullptr unless the function holds exactly a ToggleIsOn, so an empty call and a
  // lambda both end as nullptr here. A bound toggle that has since been destroyed gives nullptr as
  // well, through its handle.
  const ToggleIsOn* call = ref.isOn.target<ToggleIsOn>();
  return call ? call->toggle.Get() : nullptr;
}

}  // namespace

// The strings are the names used in scene files, so changing one cuts off the files that use it,
// while a C++ member can be renamed freely as long as its string stays.
void RegisterSoundTypes(platform::ComponentRegistry& registry) {
  using SM = SoundManager;
  using TS = SoundManager::ToolSound;
  // Each name is paired with its constant by hand, so a value added to Sound needs its own entry
  // here before a file can use it by name.
  registry.Enum<SM::Sound>("Sound", {{"Click", SM::Sound::Click},
                                     {"Click2", SM::Sound::Click2},
                                     {"Click3", SM::Sound::Click3},
                                     {"Close", SM::Sound::Close},
                                     {"MoreGame", SM::Sound::MoreGame},
                                     {"RateUs", SM::Sound::RateUs},
                                     {"Intro", SM::Sound::Intro},
                                     {"OnFill", SM::Sound::OnFill},
                                     {"OnBrush", SM::Sound::OnBrush},
                                     {"FinishDrawing", SM::Sound::FinishDrawing},
                                     {"Slash", SM::Sound::Slash},
                                     {"ZoomInOut", SM::Sound::ZoomInOut},
                                     {"PhotoSaved", SM::Sound::PhotoSaved},
                                     {"FillMode", SM::Sound::FillMode},
                                     {"BrushMode", SM::Sound::BrushMode},
                                     {"PatternMode", SM::Sound::PatternMode},
                                     {"GlitterMode", SM::Sound::GlitterMode},
                                     {"StickersMode", SM::Sound::StickersMode},
                                     {"ColorMode", SM::Sound::ColorMode},
                                     {"ShareYourArt", SM::Sound::ShareYourArt},
                                     {"SaveYourArt", SM::Sound::SaveYourArt},
                                     {"TrashBin", SM::Sound::TrashBin}});
  // ToolSound is a plain value inside SoundManager, not a component, so it is described as a
  // record and reached through the toolSound field below.
  registry.Record<TS>("ToolSound")
      .Field("FillMode", &TS::FillMode)
      .Field("BrushMode", &TS::BrushMode)
      .Field("PatternMode", &TS::PatternMode)
      .Field("StickersMode", &TS::StickersMode)
      .Field("ColorMode", &TS::ColorMode)
      .Field("GlitterMode", &TS::GlitterMode)
      .Field("ShareYourArt", &TS::ShareYourArt)
      .Field("SaveYourArt", &TS::SaveYourArt)
      .Field("TrashBin", &TS::TrashBin);
  // SoundButton and MusicButton look like plain Toggle references from outside; assigning one
  // replaces both calls of the switch at once.
  registry.Register<SM>("SoundManager")
      .Property("SoundButton", [](const SM& m) { return BoundToggle(m.SoundButton); },
                [](SM& m, Toggle* t) { m.SoundButton = BindToggle(t); })
      .Property("MusicButton", [](const SM& m) { return BoundToggle(m.MusicButton); },
                [](SM& m, Toggle* t) { m.MusicButton = BindToggle(t); })
      .Field("Muet", &SM::Muet)
      .Field("MusicMuet", &SM::MusicMuet)
      .Field("onClickSound", &SM::onClickSound)
      .Field("onClickSound2", &SM::onClickSound2)
      .Field("onClickSound3", &SM::onClickSound3)
      .Field("Close", &SM::Close)
      .Field("RateUs", &SM::RateUs)
      .Field("MoreGame", &SM::MoreGame)
      .Field("Intro", &SM::Intro)
      .Field("SlashSound", &SM::SlashSound)
      .Field("ZoomInOut", &SM::ZoomInOut)
      .Field("OnFill", &SM::OnFill)
      .Field("OnBrush", &SM::OnBrush)
      .Field("PhotoSaved", &SM::PhotoSaved)
      .Field("BackgroundSound", &SM::BackgroundSound)
      .Field("OnFinishDrawring", &SM::OnFinishDrawring)
      .Field("VoiceOnFinishDrawing", &SM::VoiceOnFinishDrawing)
      .Field("toolSound", &SM::toolSound)
      .Field("RateBetweenSound", &SM::RateBetweenSound)
      .Method("PlaySfx", &SM::PlaySfx)
      .Method("Setup", &SM::Setup)
      .Method("SoundOn", &SM::SoundOn)
      .Method("MusicON", &SM::MusicON)
      .Method("CreatBackgroundSound", &SM::CreatBackgroundSound)
      .Method("DestroyBgSound", &SM::DestroyBgSound);
}

}  // namespace tintora
