#include "platform/scene/engine_asset_kinds.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/scene/asset_kinds.h"
#include "platform/store/png_codec.h"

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
  // Reading and decoding may run on a worker thread; the upload is the main thread's.
  AssetKinds::RegisterSplit<Texture, PixelImage>(
      "texture",
      [](const AssetRequest& r, std::string& error) -> std::shared_ptr<PixelImage> {
        std::string bytes;
        if (!ReadFile(r.file, bytes)) {
          error = "cannot read the file";
          return nullptr;
        }
        std::optional<PixelImage> image =
            DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        if (!image) {
          error = "not a PNG image within the decoder's limits";
          return nullptr;
        }
        return std::make_shared<PixelImage>(std::move(*image));
      },
      [](const AssetRequest&, PixelImage& image, std::string& error) -> std::shared_ptr<Texture> {
        std::shared_ptr<Texture> tex = Texture::FromImage(std::move(image));
        if (!tex) error = "the image is larger than a texture may be";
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
