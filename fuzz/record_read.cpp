// Fuzz target for the artwork-record read path: a stored string value is
// Base64 text of a PNG file that becomes RGBA pixels (what opening a picture
// and drawing a catalogue thumbnail do with it). Every input is tried three
// ways:
//   1. as the stored text itself: Base64Decode, then DecodePng;
//   2. as the PNG bytes themselves (a record whose Base64 layer is intact);
//   3. through Base64Encode and back, which must give the bytes unchanged.
// Whatever decodes must obey the codec's limits, fill its pixel buffer
// exactly, and survive an encode/decode round trip pixel for pixel.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"

namespace {

// Round trips re-encode the image; above this many pixels they cost more
// than they find, so only the checks on the buffer itself run.
constexpr long long kRoundTripMaxPixels = 1 << 20;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "record_read: %s\n", what);
  std::abort();
}

void CheckImage(std::span<const std::uint8_t> png, const platform::PixelImage& image) {
  if (image.width < 1 || image.height < 1 || image.width > platform::kPngMaxSide ||
      image.height > platform::kPngMaxSide ||
      static_cast<long long>(image.width) * image.height > platform::kPngMaxPixels)
    Fail("decoded size outside the limits");
  if (image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    Fail("pixel buffer does not match the size");
  const auto header = platform::ReadPngSize(png);
  if (!header || header->width != image.width || header->height != image.height)
    Fail("decoded size differs from the header");
  // Reads every byte, so a buffer that is shorter than it claims shows up.
  unsigned sum = 0;
  for (std::uint8_t b : image.rgba) sum += b;
  (void)sum;

  if (static_cast<long long>(image.width) * image.height > kRoundTripMaxPixels) return;
  const auto again = platform::EncodePng(image);
  if (!again) Fail("a decoded image does not encode");
  const auto back = platform::DecodePng(*again);
  if (!back || back->width != image.width || back->height != image.height || back->rgba != image.rgba)
    Fail("encode/decode round trip changed the pixels");
}

void ReadPng(std::span<const std::uint8_t> png) {
  if (auto image = platform::DecodePng(png)) CheckImage(png, *image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The decoders log each refusal; keep that off the fuzzer's output.
  platform::log::Capture quiet(true);
  const std::span<const std::uint8_t> bytes(data, size);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto decoded = platform::Base64Decode(text)) {
    // Strict decoding: the only accepted text of a byte string is its encoding.
    if (platform::Base64Encode(*decoded) != text) Fail("Base64 accepted a text the encoder would not write");
    if (!decoded->empty()) ReadPng(*decoded);
  }

  ReadPng(bytes);

  const auto round = platform::Base64Decode(platform::Base64Encode(bytes));
  if (!round || round->size() != size || (size && std::memcmp(round->data(), data, size) != 0))
    Fail("Base64 round trip changed the bytes");
  return 0;
}
