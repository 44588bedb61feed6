/*
 * Keeps an image's GL texture, its optional CPU pixels and a count of pixel changes in step. The
 * factories check the size before a private constructor makes the GL name; storage follows at
 * once, through AllocateLevels, or for a deferred texture when glId() first calls Materialize.
 * deferred_ marks the waiting state: while it is set the GL name has no storage, so SetBaseLevel
 * and SetLevelsBelow turn away. CPU edits stay in pixels_ until Apply uploads them. Routes that
 * write the base image end in PixelsChanged, whose version number SpriteAtlas compares to spot an
 * outdated copy.
 */
#include "platform/gfx/texture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <string>

#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/render_target.h"
#include "platform/store/png_codec.h"

namespace platform {
namespace {
// Raised by both constructors and lowered by the destructor. It is a plain int, so textures must
// be made and destroyed on one thread.
int g_liveTextures = 0;
// The memcpy calls, bytes() and the GL transfers treat a Color32 array as tightly packed RGBA
// bytes; padding would shift every texel after the first.
static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");
}  // namespace

namespace {

// Runs before any allocation or GL call. The upper limit also bounds the byte counts: 8192 * 8192
// * 4 is 268435456, which still fits an int.
bool SizeAllowed(int width, int height, const char* caller) {
  if (width >= 1 && height >= 1 && width <= Texture::kMaxSide && height <= Texture::kMaxSide) return true;
  log::Error("gfx.texture_size", std::string(caller) + ": size " + std::to_string(width) + "x" +
                                     std::to_string(height) + " is not within 1.." +
                                     std::to_string(Texture::kMaxSide) + " a side");
  return false;
}

}  // namespace

// Its presence in deferred_ means "not uploaded yet". An invalid `pending` means no worker was
// started, and Materialize then calls `decode` itself.
struct Texture::DeferredDecode {
  DecodeFn decode;
  // Set once Prefetch started the decode; its destructor waits for it.
  std::future<std::optional<PixelImage>> pending;
};

std::unique_ptr<Texture> Texture::Create(const TextureDesc& desc) {
  if (!SizeAllowed(desc.width, desc.height, "Texture::Create")) return nullptr;
  std::vector<Color32> pixels(static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.height));
  return std::unique_ptr<Texture>(new Texture(desc, std::move(pixels)));
}

std::unique_ptr<Texture> Texture::FromImage(PixelImage&& image, const TextureDesc& desc) {
  if (!SizeAllowed(image.width, image.height, "Texture::FromImage")) return nullptr;
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // GL gets a bare pointer without a length, so a short buffer would be read past its end. A 2x3
  // image must bring exactly 24 bytes.
  if (image.rgba.size() != count * 4) {
    log::Warn("gfx.pixel_count", "Texture::FromImage: " + std::to_string(image.rgba.size()) + " bytes for a " +
                                     std::to_string(image.width) + "x" + std::to_string(image.height) + " image");
    return nullptr;
  }
  TextureDesc sized = desc;
  sized.width = image.width;
  sized.height = image.height;
  if (!desc.keepPixels) {
    // Uploaded straight from the image: no CPU copy is made at all.
    auto tex = std::unique_ptr<Texture>(new Texture(sized, std::vector<Color32>{}, image.rgba.data()));
    // Emptied only now, because the constructor above uploads from these bytes. Both branches
    // leave the caller's image without pixels.
    image.rgba = {};
    return tex;
  }
  std::vector<Color32> pixels(count);
  std::memcpy(pixels.data(), image.rgba.data(), image.rgba.size());
  image.rgba = {};
  return std::unique_ptr<Texture>(new Texture(sized, std::move(pixels)));
}

std::unique_ptr<Texture> Texture::FromImage(const PixelImage& image, std::future<std::vector<PixelImage>> levels,
                                           const TextureDesc& desc) {
  TextureDesc sized = desc;
  sized.width = image.width;
  sized.height = image.height;
  std::unique_ptr<Texture> tex = WithLevels(sized);
  // The size was taken from the image itself, so what can still fail here is a byte count that
  // does not match it.
  if (!tex || !tex->SetImage(image, std::move(levels))) return nullptr;
  return tex;
}

std::unique_ptr<Texture> Texture::WithLevels(const TextureDesc& desc) {
  if (!SizeAllowed(desc.width, desc.height, "Texture::WithLevels")) return nullptr;
  TextureDesc mipmapped = desc;
  mipmapped.mipmaps = true;
  std::vector<Color32> pixels;
  if (desc.keepPixels) pixels.resize(static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.height));
  // The constructor is told not to allocate, since AllocateLevels makes immutable storage for the
  // whole mip chain under the same name.
  auto tex = std::unique_ptr<Texture>(new Texture(mipmapped, std::move(pixels), nullptr, /*allocate=*/false));
  tex->AllocateLevels();
  return tex;
}

