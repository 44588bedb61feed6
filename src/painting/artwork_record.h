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

#include "platform/store/pixel_image.h"

namespace tintora {

// "image_" + picture ID in decimal: picture 17 is stored under "image_17".
std::string ArtworkRecordKey(std::int32_t picture_id);

// The record text of a bottom-up RGBA image; std::nullopt when the image is
// empty, its pixel count does not match or it is over the codec's limits.
std::optional<std::string> EncodeArtworkRecord(const platform::PixelImage& image);

// The bottom-up RGBA image of a record; std::nullopt for an empty record,
// text that is not Base64, or bytes the PNG codec refuses.
std::optional<platform::PixelImage> DecodeArtworkRecord(std::string_view record);

}  // namespace tintora
