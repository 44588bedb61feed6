// The artwork record: a finished picture as the preference store keeps it,
// under the key "image_" followed by the picture ID in decimal, the value
// being the padded Base64 text (standard alphabet, no line breaks) of an RGBA
// PNG whose first row is the picture's top row.
//
// Images here are bottom-up RGBA, as GL reads them; the PNG codec flips rows
// both ways. Decoding checks the record at the border: text that is not
// strict Base64, bytes that are not a PNG, and PNGs beyond the codec's size
// limits are refused before any large pixel buffer exists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/pixel_image.h"

namespace tintora {

// "image_" + picture ID in decimal: picture 17 is stored under "image_17".
std::string ArtworkRecordKey(std::int32_t picture_id);
// "draft_" + picture ID: the unfinished paint of a picture, in the same format.
std::string DraftRecordKey(std::int32_t picture_id);

// What a record carries beside its picture, in chunks that every PNG reader
// skips: when it was written (a tEXt chunk "Tintora-Saved", milliseconds
// since 1970 UTC) and the packed stroke log of how it was painted (a
// private chunk "stRk"; see stroke_log.h).
struct ArtworkExtras {
  std::optional<std::int64_t> savedAtMs;
  std::vector<std::uint8_t> strokes;  // empty: none
  // Read back: the record had a strokes chunk (which may be empty).
  bool strokesChunk = false;
};
inline constexpr const char* kSavedAtKeyword = "Tintora-Saved";
inline constexpr const char* kStrokesChunk = "stRk";

// The record text of a bottom-up RGBA image; std::nullopt when the image is
// empty, its pixel count does not match or it is over the codec's limits.
// Strokes too large for one chunk are left out (with a log warning
// "artwork.strokes_dropped"): the picture matters more than its timelapse.
std::optional<std::string> EncodeArtworkRecord(const platform::PixelImage& image, const ArtworkExtras& extras = {});

// Whether a picture opens from its draft rather than its finished record:
// there is a draft, and no finished record written after it (a record
// without a stamp counts as older than any draft).
bool DraftIsNewer(const std::optional<ArtworkExtras>& draft, const std::optional<ArtworkExtras>& finished);

// Why a stored record was refused.
enum class RecordFault : std::uint8_t {
  None,
  Empty,      // the key holds no text
  NotBase64,  // the text is not strict Base64
  NotPng,     // the bytes do not start as a PNG file
  Damaged,    // a PNG file, but cut short or with a bad CRC or chunk
};
// The log id that reports a refused record ("artwork.empty",
// "artwork.not_base64", "artwork.not_png", "artwork.damaged"), and a few
// words saying what is wrong with it.
const char* LogId(RecordFault fault);
const char* Describe(RecordFault fault);

// The extras of a record without decoding its pixels; std::nullopt when the
// record is not Base64 of a PNG whose chunks before the pixels are whole
// (then `fault`, when given, says why). A stamp that is not a whole number
// reads as none.
std::optional<ArtworkExtras> ReadArtworkExtras(std::string_view record, RecordFault* fault = nullptr);

// The bottom-up RGBA image of a record; std::nullopt for an empty record,
// text that is not Base64, or bytes the PNG codec refuses (`fault` says which).
std::optional<platform::PixelImage> DecodeArtworkRecord(std::string_view record, RecordFault* fault = nullptr);

}  // namespace tintora
