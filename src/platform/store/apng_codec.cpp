#include "platform/store/apng_codec.h"

#include <libdeflate.h>

#include <algorithm>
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
// The most bytes of composed pictures DecodeApng hands out.
constexpr std::size_t kMaxComposedBytes = std::size_t{2} << 30;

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

// The rectangle, in PNG rows (the top row first), where two images of one
// size differ; empty (w == 0) when they are the same.
struct Region {
  int x = 0, y = 0, w = 0, h = 0;
};
Region ChangedRect(const PixelImage& before, const PixelImage& now) {
  const int w = now.width, h = now.height;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  int low = h, high = -1, left = w, right = -1;  // rows counted from the bottom
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* a = before.rgba.data() + before.Offset(0, y);
    const std::uint8_t* b = now.rgba.data() + now.Offset(0, y);
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    low = std::min(low, y);
    high = y;
    int x = 0;
    while (std::memcmp(a + x * 4, b + x * 4, 4) == 0) ++x;
    int last = w - 1;
    while (std::memcmp(a + last * 4, b + last * 4, 4) == 0) --last;
    left = std::min(left, x);
    right = std::max(right, last);
  }
  if (high < 0) return {};
  return {left, h - 1 - high, right - left + 1, high - low + 1};
}

// The pixels of `r` (PNG rows) as a bottom-up image of its own.
PixelImage Crop(const PixelImage& image, const Region& r) {
  PixelImage out{r.w, r.h, {}};
  out.rgba.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) * 4);
  const int bottom = image.height - r.y - r.h;  // bottom-up row of the rectangle's lowest row
  for (int row = 0; row < r.h; ++row)
    std::memcpy(out.rgba.data() + out.Offset(0, row), image.rgba.data() + image.Offset(r.x, bottom + row),
                static_cast<std::size_t>(r.w) * 4);
  return out;
}

// A frame as it is written: the pictures it stands for, its rectangle and
// its delay.
struct OutFrame {
  const PixelImage* image = nullptr;
  Region rect;
  int delayMs = 0;
};

int ClampDelay(int ms) { return ms < 1 ? 1 : (ms > 65535 ? 65535 : ms); }

// The frames of one animation: a picture identical to the one before adds
// its delay to that one's frame (while the sum fits a frame's delay); every
// later frame covers only the rectangle that changed since the one before.
std::vector<OutFrame> Plan(std::span<const ApngFrame> frames) {
  const int w = frames[0].image->width, h = frames[0].image->height;
  std::vector<OutFrame> out{{frames[0].image, {0, 0, w, h}, ClampDelay(frames[0].delayMs)}};
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const int delay = ClampDelay(frames[i].delayMs);
    Region changed = ChangedRect(*frames[i - 1].image, *frames[i].image);
    if (changed.w == 0 && out.back().delayMs + delay <= 65535) {
      out.back().delayMs += delay;
      continue;
    }
    // A frame must cover a pixel: an unchanged picture whose delay no
    // longer fits rewrites one pixel as it was.
    if (changed.w == 0) changed = {0, 0, 1, 1};
    out.push_back({frames[i].image, changed, delay});
  }
  return out;
}


// One frame of a file: a PNG file of its own and its fcTL chunk's data
// (empty for a picture that is not part of the animation).
struct FramePart {
  std::vector<std::uint8_t> png;
  std::vector<std::uint8_t> control;
};

struct Split {
  std::vector<FramePart> frames;
  std::uint32_t width = 0, height = 0;
  bool animated = false;
};

