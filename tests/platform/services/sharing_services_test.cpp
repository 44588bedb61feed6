// The services that saving and sharing stand on, as the desktop has them
// and as tests script them: permissions, the gallery (the user's pictures
// folder and the toast), and the share sheet (the programs for a file, the
// in-app sheet, starting the program chosen).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_types.h"
#include "platform/services/gallery_bridge.h"
#include "platform/services/permissions.h"
#include "platform/services/service_types.h"
#include "platform/services/share_sheet.h"
#include "platform/services/share_sheet_view.h"
#include "platform/services/toast_view.h"
#include "platform/services/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The first bytes of a PNG file, enough for the content type.
const std::string kPngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, '\0');

// [SECTION] permissions

TEST(Permissions, WithoutAServiceEverythingIsGrantedAndTheDesktopGrantsToo) {
  EXPECT_TRUE(HasPermission("any"));
  RequestPermission("any");  // nothing to ask, nothing happens
  DesktopPermissions desktop;
  ServiceScope<Permissions> scope(desktop);
  EXPECT_TRUE(HasPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
}

TEST(Permissions, TheScriptedDoubleAnswersRequestsInOrderThenIgnoresThem) {
  ScriptedPermissions scripted;
  scripted.answers = {false, true};
  ServiceScope<Permissions> scope(scripted);
  const std::string p = "storage";
  EXPECT_FALSE(HasPermission(p));
  RequestPermission(p);
  EXPECT_FALSE(HasPermission(p)) << "the first request is refused";
  RequestPermission(p);
  EXPECT_TRUE(HasPermission(p)) << "the second is granted";
  RequestPermission(p);
  EXPECT_TRUE(HasPermission(p)) << "with no answers left a request changes nothing";
  EXPECT_EQ(scripted.requests, (std::vector<std::string>{p, p, p}));
}

// [SECTION] the gallery

TEST(ScriptedGallery, AnswersFromItsListThenItsStandingAnswerAndKeepsEveryCall) {
  ScriptedGallery g;
  g.answers = {GalleryBridge::kNotYet, GalleryBridge::kRefused};
  g.answer = GalleryBridge::kAdded;
  EXPECT_EQ(g.AddImageToGallery("/a.png"), GalleryBridge::kNotYet);
  EXPECT_EQ(g.AddImageToGallery("/a.png"), GalleryBridge::kRefused);
  EXPECT_EQ(g.AddImageToGallery("/b.png"), GalleryBridge::kAdded);
  g.CallToast("Image Saved", GalleryBridge::kShort);
  EXPECT_EQ(g.added, (std::vector<std::string>{"/a.png", "/a.png", "/b.png"}));
  EXPECT_EQ(g.toasts, (std::vector<std::string>{"Image Saved"}));
}

// GLib reads HOME, the user-dirs file and the XDG folders once a process,
// so each case that changes them runs in a fresh process of its own (the
// "threadsafe" death-test style starts the test program again for it). A
// case returns what went wrong ("" when nothing), which the child prints on
// stderr before it exits with 1.
#define EXPECT_IN_FRESH_PROCESS(check)                                             \
  do {                                                                             \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                \
    EXPECT_EXIT(                                                                   \
        {                                                                          \
          const std::string wrong = (check);                                       \
          if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());         \
          std::exit(wrong.empty() ? 0 : 1);                                        \
        },                                                                         \
        ::testing::ExitedWithCode(0), "");                                         \
  } while (false)

// A save under a home folder of its own: the user-dirs file (or none) and
// where the picture must land under HOME.
std::string SaveLandsIn(const char* userDirs, const char* folder) {
  testing_support::TempDir home;
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  if (userDirs) Write(home / ".config/user-dirs.dirs", userDirs);
  const fs::path art = home / "data/My Art/My Art 03-07-09_05-03-24.png";
  Write(art, kPngBytes);
  DesktopGallery gallery("Tintora");
  if (gallery.Folder() != home / folder) return "the folder is " + gallery.Folder().string();
  if (gallery.AddImageToGallery(art.string()) != GalleryBridge::kAdded) return "not added";
  if (gallery.AddImageToGallery(art.string()) != GalleryBridge::kAdded) return "not added twice";
  const fs::path landed = home / folder / "My Art 03-07-09_05-03-24.png";
  if (Read(landed) != kPngBytes) return "nothing (or something else) at " + landed.string();
  if (Read(home / folder / "My Art 03-07-09_05-03-24 (2).png") != kPngBytes)
    return "a second copy of the same name did not get \" (2)\"";
  return "";
}

