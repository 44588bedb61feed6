// One image per key in the preference store: the key's string value is the
// artwork record of the image (Base64 of a PNG, top row first; see
// artwork_record.h). Reading checks the value at the border: an absent or
// empty value, text that is not Base64, bytes that are not a PNG, or a PNG
// over the codec's size limits (checked from its header, before any pixel
// buffer exists) all read as no texture.
//
// The store is an app service: the app hands it over once with SetStore
// before any scene is built. Without one, nothing is written and every
// read finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "painting/artwork_record.h"

namespace platform {
class PreferenceStore;
class Texture;
}  // namespace platform

namespace tintora {

class TextureStore {
 public:
  // The store records go to (not owned; must outlive its use). nullptr: none.
  static void SetStore(platform::PreferenceStore* store);
  static platform::PreferenceStore* store();

  // Stores `tex`'s CPU pixels (with `extras`) under `tag` and folds the
  // store's log into its file at once. True once the record is durable;
  // false (nothing stored) without a store, for an image the PNG encoder
  // refuses, or when the store cannot write (a full disk, a read-only data
  // folder).
  static bool WriteTextureToStore(std::string_view tag, const platform::Texture& tex, const ArtworkExtras& extras = {});
  // Stores a record already encoded (EncodeArtworkRecord), as above.
  static bool WriteRecord(std::string_view tag, const std::string& record);

  // How a record written off the main thread ended.
  enum class WorkerWrite { Stored, NotEncoded, NotStored };
  // Encodes `image` with `extras` and stores the record under `tag` in
  // `store`, as WriteRecord does, but on the calling worker thread through
  // the store's worker connection (PreferenceStore::WithWorkerConnection), so
  // that neither the encode nor the durable write holds up the main loop.
  // NotStored without a store. Stored once the record is durable.
  static WorkerWrite EncodeAndWriteFromWorker(platform::PreferenceStore* store, const std::string& tag,
                                              const platform::PixelImage& image, const ArtworkExtras& extras);
  // Removes the record under `tag`; true when it is gone (or was never there).
  static bool Delete(std::string_view tag);
  // The extras of the record under `tag` (see artwork_record.h), without
  // decoding its pixels; std::nullopt when there is none or it is refused
  // (then `fault`, when given, says why; None for a record not there).
  static std::optional<ArtworkExtras> ReadExtras(std::string_view tag, RecordFault* fault = nullptr);
  // Whether picture `id` has a draft newer than its finished record (it
  // opens from the draft; its thumbnail says it is in progress).
  static bool HasNewerDraft(std::int32_t id);
  // A new texture (no mip levels, bilinear) decoded from the value under
  // `tag`, taking the stored image's size; nullptr when there is none or it
  // is refused (`fault` as for ReadExtras).
  static std::unique_ptr<platform::Texture> ReadTextureFromStore(std::string_view tag, RecordFault* fault = nullptr);
};

}  // namespace tintora
