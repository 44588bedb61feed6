#include "platform/scene/engine_asset_kinds.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/scene/asset_kinds.h"

namespace platform {
namespace {

bool ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return static_cast<bool>(in);
}

}  // namespace

void RegisterEngineAssetKinds() {
  AssetKinds::Register<Texture>(
      "texture",
      [](const AssetRequest& r, std::string& error) -> std::shared_ptr<Texture> {
        std::string bytes;
        if (!ReadFile(r.file, bytes)) {
          error = "cannot read the file";
          return nullptr;
        }
        std::shared_ptr<Texture> tex = Texture::Create({.width = 1, .height = 1});
        if (!tex || !tex->LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})) {
          error = "not a PNG image within the decoder's limits";
          return nullptr;
        }
        return tex;
      },
      {".png"});
  AssetKinds::Register<AudioClip>(
      "audio clip",
      [](const AssetRequest& r, std::string& error) -> std::shared_ptr<AudioClip> {
        std::shared_ptr<AudioClip> clip = AudioClip::Load(r.file);
        if (!clip) error = "not a playable OGG or WAV file";
        return clip;
      },
      {".ogg", ".wav"});
  AssetKinds::Register<Material>(
      "material",
      [](const AssetRequest& r, std::string& error) -> std::shared_ptr<Material> {
        std::string text;
        if (!ReadFile(r.file, text)) {
          error = "cannot read the file";
          return nullptr;
        }
        std::shared_ptr<Material> m = Material::FromSource(r.path, text);
        if (!m) error = "the shader does not build (see the log)";
        return m;
      },
      {".shader"});
}

}  // namespace platform
