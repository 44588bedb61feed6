// The chunks of a PNG file around its pixel data, as the encoders write
// them: the signature, IHDR (8-bit RGBA, not interlaced), the text chunks
// and private chunks, one IDAT chunk and IEND.
//
//   const auto head = PngFileLayout::Plan(w, h, rgba.size(), text, chunks);   // checked
//   std::vector<std::uint8_t> file(head->headBytes() + data_bound + PngFileLayout::kTailBytes);
//   std::uint8_t* data = head->WriteHead(file.data());   // the IDAT data goes here
//   file.resize(head->WriteTail(file.data(), data_bytes));
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/store/png_codec.h"

namespace platform {

class PngFileLayout {
 public:
  // The IDAT chunk's CRC and the IEND chunk.
  static constexpr std::size_t kTailBytes = 4 + 12;

  // Checks the size against the limits, the pixel bytes against the size
  // and the extra chunks; std::nullopt, with a log warning
  // "png.encode_invalid", when any is refused. `text` and `chunks` must
  // outlive the layout.
  static std::optional<PngFileLayout> Plan(int width, int height, std::size_t rgba_bytes, const PngTextChunks& text,
                                           const PngPrivateChunks& chunks);

  // Bytes from the signature to the IDAT chunk's type.
  std::size_t headBytes() const { return headBytes_; }
  // Writes those bytes at `file`; returns where the IDAT data starts.
  std::uint8_t* WriteHead(std::uint8_t* file) const;
  // Completes a file whose IDAT data (`data_bytes` of it) follows its head:
  // the IDAT length and CRC, then IEND. Returns the file's size; 0, with a
  // log warning "png.encode_invalid", when the data is too large for one
  // chunk.
  std::size_t WriteTail(std::uint8_t* file, std::size_t data_bytes) const;

 private:
  PngFileLayout(int width, int height, const PngTextChunks& text, const PngPrivateChunks& chunks,
                std::size_t headBytes)
      : width_(width), height_(height), text_(&text), chunks_(&chunks), headBytes_(headBytes) {}

  int width_, height_;
  const PngTextChunks* text_;
  const PngPrivateChunks* chunks_;
  std::size_t headBytes_;
};

}  // namespace platform
