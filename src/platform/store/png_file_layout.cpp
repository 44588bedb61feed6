/*
 * Lays out a PNG file around pixel data that is compressed directly into it. Plan checks the size,
 * texts and private chunks and adds up the bytes before the data; WriteHead writes them and
 * returns where the data goes. Once the compressed length is known, WriteTail fills in the IDAT
 * length, adds its CRC and closes the file with IEND. The calls must come in that order on one
 * buffer, with room for the head, the data and the tail.
 */
#include "platform/store/png_file_layout.h"

#include <libdeflate.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

// Writes one chunk header (length and type) at `p`; the caller writes the
// data after it and then FinishChunk.
std::uint8_t* BeginChunk(std::uint8_t* p, const char type[4], std::uint32_t length) {
  // The returned pointer is where the data starts, 8 bytes after the length field.
  PutU32(p, length);
  std::memcpy(p + 4, type, 4);
  return p + 8;
}

// Writes the CRC of type and data; `chunk` points at the length field.
std::uint8_t* FinishChunk(std::uint8_t* chunk, std::uint32_t length) {
  // The data must be complete by now, as the CRC is taken over the bytes in the buffer. The result
  // points just past the chunk, where the next one begins.
  const std::uint32_t crc = libdeflate_crc32(0, chunk + 4, 4 + static_cast<std::size_t>(length));
  std::uint8_t* end = chunk + 8 + length;
  PutU32(end, crc);
  return end + 4;
}

// PNG keeps chunk properties in the case of the letters: a lower-case first letter means
// ancillary, a lower-case second one private, and the third must be upper case. "abCd" passes;
// "abcd" and "IDAT" do not.
bool IsPrivateAncillary(const std::string& type) {
  if (type.size() != 4) return false;
  for (char c : type)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return std::islower(static_cast<unsigned char>(type[0])) && std::islower(static_cast<unsigned char>(type[1])) &&
         std::isupper(static_cast<unsigned char>(type[2]));
}

std::string SizeText(long long width, long long height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::optional<PngFileLayout> PngFileLayout::Plan(int width, int height, std::size_t rgba_bytes,
                                                 const PngTextChunks& text, const PngPrivateChunks& chunks) {
  // Widened before multiplying, so the product cannot overflow int.
  const bool within = width >= 1 && height >= 1 && width <= kPngMaxSide && height <= kPngMaxSide &&
                      static_cast<long long>(width) * height <= kPngMaxPixels;
  if (!within || rgba_bytes != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log::Warn("png.encode_invalid", "PNG not written: " + SizeText(width, height) + " with " +
                                        std::to_string(rgba_bytes) + " bytes of pixels");
    return std::nullopt;
  }
  // Signature, IHDR (25), then the extra chunks and the IDAT header (8).
  std::size_t head = 8 + 25 + 8;
  for (const auto& [keyword, value] : text) {
    // A zero byte separates keyword and text in the chunk, so neither part may contain one.
    if (keyword.empty() || keyword.size() > 79 || keyword.find('\0') != std::string::npos ||
        value.find('\0') != std::string::npos || value.size() > kPngMaxChunkBytes) {
      log::Warn("png.encode_invalid", "PNG not written: a text chunk needs a keyword of 1 to 79 characters");
      return std::nullopt;
    }
    // Must match what WriteHead writes: keyword "Title" with text "Cat" takes 12 + 5 + 1 + 3 = 21
    // bytes, which moves the pixel data from offset 41 to 62.
    head += 12 + keyword.size() + 1 + value.size();
  }
  for (const auto& [type, data] : chunks) {
    if (!IsPrivateAncillary(type) || data.size() > kPngMaxChunkBytes) {
      log::Warn("png.encode_invalid",
                "PNG not written: \"" + type + "\" is not a private ancillary chunk within the limit");
      return std::nullopt;
    }
    head += 12 + data.size();
  }
  return PngFileLayout(width, height, text, chunks, head);
}

// `file` must have room for headBytes_ bytes; nothing is checked here, as Plan has already
// validated and counted everything written.
std::uint8_t* PngFileLayout::WriteHead(std::uint8_t* file) const {
  std::uint8_t* p = file;
  std::memcpy(p, kSignature, 8);
  p += 8;

  std::uint8_t* ihdr = p;
  std::uint8_t* d = BeginChunk(ihdr, "IHDR", 13);
  PutU32(d, static_cast<std::uint32_t>(width_));
  PutU32(d + 4, static_cast<std::uint32_t>(height_));
  d[8] = 8;   // bit depth
  d[9] = 6;   // colour type: RGBA
  d[10] = 0;  // deflate
  d[11] = 0;  // adaptive filtering
  d[12] = 0;  // not interlaced
  p = FinishChunk(ihdr, 13);

  for (const auto& [keyword, value] : *text_) {
    const auto length = static_cast<std::uint32_t>(keyword.size() + 1 + value.size());
    std::uint8_t* chunk = p;
    std::uint8_t* t = BeginChunk(chunk, "tEXt", length);
    std::memcpy(t, keyword.data(), keyword.size());
    t[keyword.size()] = 0;
    std::memcpy(t + keyword.size() + 1, value.data(), value.size());
    p = FinishChunk(chunk, length);
  }
  for (const auto& [type, data] : *chunks_) {
    const auto length = static_cast<std::uint32_t>(data.size());
    std::uint8_t* chunk = p;
    std::uint8_t* t = BeginChunk(chunk, type.c_str(), length);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (length) std::memcpy(t, data.data(), length);
    p = FinishChunk(chunk, length);
  }
  // The IDAT length is written with its CRC, once the data is there.
  return BeginChunk(p, "IDAT", 0);
}

std::size_t PngFileLayout::WriteTail(std::uint8_t* file, std::size_t data_bytes) const {
  // Zero means the compressor produced nothing; the upper bound is PNG's 31-bit limit on a chunk
  // length.
  if (data_bytes == 0 || data_bytes > 0x7FFFFFFFu) {
    log::Warn("png.encode_invalid", "PNG not written: the compressed pixels do not fit one chunk");
    return 0;
  }
  // The IDAT header is the last 8 bytes of the head: without extra chunks the head has 41 bytes
  // and the header starts at 33.
  std::uint8_t* idat = file + headBytes_ - 8;
  const auto length = static_cast<std::uint32_t>(data_bytes);
  // Replaces the 0 that WriteHead left as the length.
  PutU32(idat, length);
  std::uint8_t* p = FinishChunk(idat, length);
  // BeginChunk returns the data position, so subtracting 8 gives FinishChunk the start of the IEND
  // chunk.
  p = FinishChunk(BeginChunk(p, "IEND", 0) - 8, 0);
  return static_cast<std::size_t>(p - file);
}

}  // namespace platform
