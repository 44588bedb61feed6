// PNG encoding spread over threads. The rows are cut into strips, each
// filtered and compressed with zlib's deflate on a thread of its own. Every
// strip but the last ends with a sync flush, which closes its last block on
// a byte boundary without marking it final, so the strips one after another
// form one deflate stream, which the last strip ends. The zlib header goes
// in front once and the Adler-32 of all the filtered rows (the strips' own,
// combined) at the end. Each strip starts from the last 32 KB of the rows
// before it as its dictionary, so matches reach back across a cut as they
// do within a strip.
//
// The file is laid out as EncodePng lays it out (the same chunks, the same
// filter for every row) and decodes to the same pixels; only the compressed
// bytes differ. Callable from any thread: the threads it starts are joined
// before it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/store/pixel_image.h"
#include "platform/store/png_codec.h"

namespace platform {

// zlib's level for the strips, chosen by measurement on full-size pages
// (1080x1500, on all cores): a painted page took 5.7 ms at level 2 (380 KB)
// against 8.9 ms at level 6 (333 KB), a glitter-covered one 9.2 ms (1.28 MB)
// against 22 ms (1.23 MB); level 1 was no faster and larger. The record is
// stored as soon as it is encoded, and writing a few per cent more bytes
// costs less than the slower levels do (bench/png_bench.cpp, encode/strips).
inline constexpr int kPngStripDefaultLevel = 2;

struct PngStripOptions {
  // zlib level, 1 to 9.
  int level = kPngStripDefaultLevel;
  PngFilter filter = PngFilter::None;
  // How many strips: 0 picks by size (no strip under kPngMinStripBytes of
  // filtered rows, at most one a hardware thread). Never more than the rows.
  int strips = 0;
  // Threads that compress strips, the calling one included; 0: one a
  // hardware thread.
  int threads = 0;
  PngTextChunks text;
  PngPrivateChunks chunks;
};

// Below this many bytes of filtered rows a strip costs more to hand to a
// thread than it saves.
inline constexpr std::size_t kPngMinStripBytes = 64u << 10;

// Encodes bottom-up RGBA pixels as a PNG file whose first row is the top
// row. std::nullopt, with a log warning "png.encode_invalid", for what
// EncodePng refuses, or when zlib fails (out of memory).
std::optional<std::vector<std::uint8_t>> EncodePngStrips(int width, int height, std::span<const std::uint8_t> rgba,
                                                         const PngStripOptions& options = {});
inline std::optional<std::vector<std::uint8_t>> EncodePngStrips(const PixelImage& image,
                                                                const PngStripOptions& options = {}) {
  return EncodePngStrips(image.width, image.height, image.rgba, options);
}

}  // namespace platform