std::unique_ptr<Texture> Texture::Deferred(int width, int height, DecodeFn decode, const TextureDesc& desc) {
  if (!SizeAllowed(width, height, "Texture::Deferred")) return nullptr;
  TextureDesc sized = desc;
  sized.width = width;
  sized.height = height;
  auto deferred = std::make_unique<DeferredDecode>();
  // The function is copied here and then moved into source_: one copy goes with the deferred
  // state, the other stays so that Unload can defer the texture again.
  deferred->decode = decode;
  auto tex = std::unique_ptr<Texture>(new Texture(sized, std::move(deferred)));
  tex->source_ = std::move(decode);
  return tex;
}

Texture::Texture(const TextureDesc& desc, std::vector<Color32> pixels, const void* gpuOnlyRgba, bool allocate)
    : TextureSource(desc.width, desc.height, desc.filter, desc.wrap, desc.mipmaps), pixels_(std::move(pixels)) {
  ++g_liveTextures;
  glGenTextures(1, &tex_);
  ApplySampling(tex_);
  // Storage made and filled in one step: from the image's bytes for a
  // GPU-only texture made by FromImage, else from the CPU pixels.
  if (allocate) AllocateStorage(gpuOnlyRgba ? gpuOnlyRgba : pixels_.data());
  // Must follow the upload, which may have read pixels_: Create without keepPixels still sends its
  // transparent pixels to the GPU first.
  if (!desc.keepPixels) pixels_ = {};
}

Texture::Texture(const TextureDesc& desc, std::unique_ptr<DeferredDecode> deferred)
    : TextureSource(desc.width, desc.height, desc.filter, desc.wrap, desc.mipmaps), deferred_(std::move(deferred)) {
  ++g_liveTextures;
  glGenTextures(1, &tex_);
  ApplySampling(tex_);
}

void Texture::Prefetch() const {
  // A valid future means a worker already has the decode; starting another would replace that
  // future.
  if (!deferred_ || deferred_->pending.valid()) return;
  deferred_->pending = std::async(std::launch::async, deferred_->decode);
}

bool Texture::decoding() const { return deferred_ && deferred_->pending.valid(); }

bool Texture::decodeReady() const {
  if (!deferred_) return true;
  // Waiting zero seconds only polls. A deferred texture whose Prefetch was never called reports
  // false, as its next use decodes on the spot.
  return deferred_->pending.valid() &&
         deferred_->pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Texture::Materialize() const {
  // Precondition: deferred_ is set, which glId() checks. Moving it out first makes uploaded() true
  // and keeps later glId() calls from decoding again.
  std::unique_ptr<DeferredDecode> deferred = std::move(deferred_);
  // Blocks the calling thread either way: for the rest of a started prefetch, or for the whole
  // decode.
  std::optional<PixelImage> image = deferred->pending.valid() ? deferred->pending.get() : deferred->decode();
  auto* self = const_cast<Texture*>(this);
  // The first use may come while a draw is binding its textures: the
  // upload leaves the active unit and unit 0's binding as it found them.
  GLint activeUnit = GL_TEXTURE0, bound0 = 0, unpackAlignment = 4, unpackRow = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound0);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRow);
  // The destructor restores the state on both ways out, the failed decode included. Unit 0 is
  // selected to rebind its texture, and the caller's active unit comes last so that it stays
  // selected.
  struct Restore {
    GLint unit, bound, alignment, row;
    ~Restore() {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
      glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, row);
      glActiveTexture(static_cast<GLenum>(unit));
    }
  } restore{activeUnit, bound0, unpackAlignment, unpackRow};
  if (!image || image->width != width_ || image->height != height_ ||
      image->rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    log::Warn("gfx.deferred_decode", "a deferred " + std::to_string(width_) + "x" + std::to_string(height_) +
                                         " texture could not be decoded; it stays transparent");
    // Zeros are uploaded explicitly, because storage made from a null pointer has undefined
    // contents.
    const std::vector<Color32> clear(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    self->AllocateStorage(clear.data());
    return;
  }
  self->AllocateStorage(image->rgba.data());
}

void Texture::Unload() const {
  // Without source_ the pixels could not be made again, and a texture that is still deferred has
  // nothing to free.
  if (!source_ || deferred_) return;
  // A new, empty name: the driver frees the old one's storage (every level)
  // once the draws that read it are done.
  auto* self = const_cast<Texture*>(this);
  self->RenewName();
  deferred_ = std::make_unique<DeferredDecode>();
  deferred_->decode = source_;
  // pixelVersion_ stays as it is here; it rises when the next use decodes and allocates again.
  NoteContentChange();
}

