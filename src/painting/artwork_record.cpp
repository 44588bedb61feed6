/*
 * Turns pictures into record text and back. Encoding runs from pixels through PNG to Base64; both
 * readers undo the Base64 first, then one takes only the extras and the other only the pixels. The
 * functions keep no state between calls, and a failed conversion comes back as an empty optional.
 */
#include "painting/artwork_record.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/png_strip_encoder.h"

namespace tintora {

std::string ArtworkRecordKey(std::int32_t picture_id) { return "image_" + std::to_string(picture_id); }

std::string DraftRecordKey(std::int32_t picture_id) { return "draft_" + std::to_string(picture_id); }

std::optional<std::string> EncodeArtworkRecord(const platform::PixelImage& image, const ArtworkExtras& extras) {
  // Split over the machine's cores: finishing waits for this, and the
  // strips decode to the same pixels as one stream would.
  platform::PngStripOptions options;
  // Without a stamp no text chunk is written, so reading the record back gives an empty savedAtMs
  // rather than 0.
  if (extras.savedAtMs) options.text.emplace_back(kSavedAtKeyword, std::to_string(*extras.savedAtMs));
  if (!extras.strokes.empty()) {
    if (extras.strokes.size() <= platform::kPngMaxChunkBytes) options.chunks.emplace_back(kStrokesChunk, extras.strokes);
    else platform::log::Warn("artwork.strokes_dropped", "the strokes of this picture are too many to keep with it");
  }
  auto png = platform::EncodePngStrips(image, options);
  if (!png) return std::nullopt;
  return platform::Base64Encode(*png);
}

bool DraftIsNewer(const std::optional<ArtworkExtras>& draft, const std::optional<ArtworkExtras>& finished) {
  if (!draft) return false;
  if (!finished) return true;
  // The defaults differ so that two unstamped records open the draft (0 > -1); equal stamps keep
  // the finished picture, as 5 > 5 is false.
  return draft->savedAtMs.value_or(0) > finished->savedAtMs.value_or(-1);
}

std::optional<ArtworkExtras> ReadArtworkExtras(std::string_view record) {
  if (record.empty()) return std::nullopt;
  const auto bytes = platform::Base64Decode(record);
  if (!bytes || !platform::ReadPngSize(*bytes)) return std::nullopt;
  ArtworkExtras extras;
  if (const auto stamp = platform::ReadPngText(*bytes, kSavedAtKeyword)) {
    std::int64_t ms = 0;
    const auto [end, ec] = std::from_chars(stamp->data(), stamp->data() + stamp->size(), ms);
    // from_chars stops at the first character that is not a digit, so the end check is what
    // refuses "12ab"; a number too large for 64 bits sets ec.
    if (ec == std::errc() && end == stamp->data() + stamp->size()) extras.savedAtMs = ms;
  }
  if (auto strokes = platform::ReadPngChunk(*bytes, kStrokesChunk)) extras.strokes = std::move(*strokes);
  return extras;
}

std::optional<platform::PixelImage> DecodeArtworkRecord(std::string_view record) {
  // An empty record returns before the decode, so it logs no warning.
  if (record.empty()) return std::nullopt;
  const auto bytes = platform::Base64Decode(record);
  if (!bytes) {
    platform::log::Warn("artwork.not_base64", "artwork record is not valid Base64; the picture opens blank");
    return std::nullopt;
  }
  return platform::DecodePng(*bytes);
}

}  // namespace tintora
