#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/store/fetched_asset.h"
#include "platform/store/new_file.h"

namespace platform {
namespace {

// A blocking fetch, which a worker may make: the bytes in memory from
// malloc (*out) and their count, or -1.
EM_JS(int, web_fetch_now, (const char* url, void** out), {
  var xhr = new XMLHttpRequest();
  xhr.open('GET', UTF8ToString(url), false);
  xhr.responseType = 'arraybuffer';
  try {
    xhr.send(null);
  } catch (e) {
    return -1;
  }
  if (xhr.status !== 200 || !xhr.response) return -1;
  var bytes = new Uint8Array(xhr.response);
  var p = _malloc(Math.max(1, bytes.length));
  if (!p) return -1;
  HEAPU8.set(bytes, p);
  HEAPU32[out >> 2] = p;
  return bytes.length;
});

}  // namespace

std::optional<std::string> WholeAssetFile(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> bytes = ReadWholeFile(file, kMaxAssetBytes, error);
  if (bytes && !bytes->empty() && !IsAssetHead(bytes->size())) return bytes;
  if (emscripten_is_main_browser_thread()) {
    log::Warn("asset.not_fetched", file.string() + " has not arrived yet");
    return std::nullopt;
  }
  // The page's files sit in the site at the same place as in the program's
  // file system.
  const std::string url = file.relative_path().string();
  void* data = nullptr;
  const int size = web_fetch_now(url.c_str(), &data);
  if (size < 0) {
    log::Warn("asset.not_fetched", "cannot fetch " + url);
    return std::nullopt;
  }
  std::string whole(static_cast<const char*>(data), static_cast<std::size_t>(size));
  std::free(data);
  return whole;
}

}  // namespace platform
