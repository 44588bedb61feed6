#include "painting/artwork_record.h"

#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"

namespace tintora {

std::string ArtworkRecordKey(std::int32_t picture_id) { return "image_" + std::to_string(picture_id); }

std::optional<std::string> EncodeArtworkRecord(const platform::PixelImage& image) {
  auto png = platform::EncodePng(image);
  if (!png) return std::nullopt;
  return platform::Base64Encode(*png);
}

std::optional<platform::PixelImage> DecodeArtworkRecord(std::string_view record) {
  if (record.empty()) return std::nullopt;
  const auto bytes = platform::Base64Decode(record);
  if (!bytes) {
    platform::log::Warn("artwork.not_base64", "artwork record is not valid Base64; the picture opens blank");
    return std::nullopt;
  }
  return platform::DecodePng(*bytes);
}

}  // namespace tintora
