/*
 * Turns a picture into the Base64 text of a PNG and back. Writing puts the stamp and the strokes
 * into PNG chunks beside the pixels, then wraps the encoded bytes in Base64. Both readers start
 * from RecordBytes, which settles the empty and non-Base64 cases, and sort what still fails into
 * NotPng or Damaged. One of them reads only the extras, the other the pixels, and no state is kept
 * between calls.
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
  // The defaults differ so that two records without stamps compare as 0 > -1 and the draft opens.
  // A draft stamped 5000 beats a finished record stamped 4000; equal stamps open the finished one.
  return draft->savedAtMs.value_or(0) > finished->savedAtMs.value_or(-1);
}

const char* LogId(RecordFault fault) {
  switch (fault) {
    case RecordFault::None: return "";
    case RecordFault::Empty: return "artwork.empty";
    case RecordFault::NotBase64: return "artwork.not_base64";
    case RecordFault::NotPng: return "artwork.not_png";
    case RecordFault::Damaged: return "artwork.damaged";
  }
  return "";
}

const char* Describe(RecordFault fault) {
  switch (fault) {
    case RecordFault::None: return "readable";
    case RecordFault::Empty: return "empty";
    case RecordFault::NotBase64: return "not valid Base64";
    case RecordFault::NotPng: return "not a PNG file";
    case RecordFault::Damaged: return "a damaged PNG file (cut short, or a bad CRC or chunk)";
  }
  return "";
}

namespace {

// The bytes of a record's Base64 text, or why there are none.
std::optional<std::vector<std::uint8_t>> RecordBytes(std::string_view record, RecordFault& fault) {
  fault = RecordFault::None;
  if (record.empty()) {
    fault = RecordFault::Empty;
    return std::nullopt;
  }
  auto bytes = platform::Base64Decode(record);
  if (!bytes) fault = RecordFault::NotBase64;
  return bytes;
}

}  // namespace

std::optional<ArtworkExtras> ReadArtworkExtras(std::string_view record, RecordFault* fault) {
  RecordFault why;
  auto bytes = RecordBytes(record, why);
  // Without bytes the fault set by RecordBytes stands. The signature is tested first, so that
  // Damaged is left for data that does start as a PNG.
  if (bytes && !platform::HasPngSignature(*bytes)) why = RecordFault::NotPng;
  else if (bytes && !platform::PngChunksBeforePixelsIntact(*bytes)) why = RecordFault::Damaged;
  if (fault) *fault = why;
  if (why != RecordFault::None) return std::nullopt;
  ArtworkExtras extras;
  if (const auto stamp = platform::ReadPngText(*bytes, kSavedAtKeyword)) {
    std::int64_t ms = 0;
    const auto [end, ec] = std::from_chars(stamp->data(), stamp->data() + stamp->size(), ms);
    // Both tests are needed: from_chars stops at the first non-digit without an error, so "12x"
    // gives 12 with text left over, while a number too large sets ec.
    if (ec == std::errc() && end == stamp->data() + stamp->size()) extras.savedAtMs = ms;
  }
  if (auto strokes = platform::ReadPngChunk(*bytes, kStrokesChunk)) {
    extras.strokes = std::move(*strokes);
    // Tells a zero-length chunk from a missing one, since strokes is empty in both cases.
    extras.strokesChunk = true;
  }
  return extras;
}

std::optional<platform::PixelImage> DecodeArtworkRecord(std::string_view record, RecordFault* fault) {
  RecordFault why;
  const auto bytes = RecordBytes(record, why);
  if (why == RecordFault::NotBase64)
    platform::log::Warn("artwork.not_base64", "artwork record is not valid Base64; the picture opens blank");
  std::optional<platform::PixelImage> image;
  // The signature matters only once decoding has failed, to choose between the two faults.
  if (bytes && !(image = platform::DecodePng(*bytes))) why = platform::HasPngSignature(*bytes) ? RecordFault::Damaged : RecordFault::NotPng;
  if (fault) *fault = why;
  return image;
}

}  // namespace tintora
