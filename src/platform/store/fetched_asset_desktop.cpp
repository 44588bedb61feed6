#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/store/fetched_asset.h"

namespace platform {

std::optional<std::vector<std::uint8_t>> WholeAssetFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    log::Warn("asset.not_fetched", "cannot read " + file.string());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace platform
