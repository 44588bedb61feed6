// The asset kinds of the engine's own libraries, for scene files:
//   std::shared_ptr<Texture>    "texture"     a .png file, decoded and uploaded
//   std::shared_ptr<AudioClip>  "audio clip"  an .ogg or .wav file
//   std::shared_ptr<Material>   "material"    a .shader file (assets/shaders/...);
//                                             components that change its values Clone it
// Call once at start-up, after the window and GL context exist.
#pragma once

namespace platform {

void RegisterEngineAssetKinds();

}  // namespace platform