TEST(DesktopGallery, ASaveLandsInThePicturesFolderThatUserDirsNamesElseInPictures) {
  EXPECT_IN_FRESH_PROCESS(SaveLandsIn("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder/Tintora"));
  EXPECT_IN_FRESH_PROCESS(SaveLandsIn(nullptr, "Pictures/Tintora"));
}

std::string UnwritableGalleryRefuses() {
  testing_support::TempDir home;
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  Write(home / "Pictures", "a file where the folder should be");
  Write(home / "art.png", kPngBytes);
  DesktopGallery gallery("Tintora");
  log::Capture cap;
  if (gallery.AddImageToGallery((home / "art.png").string()) != GalleryBridge::kRefused) return "unwritable: added";
  if (gallery.AddImageToGallery((home / "none.png").string()) != GalleryBridge::kRefused) return "no file: added";
  if (!cap.Has("gallery.copy_failed")) return "no gallery.copy_failed line";
  return "";
}

TEST(DesktopGallery, AGalleryThatCannotBeWrittenOrAFileThatIsNotThereIsRefused) {
  EXPECT_IN_FRESH_PROCESS(UnwritableGalleryRefuses());
}

// A stand-in program installed for PNG files in a temporary XDG data folder
// (its desktop file and the MIME cache that lists it): it copies the file it
// is started with to received.png beside it.
std::string InstalledProgramGetsTheFile() {
  testing_support::TempDir root;
  const fs::path share = root / "share";
  Write(root / "receive.sh", "cp \"$1\" \"" + (root / "received.png").string() + "\"\n");
  Write(share / "applications/tintora-test-viewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Test Picture Viewer\n"
        "Exec=/bin/sh " + (root / "receive.sh").string() + " %f\nMimeType=image/png;\n");
  // What update-desktop-database writes beside installed programs.
  Write(share / "applications/mimeinfo.cache", "[MIME Cache]\nimage/png=tintora-test-viewer.desktop;\n");
  setenv("XDG_DATA_HOME", share.c_str(), 1);
  setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
  // No session bus to tell about the start.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  const fs::path picture = root / "05-03-2024_15:07:09_My Shared Art.png";
  Write(picture, kPngBytes);
  if (ContentTypeOf(picture.string()) != "image/png") return "the type is " + ContentTypeOf(picture.string());

  DesktopShareSheet sheet({.launch = true});
  sheet.Share({.files = {picture.string()}, .title = "Select sharing app"});
  int ours = -1;
  for (std::size_t i = 0; i < sheet.programs().size(); ++i)
    if (sheet.programs()[i].id == "tintora-test-viewer.desktop") ours = static_cast<int>(i);
  if (ours < 0) return "the installed program is not listed";
  if (sheet.programs()[ours].name != "Test Picture Viewer") return "its name is " + sheet.programs()[ours].name;
  if (!sheet.Launch(ours)) return "it did not start";
  const fs::path received = root / "received.png";
  for (int i = 0; i < 100 && Read(received) != kPngBytes; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (Read(received) != kPngBytes) return "the program did not get the file";
  if (sheet.launched != std::vector<std::string>{"tintora-test-viewer.desktop " + picture.string()})
    return "not recorded as started";
  return "";
}

TEST(DesktopShareSheet, TheProgramsForAPngIncludeAnInstalledOneWhichStartsWithTheFile) {
  EXPECT_IN_FRESH_PROCESS(InstalledProgramGetsTheFile());
}

// Programs registered for PNG files in temporary XDG data folders, with no
// others installed: the sheet lists each, a menu-hidden one (NoDisplay, as
// a desktop's default picture viewer may be) too; only one meant for other
// desktops alone is left out.
std::string ProgramsHiddenFromMenusAreOffered() {
  testing_support::TempDir root;
  const fs::path apps = root / "share/applications";
  auto install = [&](const std::string& id, const std::string& extra) {
    Write(apps / id, "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=/bin/true %f\nMimeType=image/png;\n" +
                         extra);
  };
  install("hidden-viewer.desktop", "NoDisplay=true\n");
  install("plain-viewer.desktop", "");
  install("elsewhere-viewer.desktop", "OnlyShowIn=Elsewhere;\n");
  install("not-here-viewer.desktop", "NotShowIn=Here;\n");
  Write(apps / "mimeinfo.cache",
        "[MIME Cache]\nimage/png=hidden-viewer.desktop;plain-viewer.desktop;elsewhere-viewer.desktop;"
        "not-here-viewer.desktop;\n");
  setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  fs::create_directories(root / "system");
  setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (root / "config").c_str(), 1);
  setenv("XDG_CURRENT_DESKTOP", "Here", 1);
  std::vector<std::string> ids;
  for (const ShareProgram& p : ProgramsFor("image/png")) ids.push_back(p.id);
  std::sort(ids.begin(), ids.end());
  const std::vector<std::string> expected{"hidden-viewer.desktop", "plain-viewer.desktop"};
  if (ids != expected) {
    std::string got;
    for (const std::string& id : ids) got += " " + id;
    return "the programs are:" + got;
  }
  return "";
}

