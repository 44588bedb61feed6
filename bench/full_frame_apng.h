// The animated PNG writer as it was before frames were merged and cut to
// what changed: every picture a whole-canvas frame of its own, each
// compressed as EncodePng compresses a picture. The timelapse bench's peer,
// on the same pictures.
#pragma once

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/store/pixel_image.h"
#include "platform/store/png_codec.h"

namespace bench {

struct FullFrame {
  // Borrowed, not owned: the picture must stay alive through the FullFrameApng call, which
  // dereferences this pointer without a null check.
  const platform::PixelImage* image = nullptr;
  int delayMs = 100;
};

// Encodes each picture as a complete PNG, then walks its chunks and copies the pixel data into one
// shared stream. Chunks other than IHDR and IDAT are dropped, and a single IEND closes the file.
inline std::vector<std::uint8_t> FullFrameApng(std::span<const FullFrame> frames) {
  static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  auto read32 = [](const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  // The CRC covers type and data but not the length, so start is taken after the length is
  // written.
  auto chunk = [&](std::vector<std::uint8_t>& out, const char* type, std::span<const std::uint8_t> data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, libdeflate_crc32(0, out.data() + start, 4 + data.size()));
  };
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  // fcTL and fdAT share this one counter. With one IDAT per picture, three pictures give fcTL 0,
  // fcTL 1, fdAT 2, fcTL 3, fdAT 4.
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const platform::PixelImage& image = *frames[i].image;
    const std::vector<std::uint8_t> png = platform::EncodePng(image).value();
    // Skips the 8-byte signature; 12 is a chunk's length, type and CRC fields, 4 bytes each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
      const std::uint32_t length = read32(png.data() + at);
      const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
      const std::span<const std::uint8_t> data(png.data() + at + 8, length);
      // The canvas takes the first picture's size, and acTL has to precede the first IDAT.
      if (type == "IHDR" && i == 0) {
        chunk(out, "IHDR", data);
        std::vector<std::uint8_t> actl;
        put32(actl, static_cast<std::uint32_t>(frames.size()));
        // Zero plays means loop forever.
        put32(actl, 0);
        chunk(out, "acTL", actl);
      }
      if (type == "IHDR") {
        std::vector<std::uint8_t> fctl;
        put32(fctl, sequence++);
        put32(fctl, static_cast<std::uint32_t>(image.width));
        put32(fctl, static_cast<std::uint32_t>(image.height));
        put32(fctl, 0);
        put32(fctl, 0);
        // The delay is a 16-bit numerator over 0x03E8 = 1000, hence milliseconds: 100 is stored as
        // 100/1000 s.
        const int delay = frames[i].delayMs < 1 ? 1 : (frames[i].delayMs > 65535 ? 65535 : frames[i].delayMs);
        fctl.insert(fctl.end(), {static_cast<std::uint8_t>(delay >> 8), static_cast<std::uint8_t>(delay), 0x03, 0xE8, 0, 0});
        chunk(out, "fcTL", fctl);
      }
      if (type == "IDAT" && i == 0) chunk(out, "IDAT", data);
      if (type == "IDAT" && i > 0) {
        std::vector<std::uint8_t> fdat;
        put32(fdat, sequence++);
        fdat.insert(fdat.end(), data.begin(), data.end());
        chunk(out, "fdAT", fdat);
      }
      at += 12 + length;
    }
  }
  chunk(out, "IEND", {});
  return out;
}

}  // namespace bench
