// Asset files that come after the start. In the browser the package the page
// loads before the app starts holds only the head of each colouring picture
// (its first kPngHeadBytes: the signature and the size), so that the menu
// does not wait for them; the page fetches the whole files in the
// background, and a picture wanted sooner is fetched when it is decoded. On
// the desktop every asset file is whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A PNG file's signature and its IHDR chunk: all that ReadPngSize reads.
inline constexpr std::size_t kPngHeadBytes = 33;

// True when the bytes read from an asset file, `size` of them, are only its head.
inline bool IsAssetHead(std::size_t size) { return size == kPngHeadBytes; }

// Asset files larger than this are not read whole.
inline constexpr std::uintmax_t kMaxAssetBytes = 256u << 20;

// The whole asset file `file` (a path under the asset folder): read again,
// and when it is still only its head, fetched from the page's site now on a
// worker thread (which may wait for the network). nullopt when it cannot be
// had: on the page's main thread before it arrived (which may not wait), or
// when the fetch fails (both logged "asset.not_fetched").
std::optional<std::string> WholeAssetFile(const std::filesystem::path& file);

}  // namespace platform
