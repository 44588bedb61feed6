/*
 * Offers files to installed programs through GIO. Share stores the request, guesses the type of
 * its first file, and fills infos_->list and programs_ in the same order, so one index names the
 * same program in both. The view's callbacks lead to Launch and OpenFolder, which read that stored
 * state, so they act on the latest accepted request.
 */
#include "platform/services/share_sheet.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/services/share_request_text.h"
#include "platform/services/share_sheet_view.h"
#include "platform/services/url_opener.h"

namespace platform {
namespace {

struct GObjectUnref {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
using AppInfoPtr = std::unique_ptr<GAppInfo, GObjectUnref>;

// Whether a program registered for a type belongs in the sheet: every one
// does, also one that menus hide (NoDisplay=true, as some desktops' default
// picture viewers are installed), except one meant only for other desktops
// (OnlyShowIn, NotShowIn).
bool Offered(GAppInfo* info) {
  // With a null desktop name GIO checks against the running desktop, taken from
  // XDG_CURRENT_DESKTOP.
  if (G_IS_DESKTOP_APP_INFO(info)) return g_desktop_app_info_get_show_in(G_DESKTOP_APP_INFO(info), nullptr);
  return true;
}

// The programs registered for a content type, each once.
std::vector<AppInfoPtr> AppInfosFor(const std::string& contentType) {
  std::vector<AppInfoPtr> out;
  GList* all = g_app_info_get_all_for_type(contentType.c_str());
  for (GList* l = all; l; l = l->next) {
    auto* info = static_cast<GAppInfo*>(l->data);
    bool seen = false;
    for (const auto& kept : out) seen = seen || g_app_info_equal(kept.get(), info);
    // The GList holds its own reference to each entry and drops it below, so a kept program needs
    // another.
    if (!seen && Offered(info)) out.emplace_back(static_cast<GAppInfo*>(g_object_ref(info)));
  }
  g_list_free_full(all, g_object_unref);
  return out;
}

ShareProgram Describe(GAppInfo* info) {
  const char* id = g_app_info_get_id(info);
  const char* name = g_app_info_get_display_name(info);
  return {id ? id : "", name ? name : (id ? id : "")};
}

}  // namespace

// Defined here so that the header needs no GIO types; destroying the list releases each program's
// reference.
struct DesktopShareSheet::Infos {
  std::vector<AppInfoPtr> list;
};

std::string ContentTypeOf(const std::string& file) {
  // The first bytes settle a name that says nothing (or the wrong thing).
  guchar head[256];
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(head), sizeof head);
  // A file shorter than the buffer ends the read early, yet gcount still tells how many bytes
  // arrived. With 0, for an empty or unreadable file, the guess rests on the name alone.
  const gsize n = static_cast<gsize>(in.gcount());
  gchar* type = g_content_type_guess(file.c_str(), n ? head : nullptr, n, nullptr);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  std::string out = mime ? mime : "application/octet-stream";
  g_free(mime);
  g_free(type);
  return out;
}

std::vector<ShareProgram> ProgramsFor(const std::string& contentType) {
  std::vector<ShareProgram> out;
  for (const auto& info : AppInfosFor(contentType)) out.push_back(Describe(info.get()));
  return out;
}

DesktopShareSheet::DesktopShareSheet(const DesktopShareSheetDesc& desc) : desc_(desc), infos_(std::make_unique<Infos>()) {}
// Stays in this file because unique_ptr can delete Infos only where the type is complete.
DesktopShareSheet::~DesktopShareSheet() = default;

void DesktopShareSheet::Share(const ShareRequest& request) {
  if (request.files.empty()) {
    log::Warn("share.no_file", "a share without a file: no sheet opened");
    return;
  }
  // Stored only after the check above, so a refused request leaves the earlier one and its
  // programs in place.
  request_ = request;
  infos_->list = AppInfosFor(ContentTypeOf(request.files.front()));
  programs_.clear();
  for (const auto& info : infos_->list) programs_.push_back(Describe(info.get()));
  log::Info("share.sheet \"" + request.title + "\" " + std::to_string(programs_.size()) + " programs for" +
            JoinedFiles(request.files));

  ShareSheetView* view = ShareSheetView::current();
  if (!view) {
    log::Warn("share.no_sheet", "no share sheet view in this scene: nothing offered");
    return;
  }
  ShareSheetView::Content content{.title = request.title};
  for (const ShareProgram& p : programs_) content.choices.push_back(p.name);
  // The callbacks capture this, so the service must still exist whenever the view calls them.
  view->Open(content, {.choose = [this](int i) { Launch(i); },
                       .openFolder = [this] { OpenFolder(); },
                       .cancel = [] { log::Info("share.cancelled"); }});
}

bool DesktopShareSheet::Launch(int index) {
  // Before the first accepted Share programs_ is empty, so this turns down every index.
  if (index < 0 || index >= static_cast<int>(programs_.size())) return false;
  const std::string line = programs_[index].id + JoinedFiles(request_.files);
  if (!desc_.launch) {
    launched.push_back(line);
    log::Info("share.launch " + line);
    return true;
  }
  GList* files = nullptr;
  // Prepending avoids walking the list, and going backwards keeps the order: for files a, b, c it
  // grows as c, then b c, then a b c.
  for (auto it = request_.files.rbegin(); it != request_.files.rend(); ++it)
    files = g_list_prepend(files, g_file_new_for_path(it->c_str()));
  GError* error = nullptr;
  const bool ok = g_app_info_launch(infos_->list[index].get(), files, nullptr, &error);
  // Launching does not take over the list, so the files are released here on success and failure
  // alike.
  g_list_free_full(files, g_object_unref);
  if (!ok) {
    log::Warn("share.launch_failed", "cannot start " + programs_[index].name + ": " + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return false;
  }
  launched.push_back(line);
  log::Info("share.launch " + line);
  return true;
}

bool DesktopShareSheet::OpenFolder() {
  if (request_.files.empty()) return false;
  const std::string folder = std::filesystem::path(request_.files.front()).parent_path().string();
  gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
  // Only an absolute path converts: a bare "a.png" has an empty parent folder and ends here with a
  // null uri.
  if (!uri) {
    log::Warn("share.folder_uri", "no address for the folder " + folder);
    return false;
  }
  const std::string address = uri;
  g_free(uri);
  return OpenUrl(address);
}

}  // namespace platform
