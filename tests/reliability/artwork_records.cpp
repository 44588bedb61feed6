/*
 * Builds test pictures from an id and a version, stores them as text and judges what is read back.
 * MakeArtwork draws the size and then the pixels from one seeded generator and stamps a header
 * over the first 16 bytes. ReadArtworkRecord undoes the encoding, takes the id and version from
 * that header and calls MakeArtwork again to compare. Any change to the generator or to the order
 * of its draws therefore makes records already stored read as Foreign.
 */
#include "artwork_records.h"

#include <cstring>

#include "platform/store/base64.h"
#include "platform/store/png_codec.h"

namespace reliability {
namespace {

constexpr std::uint8_t kMagic[4] = {'T', 'I', 'N', 'T'};
// Magic (4 bytes), picture id (4), version (8): the first four pixels.
constexpr std::size_t kHeaderBytes = 16;

// Advances the caller's state, so successive calls yield successive values of one sequence.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void PutLe(std::uint8_t* p, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t GetLe(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  // The byte is widened before the shift, since shifting a promoted int by 32 or more would be
  // undefined.
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

}  // namespace

std::string ArtworkKey(int picture_id) { return "image_" + std::to_string(picture_id); }

platform::PixelImage MakeArtwork(int picture_id, std::int64_t version) {
  std::uint64_t state = (static_cast<std::uint64_t>(picture_id) << 48) ^ static_cast<std::uint64_t>(version);
  // Noise hardly compresses, so the side sets the record size: 140 pixels
  // give about 100 KB of Base64 text, 568 about 1.7 MB.
  const int side = 140 + static_cast<int>(SplitMix(state) % 429);
  platform::PixelImage image;
  image.width = side;
  // Takes 0 to 7 rows off the side, so the height is at least 133.
  image.height = side - static_cast<int>(SplitMix(state) % 8);
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  for (std::size_t i = 0; i < image.rgba.size(); i += 8) {
    const std::uint64_t r = SplitMix(state);
    // The last copy may be short: 141×141 pixels are 79524 bytes, which leaves 4 after the last
    // full 8.
    std::memcpy(image.rgba.data() + i, &r, std::min<std::size_t>(8, image.rgba.size() - i));
  }
  // The header goes in after the noise, which would otherwise overwrite it.
  std::memcpy(image.rgba.data(), kMagic, 4);
  PutLe(image.rgba.data() + 4, static_cast<std::uint32_t>(picture_id), 4);
  PutLe(image.rgba.data() + 8, static_cast<std::uint64_t>(version), 8);
  return image;
}

ReadRecord ReadArtworkRecord(platform::PreferenceStore& store, int picture_id) {
  const auto text = store.FindString(ArtworkKey(picture_id));
  if (!text) return {};
  const auto png = platform::Base64Decode(*text);
  if (!png) return {RecordState::Undecodable, {}};
  const auto image = platform::DecodePng(*png);
  if (!image || image->rgba.size() < kHeaderBytes) return {RecordState::Undecodable, {}};
  const std::uint8_t* p = image->rgba.data();
  if (std::memcmp(p, kMagic, 4) != 0) return {RecordState::Foreign, {}};
  const ArtworkVersion named{static_cast<int>(GetLe(p + 4, 4)), static_cast<std::int64_t>(GetLe(p + 8, 8))};
  if (named.picture_id != picture_id) return {RecordState::Foreign, named};
  const platform::PixelImage expected = MakeArtwork(named.picture_id, named.version);
  if (expected.width != image->width || expected.height != image->height || expected.rgba != image->rgba)
    return {RecordState::Foreign, named};
  return {RecordState::Whole, named};
}

std::optional<std::string> ArtworkRecordText(const platform::PixelImage& image) {
  const auto png = platform::EncodePng(image);
  if (!png) return std::nullopt;
  return platform::Base64Encode(*png);
}

bool WriteArtworkRecord(platform::PreferenceStore& store, int picture_id, const platform::PixelImage& image) {
  const auto text = ArtworkRecordText(image);
  // A failed encoding or SetString returns before Save is called.
  if (!text || !store.SetString(ArtworkKey(picture_id), *text)) return false;
  return store.Save();
}

}  // namespace reliability
