/*
 * Moves paint images between textures and the preference store as encoded records. Writing copies
 * the pixels, encodes them, sets the string and then saves; reading finds the string, decodes it,
 * and fills a new texture. These calls share one store pointer and report failure or nothing found
 * while it is null. The worker write takes its store as an argument instead and never reads that
 * pointer.
 */
#include "painting/texture_store.h"

#include <cstring>

#include "painting/artwork_record.h"
#include "platform/core/log.h"
#include "platform/gfx/texture.h"
#include "platform/store/preference_store.h"

namespace tintora {

namespace {
platform::PreferenceStore* g_store = nullptr;
}  // namespace

void TextureStore::SetStore(platform::PreferenceStore* store) { g_store = store; }
platform::PreferenceStore* TextureStore::store() { return g_store; }

bool TextureStore::WriteTextureToStore(std::string_view tag, const platform::Texture& tex,
                                       const ArtworkExtras& extras) {
  if (!g_store) return false;
  platform::PixelImage image{tex.width(), tex.height(), {}};
  const auto bytes = tex.bytes();
  image.rgba.assign(bytes.begin(), bytes.end());
  const auto record = EncodeArtworkRecord(image, extras);
  if (!record) {
    platform::log::Warn("artwork.encode_failed", "the artwork under " + std::string(tag) + " could not be encoded");
    return false;
  }
  return WriteRecord(tag, *record);
}

bool TextureStore::WriteRecord(std::string_view tag, const std::string& record) {
  if (!g_store) return false;
  // The value is durable once SetString reports it; Save only folds the log
  // into the database file, and the record is kept even when that fails.
  if (!g_store->SetString(tag, record)) return false;
  g_store->Save();
  return true;
}

TextureStore::WorkerWrite TextureStore::EncodeAndWriteFromWorker(platform::PreferenceStore* store,
                                                                 const std::string& tag,
                                                                 const platform::PixelImage& image,
                                                                 const ArtworkExtras& extras) {
  // Encoding comes before the store check, so an image that cannot be encoded gives NotEncoded
  // even when there is no store.
  const std::optional<std::string> record = EncodeArtworkRecord(image, extras);
  if (!record) return WorkerWrite::NotEncoded;
  if (!store) return WorkerWrite::NotStored;
  // Starts false and is set through the lambda's reference, so the result below relies on the
  // lambda having run before WithWorkerConnection returns.
  bool stored = false;
  store->WithWorkerConnection([&](platform::PreferenceStore& connection) {
    stored = connection.SetString(tag, *record);
    if (stored) connection.Save();
  });
  return stored ? WorkerWrite::Stored : WorkerWrite::NotStored;
}

// Without a store this is false, even though no record exists.
bool TextureStore::Delete(std::string_view tag) { return g_store && g_store->DeleteKey(tag); }

std::optional<ArtworkExtras> TextureStore::ReadExtras(std::string_view tag, RecordFault* fault) {
  // Cleared first, so that the early returns below report None and not a value left from an
  // earlier call.
  if (fault) *fault = RecordFault::None;
  if (!g_store) return std::nullopt;
  const auto record = g_store->FindString(tag);
  if (!record) return std::nullopt;
  return ReadArtworkExtras(*record, fault);
}

bool TextureStore::HasNewerDraft(std::int32_t id) {
  // With no draft key the answer is false before either record is read.
  if (!g_store || !g_store->HasKey(DraftRecordKey(id))) return false;
  return DraftIsNewer(ReadExtras(DraftRecordKey(id)), ReadExtras(ArtworkRecordKey(id)));
}

std::unique_ptr<platform::Texture> TextureStore::ReadTextureFromStore(std::string_view tag, RecordFault* fault) {
  if (fault) *fault = RecordFault::None;
  if (!g_store) return nullptr;
  const auto record = g_store->FindString(tag);
  if (!record) return nullptr;
  auto image = DecodeArtworkRecord(*record, fault);
  if (!image) return nullptr;
  auto tex = platform::Texture::Create({.width = image->width, .height = image->height});
  if (!tex) return nullptr;
  auto px = tex->pixels();
  // The copy below takes its length from the decoded image, so only equal byte counts keep it
  // inside the texture's buffer. A mismatch returns null with the fault as the decoder left it.
  if (image->rgba.size() != px.size_bytes()) return nullptr;
  std::memcpy(px.data(), image->rgba.data(), image->rgba.size());
  tex->Apply();
  return tex;
}

}  // namespace tintora
