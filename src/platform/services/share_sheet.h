// The phone's share sheet: files offered to the other programs under a
// sheet title. Nothing is read back from the sheet.
//
// On the desktop the sheet is the in-app ShareSheetView listing the
// programs registered for the file's type (GIO's list for "image/png", say),
// plus "Open folder", which shows the file in the file manager through the
// address opener, and a cancel control; a chosen program is started with
// the files. The recording double keeps the requests.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ShareRequest {
  std::vector<std::string> files;  // full paths
  std::string title;               // the sheet's title
  std::string text;                // a message to send along; none when empty
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const ShareRequest& request) = 0;
};

// A program that can open a file.
struct ShareProgram {
  std::string id;    // the desktop file's id ("org.example.Viewer.desktop")
  std::string name;  // what a menu shows
};

// The content type of a file, from its name and first bytes ("image/png");
// "application/octet-stream" when nothing is known.
std::string ContentTypeOf(const std::string& file);
// The programs registered for `contentType`, in GIO's order (the default
// program first), menus' hidden ones (NoDisplay) included; only those meant
// for other desktops alone (OnlyShowIn, NotShowIn) are left out.
std::vector<ShareProgram> ProgramsFor(const std::string& contentType);

struct DesktopShareSheetDesc {
  // Start the program chosen; false: only log "share.launch ID FILE..."
  // (a run without a desktop, tests).
  bool launch = true;
};

class DesktopShareSheet final : public ShareSheet {
 public:
  explicit DesktopShareSheet(const DesktopShareSheetDesc& desc = {});
  ~DesktopShareSheet() override;

  // Opens the sheet for the request (the programs for its first file's
  // type). Without a ShareSheetView in the scene nothing opens (logged
  // "share.no_sheet"); a request without files is refused ("share.no_file").
  void Share(const ShareRequest& request) override;

  // The sheet's answers.
  // Starts program `index` of programs() with the files; false (logged
  // "share.launch_failed") when it does not start.
  bool Launch(int index);
  // Shows the first file's folder in the file manager.
  bool OpenFolder();

  // What the open (or last) sheet offers and shares.
  const std::vector<ShareProgram>& programs() const { return programs_; }
  const ShareRequest& request() const { return request_; }
  // "ID FILE..." for each program started (or, without launching, logged).
  std::vector<std::string> launched;

 private:
  struct Infos;  // the GIO objects behind programs_
  DesktopShareSheetDesc desc_;
  ShareRequest request_;
  std::vector<ShareProgram> programs_;
  std::unique_ptr<Infos> infos_;
};

class RecordingShareSheet final : public ShareSheet {
 public:
  void Share(const ShareRequest& request) override;
  std::vector<ShareRequest> requests;
};

}  // namespace platform