TEST(DesktopShareSheet, AProgramForPngsIsOfferedAlsoWhenMenusHideIt) {
  EXPECT_IN_FRESH_PROCESS(ProgramsHiddenFromMenusAreOffered());
}

// [SECTION] the in-app sheet and toast

// A small overlay built in code: the share sheet's panel with a title, a
// one-column list of rows copied from a template, and a no-programs note;
// the toast's card and text.
class OverlayTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    static const bool registered = [] {
      RegisterEngineTypes(ComponentRegistry::Default());
      RegisterServiceTypes(ComponentRegistry::Default());
      return true;
    }();
    (void)registered;
    SceneObject& root = scene().CreateObject("Overlay");
    root.AddComponent<RectTransform>();
    view_ = &root.AddComponent<ShareSheetView>();
    SceneObject& sheet = root.AddChild("Sheet");
    sheet.AddComponent<RectTransform>();
    view_->Sheet = &sheet;
    view_->Title = &sheet.AddChild("Title").AddComponent<Text>();
    SceneObject& list = sheet.AddChild("List");
    list.AddComponent<RectTransform>();
    auto& grid = list.AddComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 1;
    grid.cellSize = {400, 60};
    view_->Choices = &list;
    SceneObject& templates = sheet.AddChild("Templates");
    templates.SetActive(false);
    SceneObject& row = templates.AddChild("App");
    row.AddComponent<RectTransform>();
    row.AddComponent<Image>();
    auto& choice = row.AddComponent<ShareSheetChoice>();
    choice.label = &row.AddChild("Name").AddComponent<Text>();
    view_->ChoiceTemplate = &row;
    view_->NoChoices = &sheet.AddChild("NoApps");
    sheet.SetActive(false);

    toast_ = &root.AddComponent<ToastView>();
    toast_->Toast = &root.AddChild("Toast");
    toast_->Message = &toast_->Toast->AddChild("Message").AddComponent<Text>();
    toast_->Toast->SetActive(false);
    Frames(1);
  }

  ShareSheetView* view_ = nullptr;
  ToastView* toast_ = nullptr;
};

TEST_F(OverlayTest, TheSheetShowsItsTitleAndOneRowAProgramAndEachControlAnswersOnce) {
  std::vector<std::string> heard;
  auto open = [&](std::vector<std::string> names) {
    view_->Open({.title = "Select sharing app", .choices = std::move(names)},
                {.choose = [&](int i) { heard.push_back("choose " + std::to_string(i)); },
                 .openFolder = [&] { heard.push_back("folder"); },
                 .cancel = [&] { heard.push_back("cancel"); }});
  };
  open({"Viewer", "Editor"});
  ASSERT_TRUE(view_->isOpen());
  EXPECT_EQ(view_->Title->text(), "Select sharing app");
  ASSERT_EQ(view_->rows().size(), 2u);
  EXPECT_EQ(view_->rows()[1]->name(), "App1");
  EXPECT_EQ(view_->rows()[1]->GetComponent<ShareSheetChoice>()->label->text(), "Editor");
  EXPECT_FALSE(view_->NoChoices->activeSelf());

  view_->rows()[1]->GetComponent<ShareSheetChoice>()->Choose();
  EXPECT_FALSE(view_->isOpen());
  view_->Cancel();  // closed: no answer
  Frames(1);
  EXPECT_TRUE(view_->rows().empty()) << "the rows go with the sheet";

  open({});
  EXPECT_TRUE(view_->NoChoices->activeSelf()) << "no program: the note shows";
  view_->OpenFolder();
  open({"Viewer"});
  view_->Cancel();
  EXPECT_EQ(heard, (std::vector<std::string>{"choose 1", "folder", "cancel"}));
}

