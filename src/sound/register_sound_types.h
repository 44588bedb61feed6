// The sound subsystem's component types for scene files: SoundManager with
// its clips (audio assets: "audio/click.ogg"), the tool-mode clips as a
// "toolSound" record, the spoken praises as a list, and the two settings
// switches as references to Toggle components ("@Settings/Sound:Toggle"),
// which the manager drives through SwitchRef. Its public operations are
// methods that controls may call ("SoundManager.SoundOn", "SoundManager.PlaySfx"
// with the Sound value as an integer "arg").
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

// Registers the sound types; the engine types must be registered too.
void RegisterSoundTypes(platform::ComponentRegistry& registry);

}  // namespace tintora
