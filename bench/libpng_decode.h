// libpng's simplified read path, the peer our record decode is measured
// against: a stored artwork record (Base64 of a PNG) read into a texture's
// pixels and uploaded, as the catalogue shows it.
#pragma once

#include <png.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/texture.h"
#include "platform/store/base64.h"
#include "platform/store/pixel_image.h"

namespace bench {

// The record's pixels, bottom row first; nullopt when it is not Base64 of a
// PNG libpng reads.
inline std::optional<platform::PixelImage> LibpngRecordPixels(const std::string& record) {
  const auto bytes = platform::Base64Decode(record);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!bytes || !png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  platform::PixelImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Bottom row first: a negative row stride.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), -out.width * 4, nullptr)) return std::nullopt;
  return out;
}

// nullptr when the record is not Base64 of a PNG libpng reads.
inline std::unique_ptr<platform::Texture> LibpngRecordTexture(const std::string& record) {
  const auto bytes = platform::Base64Decode(record);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!bytes || !png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) return nullptr;
  image.format = PNG_FORMAT_RGBA;
  auto tex = platform::Texture::Create({.width = static_cast<int>(image.width), .height = static_cast<int>(image.height)});
  // Bottom row first, as the texture keeps its pixels: a negative row stride.
  png_image_finish_read(&image, nullptr, tex->pixels().data(), -static_cast<int>(image.width) * 4, nullptr);
  tex->Apply();
  return tex;
}

}  // namespace bench
