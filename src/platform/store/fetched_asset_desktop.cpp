/*
 * Reads asset files straight from the disk, since here they are whole, and logs a failed read
 * before returning its empty result.
 */
#include "platform/core/log.h"
#include "platform/store/fetched_asset.h"
#include "platform/store/new_file.h"

namespace platform {

std::optional<std::string> WholeAssetFile(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> bytes = ReadWholeFile(file, kMaxAssetBytes, error);
  if (!bytes) log::Warn("asset.not_fetched", error);
  return bytes;
}

}  // namespace platform