TEST_F(OverlayTest, TheDesktopSheetOffersTheFileAndStartsNothingWhenToldNotTo) {
  testing_support::TempDir dir;
  const fs::path picture = dir / "05-03-2024_15:07:09_My Shared Art.png";
  Write(picture, kPngBytes);
  RecordingUrlOpener urls;
  ServiceScope<UrlOpener> urlScope(urls);
  DesktopShareSheet sheet({.launch = false});
  // The programs are whatever this machine has for PNG files, maybe none;
  // a stand-in takes the first row's place so that a choice can be made.
  sheet.Share({.files = {picture.string()}, .title = "Select sharing app"});
  ASSERT_TRUE(view_->isOpen());
  EXPECT_EQ(view_->Title->text(), "Select sharing app");
  EXPECT_EQ(view_->rows().size(), sheet.programs().size());
  EXPECT_EQ(sheet.request().files, (std::vector<std::string>{picture.string()}));
  if (!sheet.programs().empty()) {
    view_->rows()[0]->GetComponent<ShareSheetChoice>()->Choose();
    EXPECT_EQ(sheet.launched, (std::vector<std::string>{sheet.programs()[0].id + " " + picture.string()}));
  }

  sheet.Share({.files = {picture.string()}, .title = "Select sharing app"});
  view_->OpenFolder();
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_EQ(urls.opened[0], "file://" + dir.path().string()) << "the file manager on the file's folder";
  EXPECT_FALSE(view_->isOpen());
}

TEST_F(OverlayTest, WithoutAFileOrASheetNothingOpens) {
  DesktopShareSheet sheet({.launch = false});
  log::Capture cap;
  sheet.Share({.files = {}, .title = "Select sharing app"});
  EXPECT_TRUE(cap.Has("share.no_file"));
  EXPECT_FALSE(view_->isOpen());
  Destroy(view_->object());
  Frames(1);
  sheet.Share({.files = {"/nowhere/a.png"}, .title = "Select sharing app"});
  EXPECT_TRUE(cap.Has("share.no_sheet"));
}

TEST_F(OverlayTest, AToastShowsForItsTimeFadesAtTheEndAndANewOneReplacesIt) {
  DesktopGallery gallery("Tintora");
  gallery.CallToast("Image Saved", GalleryBridge::kShort);
  EXPECT_TRUE(toast_->showing());
  EXPECT_EQ(toast_->Message->text(), "Image Saved");
  Frames(18);  // 1.8 s
  ASSERT_TRUE(toast_->showing());
  EXPECT_LT(toast_->Message->fadeAlpha(), 1.f) << "fading in its last 0.3 s";
  gallery.CallToast("The gallery did not answer.", GalleryBridge::kShort);
  EXPECT_EQ(toast_->Message->text(), "The gallery did not answer.");
  EXPECT_EQ(toast_->Message->fadeAlpha(), 1.f);
  Frames(19);
  EXPECT_TRUE(toast_->showing()) << "the new one has its own 2 s";
  Frames(2);
  EXPECT_FALSE(toast_->showing());
}

// A link tries its addresses in turn and stops at the first that opens;
// when none opens, the toast says so.
TEST_F(OverlayTest, ALinkTriesEachAddressInTurnAndAToastSaysWhenNoneOpens) {
  RecordingUrlOpener urls;
  ServiceScope<UrlOpener> scope(urls);
  urls.refused = {"appstream:org.example.app"};
  EXPECT_TRUE(OpenLink({"appstream:org.example.app", "https://example.org/app", "https://example.org/never"}));
  EXPECT_EQ(urls.opened, (std::vector<std::string>{"appstream:org.example.app", "https://example.org/app"}));
  EXPECT_FALSE(toast_->showing());

  urls.opened.clear();
  urls.result = false;
  EXPECT_FALSE(OpenLink("https://example.org/app"));
  EXPECT_EQ(urls.opened, std::vector<std::string>{"https://example.org/app"});
  ASSERT_TRUE(toast_->showing());
  EXPECT_EQ(toast_->Message->text(), "Could not open the link");
}

}  // namespace
