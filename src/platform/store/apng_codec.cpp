/*
 * Writes and splits animated PNG files by moving chunks around, leaving the compression of pixels
 * to the PNG codec. EncodeApng encodes each frame as a PNG, takes it apart again and repacks its
 * picture data between animation chunks. SplitApngFrames goes the other way and wraps each frame's
 * data as a separate PNG. Both rely on Chunks, which checks the framing and checksums before
 * anything is used.
 */
#include "platform/store/apng_codec.h"

#include <libdeflate.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"

namespace platform {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Bounds for reading: a hostile file cannot make the reader hold more.
constexpr std::size_t kMaxFrames = 4096;

std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the checksum covers the type and the data; hence `start`
// is taken after the length is written.
void AppendChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, libdeflate_crc32(0, out.data() + start, 4 + data.size()));
}

// Both members point into the file's bytes, which must outlive the chunk.
struct Chunk {
  std::string_view type;
  std::span<const std::uint8_t> data;
};

// The chunks after the signature, CRCs checked, up to and with IEND.
std::optional<std::vector<Chunk>> Chunks(std::span<const std::uint8_t> file) {
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return std::nullopt;
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint32_t length = ReadU32(file.data() + at);
    // A chunk has 12 bytes besides its data: length, type and checksum. The loop condition
    // guarantees they are there, so this subtraction cannot wrap round, whereas adding a huge
    // length to `at` might.
    if (length > file.size() - at - 12) return std::nullopt;
    const std::uint8_t* type = file.data() + at + 4;
    if (libdeflate_crc32(0, type, 4 + static_cast<std::size_t>(length)) != ReadU32(type + 4 + length))
      return std::nullopt;
    chunks.push_back({std::string_view(reinterpret_cast<const char*>(type), 4), {type + 4, length}});
    at += 12 + static_cast<std::size_t>(length);
    if (chunks.back().type == "IEND") return chunks;
  }
  // The bytes ran out before an IEND, so the file counts as cut short.
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeApng(std::span<const ApngFrame> frames, int plays) {
  if (frames.empty() || !frames[0].image) {
    log::Warn("png.encode_invalid", "APNG not written: no frames");
    return std::nullopt;
  }
  const int w = frames[0].image->width, h = frames[0].image->height;
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const PixelImage* image = frames[i].image;
    if (!image || image->width != w || image->height != h) {
      log::Warn("png.encode_invalid", "APNG not written: frame " + std::to_string(i) + " is not the first frame's size");
      return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> png = EncodePng(*image);
    if (!png) return std::nullopt;
    const std::optional<std::vector<Chunk>> chunks = Chunks(*png);
    if (!chunks) return std::nullopt;
    if (i == 0) {
      // The first frame's header serves the whole file, which is why the other frames must match
      // its size.
      for (const Chunk& c : *chunks)
        if (c.type == "IHDR") AppendChunk(out, "IHDR", c.data);
      std::vector<std::uint8_t> actl;
      PutU32(actl, static_cast<std::uint32_t>(frames.size()));
      PutU32(actl, static_cast<std::uint32_t>(plays < 0 ? 0 : plays));
      AppendChunk(out, "acTL", actl);
    }
    std::vector<std::uint8_t> fctl;
    // One counter numbers the fcTL and fdAT chunks together. Two frames with one IDAT each give
    // fcTL 0, IDAT, fcTL 1, fdAT 2; the IDAT carries no number.
    PutU32(fctl, sequence++);
    PutU32(fctl, static_cast<std::uint32_t>(w));
    PutU32(fctl, static_cast<std::uint32_t>(h));
    PutU32(fctl, 0);  // x offset
    PutU32(fctl, 0);  // y offset
    // Kept to what 16 bits can hold: 0 becomes 1 and 70000 becomes 65535.
    const int delay = frames[i].delayMs < 1 ? 1 : (frames[i].delayMs > 65535 ? 65535 : frames[i].delayMs);
    PutU16(fctl, static_cast<std::uint16_t>(delay));
    PutU16(fctl, 1000);  // the delay in milliseconds
    fctl.push_back(0);   // dispose: none
    fctl.push_back(0);   // blend: source (the frame replaces what was there)
    AppendChunk(out, "fcTL", fctl);
    for (const Chunk& c : *chunks) {
      if (c.type != "IDAT") continue;
      if (i == 0) {
        // The first frame stays in ordinary IDAT chunks, so a decoder that knows nothing of
        // animation still shows it.
        AppendChunk(out, "IDAT", c.data);
      } else {
        std::vector<std::uint8_t> fdat;
        PutU32(fdat, sequence++);
        fdat.insert(fdat.end(), c.data.begin(), c.data.end());
        AppendChunk(out, "fdAT", fdat);
      }
    }
  }
  AppendChunk(out, "IEND", {});
  return out;
}

// Walks the chunks in order, opening a new PNG at each fcTL and adding the picture data that
// follows to it. Chunk types it does not handle are left out of the results.
std::optional<std::vector<std::vector<std::uint8_t>>> SplitApngFrames(std::span<const std::uint8_t> file) {
  const std::optional<std::vector<Chunk>> chunks = Chunks(file);
  if (!chunks || chunks->empty() || chunks->front().type != "IHDR" || chunks->front().data.size() != 13)
    return std::nullopt;
  const std::span<const std::uint8_t> ihdr = chunks->front().data;
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::uint8_t>* current = nullptr;
  std::uint32_t sequence = 0;
  bool animated = false;
  // Starts a frame with the file's own header, changing only the width and height in its first
  // eight bytes. `current` is set anew each time because growing `frames` may move its elements.
  auto begin = [&](std::uint32_t width, std::uint32_t height) {
    if (frames.size() >= kMaxFrames) return false;
    frames.emplace_back(kSignature, kSignature + 8);
    std::vector<std::uint8_t> header(ihdr.begin(), ihdr.end());
    for (int k = 0; k < 4; ++k) {
      header[k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
      header[4 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
    }
    AppendChunk(frames.back(), "IHDR", header);
    current = &frames.back();
    return true;
  };
  for (std::size_t i = 1; i < chunks->size(); ++i) {
    const Chunk& c = (*chunks)[i];
    if (c.type == "acTL") {
      animated = true;
    } else if (c.type == "fcTL") {
      // The number must be the next one expected, so a missing, repeated or swapped chunk refuses
      // the file.
      if (c.data.size() != 26 || ReadU32(c.data.data()) != sequence++) return std::nullopt;
      if (!begin(ReadU32(c.data.data() + 4), ReadU32(c.data.data() + 8))) return std::nullopt;
    } else if (c.type == "IDAT") {
      // Picture data with no fcTL before it, as in a plain PNG, opens a frame of the file's full
      // size.
      if (!current && !begin(ReadU32(ihdr.data()), ReadU32(ihdr.data() + 4))) return std::nullopt;
      AppendChunk(*current, "IDAT", c.data);
    } else if (c.type == "fdAT") {
      if (!current || c.data.size() < 4 || ReadU32(c.data.data()) != sequence++) return std::nullopt;
      // Without its four-byte sequence number, fdAT data is ordinary IDAT data.
      AppendChunk(*current, "IDAT", c.data.subspan(4));
    }
  }
  if (frames.empty()) return std::nullopt;
  // A plain PNG is its one picture.
  if (!animated && frames.size() > 1) frames.resize(1);
  // Added last, once no more picture data can arrive for a frame.
  for (auto& f : frames) AppendChunk(f, "IEND", {});
  return frames;
}

}  // namespace platform
