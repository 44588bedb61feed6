// Artwork records as finishing a picture writes them, for the store's
// reliability tests: "image_<id>" holds the Base64 text of a PNG of the
// artwork, written and then folded into the database file at once.
//
// The images are self-describing: the pixels of (picture id, version) are a
// pure function of the two, and the first pixels spell out both, so a record
// read back after a crash names the version it claims to be and can be
// compared with that version byte for byte. Sizes vary with the version so
// that records run from about 100 KB to 1.7 MB of text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/pixel_image.h"
#include "platform/store/preference_store.h"

namespace reliability {

// The artwork record key of a picture: "image_" and the id in decimal.
std::string ArtworkKey(int picture_id);

// The artwork image of `picture_id` at `version`.
platform::PixelImage MakeArtwork(int picture_id, std::int64_t version);

struct ArtworkVersion {
  int picture_id = 0;
  std::int64_t version = 0;
};

// What a record holds once it is read back.
enum class RecordState { Absent, Undecodable, Foreign, Whole };

struct ReadRecord {
  RecordState state = RecordState::Absent;
  ArtworkVersion artwork;  // set when Whole
};

// Reads "image_<picture_id>" and classifies it: Whole only when it decodes
// and every pixel equals MakeArtwork of the version its header names.
ReadRecord ReadArtworkRecord(platform::PreferenceStore& store, int picture_id);

// The record text of an image: Base64 of its PNG file.
std::optional<std::string> ArtworkRecordText(const platform::PixelImage& image);

// Encodes as PNG, then Base64, stores under the key and saves the store, as
// finishing a picture does. False when any step fails.
bool WriteArtworkRecord(platform::PreferenceStore& store, int picture_id, const platform::PixelImage& image);

}  // namespace reliability