std::optional<Split> SplitFrames(std::span<const std::uint8_t> file) {
  const std::optional<std::vector<Chunk>> chunks = Chunks(file);
  if (!chunks || chunks->empty() || chunks->front().type != "IHDR" || chunks->front().data.size() != 13)
    return std::nullopt;
  const std::span<const std::uint8_t> ihdr = chunks->front().data;
  Split split;
  split.width = ReadU32(ihdr.data());
  split.height = ReadU32(ihdr.data() + 4);
  std::vector<FramePart>& frames = split.frames;
  FramePart* current = nullptr;
  std::uint32_t sequence = 0;
  auto begin = [&](std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> control) {
    if (frames.size() >= kMaxFrames) return false;
    frames.push_back({std::vector<std::uint8_t>(kSignature, kSignature + 8), {control.begin(), control.end()}});
    std::vector<std::uint8_t> header(ihdr.begin(), ihdr.end());
    for (int k = 0; k < 4; ++k) {
      header[k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
      header[4 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
    }
    AppendChunk(frames.back().png, "IHDR", header);
    current = &frames.back();
    return true;
  };
  for (std::size_t i = 1; i < chunks->size(); ++i) {
    const Chunk& c = (*chunks)[i];
    if (c.type == "acTL") {
      split.animated = true;
    } else if (c.type == "fcTL") {
      if (c.data.size() != 26 || ReadU32(c.data.data()) != sequence++) return std::nullopt;
      if (!begin(ReadU32(c.data.data() + 4), ReadU32(c.data.data() + 8), c.data)) return std::nullopt;
    } else if (c.type == "IDAT") {
      if (!current && !begin(split.width, split.height, {})) return std::nullopt;
      AppendChunk(current->png, "IDAT", c.data);
    } else if (c.type == "fdAT") {
      if (!current || c.data.size() < 4 || ReadU32(c.data.data()) != sequence++) return std::nullopt;
      AppendChunk(current->png, "IDAT", c.data.subspan(4));
    }
  }
  if (frames.empty()) return std::nullopt;
  // A plain PNG is its one picture.
  if (!split.animated && frames.size() > 1) frames.resize(1);
  for (auto& f : frames) AppendChunk(f.png, "IEND", {});
  return split;
}

// Draws `part` (bottom-up) over the canvas at (x, y), y counted from the
// canvas's top: in its place (source), or alpha-composited over it (over).
void Compose(PixelImage& canvas, const PixelImage& part, std::uint32_t x, std::uint32_t y, bool over) {
  for (int row = 0; row < part.height; ++row) {
    const int canvasRow = canvas.height - 1 - (static_cast<int>(y) + part.height - 1 - row);
    std::uint8_t* to = canvas.rgba.data() + canvas.Offset(static_cast<int>(x), canvasRow);
    const std::uint8_t* from = part.rgba.data() + part.Offset(0, row);
    if (!over) {
      std::memcpy(to, from, static_cast<std::size_t>(part.width) * 4);
      continue;
    }
    for (int px = 0; px < part.width; ++px, to += 4, from += 4) {
      const unsigned a = from[3], back = to[3] * (255u - a) / 255u, outA = a + back;
      for (int k = 0; k < 3; ++k)
        to[k] = outA == 0 ? 0 : static_cast<std::uint8_t>((from[k] * a + to[k] * back + outA / 2) / outA);
      to[3] = static_cast<std::uint8_t>(outA);
    }
  }
}

void Clear(PixelImage& canvas, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  for (std::uint32_t row = 0; row < h; ++row) {
    const int canvasRow = canvas.height - 1 - static_cast<int>(y + row);
    std::memset(canvas.rgba.data() + canvas.Offset(static_cast<int>(x), canvasRow), 0, static_cast<std::size_t>(w) * 4);
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeApng(std::span<const ApngFrame> frames, int plays) {
  if (frames.empty() || !frames[0].image) {
    log::Warn("png.encode_invalid", "APNG not written: no frames");
    return std::nullopt;
  }
  const int w = frames[0].image->width, h = frames[0].image->height;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const PixelImage* image = frames[i].image;
    if (!image || image->width != w || image->height != h ||
        image->rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
      log::Warn("png.encode_invalid", "APNG not written: frame " + std::to_string(i) + " is not the first frame's size");
      return std::nullopt;
    }
  }
  const std::vector<OutFrame> plan = Plan(frames);
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const OutFrame& f = plan[i];
    const std::optional<std::vector<std::uint8_t>> png =
        i == 0 ? EncodePng(*f.image) : EncodePng(Crop(*f.image, f.rect));
    if (!png) return std::nullopt;
    const std::optional<std::vector<Chunk>> chunks = Chunks(*png);
    if (!chunks) return std::nullopt;
    if (i == 0) {
      for (const Chunk& c : *chunks)
        if (c.type == "IHDR") AppendChunk(out, "IHDR", c.data);
      std::vector<std::uint8_t> actl;
      PutU32(actl, static_cast<std::uint32_t>(plan.size()));
      PutU32(actl, static_cast<std::uint32_t>(plays < 0 ? 0 : plays));
      AppendChunk(out, "acTL", actl);
    }
    std::vector<std::uint8_t> fctl;
    PutU32(fctl, sequence++);
    PutU32(fctl, static_cast<std::uint32_t>(f.rect.w));
    PutU32(fctl, static_cast<std::uint32_t>(f.rect.h));
    PutU32(fctl, static_cast<std::uint32_t>(f.rect.x));
    PutU32(fctl, static_cast<std::uint32_t>(f.rect.y));
    PutU16(fctl, static_cast<std::uint16_t>(f.delayMs));
    PutU16(fctl, 1000);  // the delay in milliseconds
    fctl.push_back(0);   // dispose: none (the next frame draws over this one)
    fctl.push_back(0);   // blend: source (the rectangle replaces what was there)
    AppendChunk(out, "fcTL", fctl);
    for (const Chunk& c : *chunks) {
      if (c.type != "IDAT") continue;
      if (i == 0) {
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

std::optional<std::vector<std::vector<std::uint8_t>>> SplitApngFrames(std::span<const std::uint8_t> file) {
  std::optional<Split> split = SplitFrames(file);
  if (!split) return std::nullopt;
  std::vector<std::vector<std::uint8_t>> pngs;
  for (FramePart& f : split->frames) pngs.push_back(std::move(f.png));
  return pngs;
}

std::optional<std::vector<ApngPicture>> DecodeApng(std::span<const std::uint8_t> file) {
  const std::optional<Split> split = SplitFrames(file);
  if (!split) return std::nullopt;
  const std::uint32_t W = split->width, H = split->height;
  if (W == 0 || H == 0 || W > kPngMaxSide || H > kPngMaxSide) return std::nullopt;
  const std::size_t canvasBytes = std::size_t{W} * H * 4;
  if (split->frames.size() * canvasBytes > kMaxComposedBytes) return std::nullopt;
  PixelImage canvas{static_cast<int>(W), static_cast<int>(H), std::vector<std::uint8_t>(canvasBytes, 0)};
  std::vector<ApngPicture> pictures;
  for (const FramePart& f : split->frames) {
    std::optional<PixelImage> part = DecodePng(f.png);
    if (!part) return std::nullopt;
    if (f.control.empty()) {
      // The picture before the first fcTL is an animation's frame only when it has one.
      if (split->animated) continue;
      if (part->width != canvas.width || part->height != canvas.height) return std::nullopt;
      pictures.push_back({std::move(*part), 0});
      continue;
    }
    const std::uint8_t* c = f.control.data();
    const std::uint32_t w = ReadU32(c + 4), h = ReadU32(c + 8), x = ReadU32(c + 12), y = ReadU32(c + 16);
    const std::uint16_t num = static_cast<std::uint16_t>(c[20] << 8 | c[21]);
    const std::uint16_t den = static_cast<std::uint16_t>(c[22] << 8 | c[23]);
    const std::uint8_t dispose = c[24], blend = c[25];
    if (x > W || y > H || w > W - x || h > H - y || dispose > 2 || blend > 1) return std::nullopt;
    if (static_cast<std::uint32_t>(part->width) != w || static_cast<std::uint32_t>(part->height) != h)
      return std::nullopt;
    PixelImage before;
    if (dispose == 2) before = canvas;
    Compose(canvas, *part, x, y, blend == 1);
    pictures.push_back({canvas, static_cast<int>(std::uint32_t{num} * 1000 / (den == 0 ? 100u : den))});
    if (dispose == 1) Clear(canvas, x, y, w, h);
    if (dispose == 2) canvas = std::move(before);
  }
  if (pictures.empty()) return std::nullopt;
  return pictures;
}

}  // namespace platform
