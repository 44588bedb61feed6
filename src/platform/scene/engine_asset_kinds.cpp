#include "platform/scene/engine_asset_kinds.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/scene/asset_kinds.h"
#include "platform/store/fetched_asset.h"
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

// Images of more pixels than this are decoded when first drawn rather than
// at load: the colouring pictures (1080x1500), of which a scene holds dozens
// but shows a few. Icons, stickers and patterns decode at load.
constexpr long long kDeferredPixels = 512 * 512;

// A texture file read (and, when small, decoded) ahead of its upload.
struct PreparedImage {
  PixelImage image;  // decoded now
  // The file of a large image, decoded on first use instead.
  std::shared_ptr<const std::vector<std::uint8_t>> file;
  PngSize size;
};

}  // namespace

void RegisterEngineAssetKinds() {
  // Reading and decoding may run on a worker thread; the upload is the main
  // thread's. Scene textures are drawn, never read back: no CPU copy stays.
  AssetKinds::RegisterSplit<Texture, PreparedImage>(
      "texture",
      [](const AssetRequest& r, std::string& error) -> std::shared_ptr<PreparedImage> {
        std::string bytes;
        if (!ReadFile(r.file, bytes)) {
          error = "cannot read the file";
          return nullptr;
        }
        const std::span<const std::uint8_t> data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
        const std::optional<PngSize> size = ReadPngSize(data);
        if (size && size->width <= std::min(kPngMaxSide, Texture::kMaxSide) &&
            size->height <= std::min(kPngMaxSide, Texture::kMaxSide) &&
            static_cast<long long>(size->width) * size->height > kDeferredPixels &&
            static_cast<long long>(size->width) * size->height <= kPngMaxPixels) {
          auto prepared = std::make_shared<PreparedImage>();
          prepared->file = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
          prepared->size = *size;
          return prepared;
        }
        std::optional<PixelImage> image = DecodePng(data);
        if (!image) {
          error = "not a PNG image within the decoder's limits";
          return nullptr;
        }
        auto prepared = std::make_shared<PreparedImage>();
        prepared->image = std::move(*image);
        return prepared;
      },
      [](const AssetRequest& r, PreparedImage& prepared, std::string& error) -> std::shared_ptr<Texture> {
        std::shared_ptr<Texture> tex;
        if (prepared.file) {
          // The file read may be only its head: the whole comes at the
          // decode (see platform/store/fetched_asset.h).
          tex = Texture::Deferred(prepared.size.width, prepared.size.height,
                                  [file = prepared.file, path = r.file]() -> std::optional<PixelImage> {
                                    if (!IsAssetHead(file->size())) return DecodePng(*file);
                                    const std::optional<std::string> whole = WholeAssetFile(path);
                                    if (!whole) return std::nullopt;
                                    return DecodePng({reinterpret_cast<const std::uint8_t*>(whole->data()),
                                                      whole->size()});
                                  });
        } else {
          tex = Texture::FromImage(std::move(prepared.image), {.keepPixels = false});
        }
        if (!tex) error = "the image is larger than a texture may be";
        return tex;
      },
      {".png"});
  AssetKinds::Register<AudioClip>(
      "audio clip",
      [](const AssetRequest& r, std::string& error) -> std::shared_ptr<AudioClip> {
        // Decoded in the background or at first play: a scene names every clip
        // it may play, and most are not heard for a while, if at all.
        std::shared_ptr<AudioClip> clip = AudioClip::LoadInBackground(r.file);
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