// Overwrites level 0 in place, so storage of width_ x height_ must already exist. The mip levels
// derive from level 0 and are therefore generated after it.
void Texture::Upload(const void* rgba) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
  PixelsChanged();
}

Texture::~Texture() {
  --g_liveTextures;
  // Uses tex_ directly: glId() would run a pending decode just to delete its result.
  glDeleteTextures(1, &tex_);
}

int Texture::LiveCount() { return g_liveTextures; }

void Texture::RenewName() {
  glDeleteTextures(1, &tex_);
  glGenTextures(1, &tex_);
  // Filter and wrap settings belong to the GL texture object, so a new name needs them set again.
  ApplySampling(tex_);
  immutable_ = false;
}

void Texture::AllocateStorage(const void* rgba) {
  // glTexImage2D fails on a name whose storage came from glTexStorage2D, so such a texture gets a
  // fresh name first.
  if (immutable_) RenewName();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  if (rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // With no bytes given, level 0 is undefined and there is nothing to derive levels from; the
  // caller uploads afterwards, as LoadImage does.
  if (rgba && mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
  PixelsChanged();
}

namespace {

// How many levels a mipmapped texture of this size has, itself included.
int LevelCount(int width, int height) {
  int count = 1;
  // Halves the longer side, rounding down, until it is 1. For 256x64 that is 8 halvings, so 9
  // levels; for 5x3 the side goes 5, 2, 1, so 3 levels.
  for (int side = std::max(width, height); side > 1; side /= 2) ++count;
  return count;
}

}  // namespace

void Texture::AllocateLevels() {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glTexStorage2D(GL_TEXTURE_2D, LevelCount(width_, height_), GL_RGBA8, width_, height_);
  // Tells a later AllocateStorage, for instance after LoadImage brings another size, that this
  // name cannot be reused.
  immutable_ = true;
  PixelsChanged();
}

bool Texture::SetImage(const PixelImage& image, std::future<std::vector<PixelImage>> levels) {
  if (!SetBaseLevel(image)) return false;
  // get() waits for the worker, after the base image has gone up. An invalid future must not be
  // asked, so it becomes an empty list, which SetLevelsBelow answers by letting the GL generate
  // the levels.
  if (mipmaps_) SetLevelsBelow(levels.valid() ? levels.get() : std::vector<PixelImage>{});
  return true;
}

bool Texture::SetBaseLevel(const PixelImage& image) {
  const std::size_t texels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  // Every check comes before the first write, so a refusal leaves both CPU and GPU pixels
  // untouched.
  if (deferred_ || image.width != width_ || image.height != height_ || image.rgba.size() != texels * 4) {
    log::Warn("gfx.pixel_count", "Texture::SetImage: a " + std::to_string(image.width) + "x" +
                                     std::to_string(image.height) + " image for a " + std::to_string(width_) + "x" +
                                     std::to_string(height_) + " texture");
    return false;
  }
  // Only a texture that keeps CPU pixels has an array to update; its size equals the byte count
  // just checked.
  if (!pixels_.empty()) std::memcpy(pixels_.data(), image.rgba.data(), image.rgba.size());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  PixelsChanged();
  return true;
}

void Texture::SetLevelsBelow(const std::vector<PixelImage>& below) {
  if (!mipmaps_ || deferred_) return;
  const int count = LevelCount(width_, height_);
  // `below` leaves out the base image: a 256x64 texture needs 8 entries, from 128x32 through 4x1
  // and 2x1 to 1x1. A side that reaches 1 stays there while the other goes on halving.
  bool fit = static_cast<int>(below.size()) == count - 1;
  for (int level = 1, w = width_, h = height_; fit && level < count; ++level) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    const PixelImage& one = below[static_cast<std::size_t>(level - 1)];
    fit = one.width == w && one.height == h &&
          one.rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  // The base image is unchanged, so only the content change is noted and pixelVersion_ stays.
  NoteContentChange();
  if (!fit) {
    log::Warn("gfx.mip_levels", std::to_string(below.size()) + " mip levels given for a " + std::to_string(width_) +
                                    "x" + std::to_string(height_) + " texture, which has " +
                                    std::to_string(count - 1) + "; the GL makes them");
    // Reads level 0, so SetBaseLevel has to come first. It also replaces the whole chain, never
    // mixing given and generated levels.
    glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (int level = 1; level < count; ++level) {
    const PixelImage& one = below[static_cast<std::size_t>(level - 1)];
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, one.width, one.height, GL_RGBA, GL_UNSIGNED_BYTE, one.rgba.data());
  }
}

void Texture::PixelsChanged() {
  ++pixelVersion_;
  NoteContentChange();
}

void Texture::SamplingChanged() {
  // Sampling alone changes here, so frames are drawn again but pixelVersion_ does not move.
  ApplySampling(tex_);
  NoteContentChange();
}

std::span<const std::uint8_t> Texture::bytes() const {
  return {reinterpret_cast<const std::uint8_t*>(pixels_.data()), pixels_.size() * 4};
}

void Texture::SetPixel(int x, int y, Color32 c) {
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Rows run upwards from the bottom: in a texture 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

bool Texture::SetPixels(std::span<const Color32> pixels) {
  // A GPU-only texture has an empty array, so any span with pixels in it is refused.
  if (pixels.size() != pixels_.size()) {
    log::Warn("gfx.pixel_count", "Texture::SetPixels: got " + std::to_string(pixels.size()) +
                                     " pixels for a " + std::to_string(width_) + "x" + std::to_string(height_) +
                                     " texture");
    return false;
  }
  std::memcpy(pixels_.data(), pixels.data(), pixels.size_bytes());
  return true;
}

void Texture::Apply() {
  // A GPU-only texture has nothing to upload (its pixels went up once).
  if (pixels_.empty()) return;
  Upload(pixels_.data());
}

void Texture::ReadPixels(RectInt source, int destX, int destY) {
  const RenderTarget* active = RenderTarget::Active();
  const Vec2i targetSize = RenderTarget::ActiveSize();
  // Clip the source to the target, then the destination to the texture,
  // moving both by the same amount.
  RectInt src = RectInt::Intersect(source, {0, 0, targetSize.x, targetSize.y});
  // Example with a 100x100 target and a 32x32 texture: source {-10, 0, 50, 20} to (0, 0) is
  // clipped to {0, 0, 40, 20} and destX becomes 10.
  destX += src.x - source.x;
  destY += src.y - source.y;
  const RectInt dst = RectInt::Intersect({destX, destY, src.width, src.height}, {0, 0, width_, height_});
  if (dst.empty() || pixels_.empty()) return;
  // The second clip, carried back to the source: in that example dst is {10, 0, 22, 20}, so 22x20
  // pixels are read from (0, 0).
  src = {src.x + (dst.x - destX), src.y + (dst.y - destY), dst.width, dst.height};
  // Draws recorded in this frame are made first: the pixels read are theirs.
  if (GraphicsContext* gc = GraphicsContext::IfExists()) gc->FlushRecording();

  glBindFramebuffer(GL_READ_FRAMEBUFFER, active ? active->fbo() : 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Rows land straight in the pixel array: the row length is the texture's.
  glPixelStorei(GL_PACK_ROW_LENGTH, width_);
  // The screen's pixels start at the screen area's corner.
  const Vec2i origin = RenderTarget::ActiveOrigin();
  // The pointer starts at the first destination texel, and the row length set above skips the rest
  // of each texture row, so neighbouring pixels stay untouched.
  glReadPixels(origin.x + src.x, origin.y + src.y, src.width, src.height, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels_.data() + static_cast<std::size_t>(dst.y) * width_ + dst.x);
  // Back to tightly packed rows, or a later read of another width would be spaced by this
  // texture's.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

std::optional<std::vector<std::uint8_t>> Texture::EncodeToPng() const {
  // Made from the CPU pixels, so edits not yet sent by Apply are in the file.
  return EncodePng(width_, height_, bytes());
}

bool Texture::LoadImage(std::span<const std::uint8_t> file) {
  std::optional<PixelImage> image = DecodePng(file);
  if (!image) return false;
  // Noted before anything changes, so a texture without CPU pixels, deferred ones included, does
  // not gain them.
  const bool gpuOnly = pixels_.empty();
  if (deferred_ || image->width != width_ || image->height != height_) {
    // Checked before any member is touched, which keeps the texture unchanged on refusal.
    if (image->width > kMaxSide || image->height > kMaxSide) return false;
    // Drops the waiting decode, so a later glId() does not overwrite the loaded image; a running
    // prefetch is waited for here.
    deferred_.reset();
    width_ = image->width;
    height_ = image->height;
    // Only makes room at the new size, with undefined contents; the Upload or Apply below fills
    // it. An image of the same size reuses the existing storage.
    AllocateStorage();
  }
  if (gpuOnly) {
    Upload(image->rgba.data());
    return true;
  }
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  std::memcpy(pixels_.data(), image->rgba.data(), pixels_.size() * 4);
  Apply();
  return true;
}

}  // namespace platform
