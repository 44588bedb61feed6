// The browser's services (see system_services.h). What they hand to the
// page (an address, a file's bytes) goes through the functions of
// platform/web/pre.js, on the page's main thread, where the app's frames run.
#include <emscripten.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/services/share_request_text.h"
#include "platform/services/system_services.h"
#include "platform/store/new_file.h"

namespace platform {
namespace {

// Pictures and films larger than this are not handed to the page.
constexpr std::uintmax_t kMaxBytes = 256u << 20;

EM_JS(int, web_open_address, (const char* address), { return Module.tintoraOpenAddress(UTF8ToString(address)); });
EM_JS(int, web_download, (const char* name, const char* type, const void* bytes, int size), {
  return Module.tintoraDownload(UTF8ToString(name), UTF8ToString(type), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, web_share, (const char* name, const char* type, const void* bytes, int size, const char* title,
                        const char* text),
      {
        Module.tintoraShare(UTF8ToString(name), UTF8ToString(type), HEAPU8.slice(bytes, bytes + size),
                            UTF8ToString(title), UTF8ToString(text));
      });

std::string TypeOf(const std::filesystem::path& file) {
  return file.extension() == ".png" ? "image/png" : "application/octet-stream";
}

// A new tab (or the system's handler, for a store address); false when the
// browser refused it (a blocked pop-up).
class WebUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override {
    if (address.empty() || !web_open_address(address.c_str())) {
      log::Warn("url.open_failed", "the browser did not open \"" + address + "\"");
      return false;
    }
    log::Debug("opened " + address);
    return true;
  }
  // Phones' and tablets' browsers hand a store address to the store.
  StorePageForm storePageForm() const override { return StorePageForm::Market; }
};

// A page cannot wake a closed tab: reminders are said once and skipped.
class WebNotifications final : public Notifications {
 public:
  void CancelAll() override {}
  int Schedule(const NotificationDesc& desc) override {
    if (!said_) log::Info("reminders: a web page cannot schedule notifications; \"" + desc.title + "\" is not scheduled");
    said_ = true;
    return 0;
  }

 private:
  bool said_ = false;
};

// Saving to the gallery downloads the picture.
class WebGallery final : public GalleryBridge {
 public:
  std::int32_t AddImageToGallery(const std::string& path) override {
    std::string error;
    const std::optional<std::string> bytes = ReadWholeFile(path, kMaxBytes, error);
    const std::filesystem::path file(path);
    if (bytes && web_download(file.filename().c_str(), TypeOf(file).c_str(), bytes->data(),
                              static_cast<int>(bytes->size()))) {
      log::Info("gallery.downloaded " + path);
      return kAdded;
    }
    log::Warn("gallery.copy_failed", "the picture " + path + " was not downloaded: " +
                                         (bytes ? std::string("the browser refused it") : error));
    return kRefused;
  }
  void CallToast(const std::string& text, std::int32_t duration) override { ShowToast(text, duration); }
};

// The browser's share sheet with the first file where it takes files, else
// a download of it.
class WebShareSheet final : public ShareSheet {
 public:
  void Share(const ShareRequest& request) override {
    if (request.files.empty()) {
      log::Warn("share.no_file", "nothing to share: the request has no file");
      return;
    }
    std::string error;
    const std::filesystem::path file(request.files.front());
    const std::optional<std::string> bytes = ReadWholeFile(file, kMaxBytes, error);
    if (!bytes) {
      log::Warn("share.no_file", "cannot share " + file.string() + ": " + error);
      return;
    }
    log::Info("share.sheet \"" + request.title + "\"" + JoinedFiles(request.files));
    web_share(file.filename().c_str(), TypeOf(file).c_str(), bytes->data(), static_cast<int>(bytes->size()),
              request.title.c_str(), request.text.c_str());
  }
};

}  // namespace

SystemServices MakeSystemServices(const SystemServicesDesc&) {
  SystemServices s;
  s.urls = std::make_unique<WebUrlOpener>();
  s.reminders = std::make_unique<WebNotifications>();
  s.gallery = std::make_unique<WebGallery>();
  s.shareSheet = std::make_unique<WebShareSheet>();
  return s;
}

}  // namespace platform
