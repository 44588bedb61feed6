// The gallery save and the share, with scripted services and a fixed clock.
#include "sharing/share_manager.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"
#include "share_fixture.h"
#include "sound/sound_manager.h"

namespace {

namespace fs = std::filesystem;
using platform::GalleryBridge;
using tintora::ShareManager;
using Save = share_test::ShareTest;

// The name a save gets at the fixture's fixed time of 15:07:09 on 5 March 2024, where the 12-hour
// clock turns 15 into 03. Further saves in one test meet the same second and get a number after
// it.
constexpr const char* kName = "My Art 03-07-09_05-03-24.png";

// Reads the whole file unaltered. A file that cannot be opened gives an empty string, not an
// error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded file's pixels equal the artwork's.
bool HoldsArtwork(const fs::path& file, const platform::Texture& art) {
  // The bytes stay in a named string because the decoder is handed only a pointer and a length
  // into them.
  const std::string bytes = Read(file);
  const auto image = platform::DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (!image || image->width != art.width() || image->height != art.height()) return false;
  const auto want = art.bytes();
  // With both ends given, std::equal also compares the lengths, so a short image counts as
  // different and is not read past its end.
  return std::equal(want.begin(), want.end(), image->rgba.begin(), image->rgba.end());
}

// [SECTION] the gallery save

TEST_F(Save, ABridgeThatSaysYesAtOnceIsAskedOnceAndTheOutcomeFollowsHalfASecondLater) {
  auto art = Artwork();
  const double start = Now();
  share().SaveToGallery(*art);
  ASSERT_EQ(FilesIn(myArt()), std::vector<std::string>{kName}) << "written at once";
  EXPECT_TRUE(HoldsArtwork(myArt() / kName, *art));
  EXPECT_EQ(gallery().added, std::vector<std::string>{(myArt() / kName).string()}) << "asked at once";
  // Half a second is 8 frames of 1/16 s: after 7 there must be no outcome and the 8th must bring
  // it, which pins the wait to a single frame.
  Step(FramesIn(0.5) - 1);
  EXPECT_TRUE(outcomes().empty());
  Step(1);
  ASSERT_EQ(outcomes().size(), 1u);
  EXPECT_EQ(outcomes()[0].message, (myArt() / kName).string());
  // Comparing doubles for equality is fine here, as sums of 1/16 are exact.
  EXPECT_EQ(outcomes()[0].at - start, 0.5);
  // 16 more frames show that a finished save neither asks the bridge again nor repeats its toast
  // or sound.
  Step(FramesIn(1));
  EXPECT_EQ(gallery().added.size(), 1u);
  EXPECT_EQ(gallery().toasts, std::vector<std::string>{"Image Saved"});
  EXPECT_EQ(SoundsOf("photo_saved"), 1u);
  EXPECT_EQ(share().savesRunning(), 0);
}

// Attempt n comes at (n - 1) * 0.5 s, so the first is at 0 s and the 30th at 14.5 s. The time-out
// is reported one second after the last attempt, at 15.5 s.
TEST_F(Save, ABridgeThatNeverSaysYesIsAskedThirtyTimesThenTheSaveTimesOutWithItsOwnMessage) {
  gallery().answer = GalleryBridge::kNotYet;
  auto art = Artwork();
  const double start = Now();
  share().SaveToGallery(*art);
  // 14.5 s is 232 frames; 231 of them end at 14.4375 s, just before the 30th attempt is due.
  Step(FramesIn(14.5) - 1);  // the 29th attempt was at 14.0 s
  EXPECT_EQ(gallery().added.size(), 29u);
  Step(1);
  EXPECT_EQ(gallery().added.size(), 30u) << "the last attempt at 14.5 s";
  // 15 frames reach 15.4375 s, and the single frame after them lands on 15.5 s.
  Step(FramesIn(1) - 1);
  EXPECT_TRUE(outcomes().empty());
  Step(1);
  ASSERT_EQ(outcomes().size(), 1u);
  EXPECT_EQ(outcomes()[0].message, "TIMEOUT");
  EXPECT_EQ(outcomes()[0].at - start, 15.5);
  Step(FramesIn(2));
  EXPECT_EQ(gallery().added.size(), 30u);
  EXPECT_EQ(gallery().toasts, std::vector<std::string>{ShareManager::kTimeoutToast});
  EXPECT_EQ(SoundsOf("photo_saved"), 0u) << "no \"saved\" sound after a failure";
  EXPECT_EQ(FilesIn(myArt()), std::vector<std::string>{kName}) << "the picture stays in My Art";
}

// The bridge's answer decides the end: 0 means ask again half a second later, 2 ends as "DENIED",
// and another non-zero code, 1 or 7 here, counts as saved and reports the path.
TEST_F(Save, EachAnswerOfTheBridgeEndsInItsOwnOutcome) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> answers;
    bool path;  // the outcome is the file's path
    const char* message;
    const char* toast;
    std::size_t calls;
  };
  const Case cases[] = {
      {"refused", {2}, false, "DENIED", ShareManager::kDeniedToast, 1},
      {"not yet, then yes", {0, 0, 1}, true, "", ShareManager::kSavedToast, 3},
      {"not yet, then refused", {0, 2}, false, "DENIED", ShareManager::kDeniedToast, 2},
      {"another non-zero code", {7}, true, "", ShareManager::kSavedToast, 1},
  };
  for (const Case& c : cases) {
    gallery().answers.assign(c.answers.begin(), c.answers.end());
    // The cases share one fixture, so the double's lists are emptied for each. Outcomes and sounds
    // can only be read from here and keep growing, so they are compared with the counts taken
    // before the save.
    gallery().added.clear();
    gallery().toasts.clear();
    const std::size_t before = outcomes().size(), saved = SoundsOf("photo_saved");
    auto art = Artwork();
    share().SaveToGallery(*art);
    // Half a second for each attempt and one frame to spare. With three calls the bridge is asked
    // at 0, 0.5 and 1.0 s and the outcome comes at 1.5 s, so 24 + 1 frames are run.
    Step(FramesIn(0.5 * static_cast<double>(c.calls)) + 1);
    ASSERT_EQ(outcomes().size(), before + 1) << c.what;
    const std::string& message = outcomes().back().message;
    // Only the folder is compared, since the fixed clock makes later cases end in a numbered name.
    if (c.path)
      EXPECT_EQ(fs::path(message).parent_path(), myArt()) << c.what;
    else
      EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(gallery().added.size(), c.calls) << c.what;
    EXPECT_EQ(gallery().toasts, std::vector<std::string>{c.toast}) << c.what;
    EXPECT_EQ(SoundsOf("photo_saved") - saved, c.path ? 1u : 0u) << c.what;
    Step(FramesIn(2));  // the toast goes
  }
  EXPECT_EQ(FilesIn(myArt()).size(), 4u) << "every picture stays in My Art";
}

TEST_F(Save, WithoutAGalleryThePictureIsWrittenButNotReportedAsSaved) {
  share().obj = nullptr;  // a platform without a gallery bridge
  auto art = Artwork();
  // The capture has to exist before the save, or the message logged during it would be missed.
  platform::log::Capture cap;
  share().SaveToGallery(*art);
  Step(FramesIn(1));
  EXPECT_EQ(FilesIn(myArt()), std::vector<std::string>{kName});
  ASSERT_EQ(outcomes().size(), 1u);
  // A picture that is on disk but could not be registered ends like a refusal, not like a success.
  EXPECT_EQ(outcomes()[0].message, "DENIED");
  EXPECT_EQ(SoundsOf("photo_saved"), 0u);
  EXPECT_TRUE(cap.Has("gallery.no_bridge")) << "the message that cannot be shown is logged";
}

// The clock stands still, so the three saves want the same name; the second and third get " (2)"
// and " (3)" instead of overwriting the first.
TEST_F(Save, ThreeSavesInOneRunEachGetAFileAToastAndASound) {
  auto art = Artwork();
  for (int i = 0; i < 3; ++i) {
    share().SaveToGallery(*art);  // all in the same second of the clock
    Step(FramesIn(1));
  }
  // The numbered names sort first because a space comes before a dot in ASCII.
  EXPECT_EQ(FilesIn(myArt()), (std::vector<std::string>{"My Art 03-07-09_05-03-24 (2).png",
                                                      "My Art 03-07-09_05-03-24 (3).png", kName}))
      << "a save never replaces an earlier picture";
  ASSERT_EQ(outcomes().size(), 3u);
  EXPECT_EQ(gallery().toasts, std::vector<std::string>(3, "Image Saved"));
  EXPECT_EQ(SoundsOf("photo_saved"), 3u);
  EXPECT_EQ(SoundsOf("click"), 3u);
  // Saves that overlap keep their own state: two at once, both reported.
  gallery().answers = {0, 1};
  // The two saves draw from one list of answers: the first takes the 0 and must ask again at 0.5
  // s, so it ends at 1.0 s, while the second takes the 1 and ends at 0.5 s. State shared between
  // them would lose one of the reports.
  share().SaveToGallery(*art);
  share().SaveToGallery(*art);
  EXPECT_EQ(share().savesRunning(), 2);
  Step(FramesIn(1) + 1);
  EXPECT_EQ(outcomes().size(), 5u);
  EXPECT_EQ(gallery().toasts.size(), 5u);
  EXPECT_EQ(share().savesRunning(), 0);
}

TEST_F(Save, WithSoundEffectsMutedTheToastStillShowsAndNothingIsHeard) {
  // Passing true mutes the effects, as the empty list of sounds at the end shows.
  tintora::SoundManager::instance->SoundOn(true);
  auto art = Artwork();
  share().SaveToGallery(*art);
  Step(10);
  EXPECT_EQ(gallery().toasts, std::vector<std::string>{"Image Saved"});
  // This covers the click of the tap as well as the "photo_saved" sound.
  EXPECT_TRUE(sounds().empty());
}

// The save that triggers the request is dropped, not resumed once the user agrees: no file, no
// outcome and no toast come of it.
TEST_F(Save, WithoutThePermissionASaveOnlyAsksForIt) {
  permissions().granted.clear();
  permissions().answers = {true};  // the user allows it in the system dialog
  auto art = Artwork();
  share().SaveToGallery(*art);
  // 20 frames are 1.25 s, more than twice what a successful save takes, so a save that went on
  // after the answer would show up here.
  Step(20);
  EXPECT_EQ(permissions().requests, std::vector<std::string>{ShareManager::kStoragePermission});
  EXPECT_TRUE(FilesIn(myArt()).empty());
  EXPECT_TRUE(gallery().added.empty());
  EXPECT_TRUE(outcomes().empty());
  EXPECT_TRUE(gallery().toasts.empty());
  // The permission is there now; only a new save saves.
  share().SaveToGallery(*art);
  Step(10);
  EXPECT_EQ(FilesIn(myArt()), std::vector<std::string>{kName});
  EXPECT_EQ(outcomes().size(), 1u);
  // Still one request: a save that finds the permission granted does not ask again.
  EXPECT_EQ(permissions().requests.size(), 1u);
}

// [SECTION] the timelapse film

// The film that the paint screen wrote in My Art goes to the gallery the
// way a picture does (asked again while the bridge says "not yet"), with
// toasts of its own; it stays in My Art whatever the answer, and the
// pictures' OnImageSaved is not raised for it.
TEST_F(Save, TheFilmGoesToTheGalleryWithToastsOfItsOwn) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> answers;
    bool permitted;
    bool made;  // the paint screen could write the film
    const char* toast;
    // Zero where the save ends before it reaches the bridge, for want of a permission or of a
    // film.
    std::size_t calls;
  };
  const Case cases[] = {
      {"added", {1}, true, true, ShareManager::kFilmSavedToast, 1},
      {"not yet, then added", {0, 0, 1}, true, true, ShareManager::kFilmSavedToast, 3},
      {"refused", {2}, true, true, ShareManager::kFilmDeniedToast, 1},
      {"no storage permission", {}, false, true, ShareManager::kFilmDeniedToast, 0},
      {"no film made", {}, true, false, ShareManager::kFilmFailedToast, 0},
  };
  const fs::path film = myArt() / "Timelapse 15-07-09_05-03-24.png";
  fs::create_directories(myArt());
  // The film is put there by hand because SaveFilmToGallery registers an existing file and does
  // not write one. Any content will do, as only its path is checked.
  std::ofstream(film, std::ios::binary) << "film";
  for (const Case& c : cases) {
    gallery().answers.assign(c.answers.begin(), c.answers.end());
    gallery().added.clear();
    gallery().toasts.clear();
    // Rebuilt for each case, so that a permission granted for one row does not carry over to the
    // next.
    permissions().granted.clear();
    if (c.permitted) permissions().granted.insert(ShareManager::kStoragePermission);
    const std::size_t saved = SoundsOf("photo_saved"), requests = permissions().requests.size();
    share().SaveFilmToGallery(c.made ? std::optional<fs::path>(film) : std::nullopt);
    // With no calls this is a single frame, so the toast for a missing permission or film must
    // appear without the half-second wait.
    Step(FramesIn(0.5 * static_cast<double>(c.calls)) + 1);
    EXPECT_EQ(gallery().added, std::vector<std::string>(c.calls, film.string())) << c.what;
    EXPECT_EQ(gallery().toasts, std::vector<std::string>{c.toast}) << c.what;
    EXPECT_EQ(SoundsOf("photo_saved") - saved, c.toast == ShareManager::kFilmSavedToast ? 1u : 0u) << c.what;
    // Only the case without the permission asks for it, and it still ends at once as denied.
    EXPECT_EQ(permissions().requests.size() - requests, c.permitted ? 0u : 1u) << c.what;
    EXPECT_EQ(share().savesRunning(), 0) << c.what;
    Step(FramesIn(2));  // the toast goes
  }
  EXPECT_TRUE(outcomes().empty());
  EXPECT_EQ(FilesIn(myArt()), std::vector<std::string>{film.filename().string()});
}

// Makes a folder read-only for as long as it lives: its permission bits,
// or for root, who ignores them, a read-only bind mount of it over itself.
// Empty when neither can be had (root without the right to mount).
class ReadOnly {
 public:
  // Returns the guard that keeps the folder read-only; the caller must hold it for as long as the
  // folder has to stay so. nullptr means the case cannot be tried here, not that it failed.
  static std::unique_ptr<ReadOnly> Make(const fs::path& dir) {
    if (::geteuid() != 0) {
      // Read and execute let the folder be listed and entered; without write no file can be
      // created in it.
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
      return std::unique_ptr<ReadOnly>(new ReadOnly(dir, false));
    }
    // Linux ignores the read-only flag on the call that creates a bind mount, so it takes two
    // calls: one to bind, one to remount read-only.
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return nullptr;
    // The guard is made before the second call so that, if the remount is refused, its destructor
    // undoes the bind mount.
    auto made = std::unique_ptr<ReadOnly>(new ReadOnly(dir, true));
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return nullptr;
    return made;
  }
  // Makes the folder writable again by the way it was closed, so the test can go on using it and
  // the temporary folder can be deleted. A detached unmount works even if something in the folder
  // is still open.
  ~ReadOnly() {
    if (mounted_)
      ::umount2(dir_.c_str(), MNT_DETACH);
    else
      fs::permissions(dir_, fs::perms::owner_all);
  }

 private:
  // Private, so that a guard comes only from Make, which has already changed the folder; this is
  // also why Make uses new and not make_unique.
  ReadOnly(fs::path dir, bool mounted) : dir_(std::move(dir)), mounted_(mounted) {}
  fs::path dir_;
  bool mounted_;
};

// Files may not grow past a few bytes, for this process alone: a full disk.
class FullDisk {
 public:
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write returns an error, as it would on a full disk.
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    rlimit none = old_;
    // Only the soft limit is lowered; the hard one stays, so the old value can be put back without
    // privileges. 16 bytes are less than a PNG's signature and header chunk (8 + 25), so no
    // picture fits, yet a partial file can appear that the code under test has to remove.
    none.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    // The limit goes back before the signal handler, so a long write never meets the low limit
    // with the default action in force.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  rlimit old_{};
  void (*handler_)(int) = nullptr;
};

// A data folder that cannot be written: "My Art" cannot be made (a file is
// in the way), it is read-only, or the disk is full. The user is told;
// nothing is registered and no part of a file is left.
TEST_F(Save, WhenNothingCanBeWrittenTheUserIsToldAndNoPartOfAFileIsLeft) {
  auto art = Artwork();
  // Counts the faults that were really produced, as the read-only one may be skipped; the outcomes
  // and toasts at the end are checked against it.
  int faults = 0;
  {
    // The temporary stream closes at the end of the statement, leaving an ordinary file where the
    // folder should go.
    std::ofstream(myArt()) << "not a folder";
    platform::log::Capture cap;
    share().SaveToGallery(*art);
    Step(10);
    EXPECT_TRUE(cap.Has("gallery.folder_failed"));
    fs::remove(myArt());
    ++faults;
  }
  fs::create_directories(myArt());
  // The guard lives until the end of the if statement, so the folder is writable again before the
  // full-disk case.
  if (auto readOnly = ReadOnly::Make(myArt())) {
    platform::log::Capture cap;
    share().SaveToGallery(*art);
    Step(10);
    EXPECT_TRUE(cap.Has("gallery.write_failed")) << "read-only";
    EXPECT_TRUE(FilesIn(myArt()).empty()) << "read-only";
    ++faults;
  } else {
    std::printf("[ skipped  ] a read-only folder: root without the right to mount\n");
  }
  {
    platform::log::Capture cap;
    {
      // The limit covers only the save, which writes its file before returning. It applies to
      // every file of the process, so it is lifted before frames run.
      FullDisk full;
      share().SaveToGallery(*art);
    }
    Step(10);
    EXPECT_TRUE(cap.Has("gallery.write_failed")) << "full";
    EXPECT_TRUE(FilesIn(myArt()).empty()) << "full: neither the picture nor a part of it";
    ++faults;
  }
  ASSERT_EQ(outcomes().size(), static_cast<std::size_t>(faults));
  // The three faults log different events, but the user gets the same outcome and the same toast
  // for each.
  for (const auto& o : outcomes()) EXPECT_EQ(o.message, "FAILED");
  EXPECT_EQ(gallery().toasts, std::vector<std::string>(faults, ShareManager::kFailedToast));
  EXPECT_TRUE(gallery().added.empty()) << "nothing to register";
  EXPECT_EQ(SoundsOf("photo_saved"), 0u);
}

// [SECTION] the share

using Share = share_test::ShareTest;

// The file goes in the data folder itself, not in "My Art", and has to be complete before the
// sheet is given its path.
TEST_F(Share, ASharesFileIsTheArtworkOfferedAloneUnderTheSheetsTitle) {
  auto art = Artwork();
  share().ShareYourArt(*art);
  ASSERT_EQ(sheet().requests.size(), 1u) << "the sheet opens in the frame of the tap";
  const platform::ShareRequest& r = sheet().requests[0];
  EXPECT_EQ(r.title, "Select sharing app");
  EXPECT_TRUE(r.text.empty());
  const fs::path file = data() / "05-03-2024_15:07:09_My Shared Art.png";
  EXPECT_EQ(r.files, std::vector<std::string>{file.string()});
  EXPECT_TRUE(HoldsArtwork(file, *art));
  // Sounds are noted while frames run, so one frame is needed before the click can be counted.
  Step(1);
  EXPECT_EQ(SoundsOf("click"), 1u);
  EXPECT_TRUE(permissions().requests.empty()) << "sharing asks for no permission";
}

// Each share removes the earlier share files, found by the pattern of their names and only
// directly in the data folder. "My Art", subfolders and the user's pictures must survive, even one
// that ends like a share file.
TEST_F(Share, TwoSharesLeaveOnlyTheSecondFileAndTouchNothingElse) {
  auto art = Artwork();
  share().SaveToGallery(*art);
  Step(10);
  // The user's own files beside the app's, and an old share file.
  std::ofstream(data() / "holiday.png") << "mine";
  std::ofstream(data() / "Holiday_My Shared Art.png") << "mine, named like a share";
  std::ofstream(data() / "01-01-2024_10:00:00_My Shared Art.png") << "old";
  fs::create_directories(data() / "sub");
  std::ofstream(data() / "sub/02-01-2024_10:00:00_My Shared Art.png") << "below";

  share().ShareYourArt(*art);
  Step(10);
  // The clock moves on 31 seconds so that the second file has a name of its own; with the same
  // name the removal of the first could not be seen.
  ShareManager::LocalTime = [] { return share_test::At(15, 7, 40); };
  share().ShareYourArt(*art);
  Step(1);
  EXPECT_EQ(FilesIn(data()), (std::vector<std::string>{"05-03-2024_15:07:40_My Shared Art.png",
                                                       "Holiday_My Shared Art.png", "My Art", "holiday.png", "sub"}));
  EXPECT_EQ(FilesIn(myArt()), std::vector<std::string>{kName}) << "My Art is untouched";
  EXPECT_EQ(FilesIn(data() / "sub"), std::vector<std::string>{"02-01-2024_10:00:00_My Shared Art.png"});
  EXPECT_EQ(sheet().requests.size(), 2u);
}

// Muting takes away the click and nothing else: the sheet still opens.
TEST_F(Share, AShareWithSoundEffectsMutedOpensTheSheetSilently) {
  tintora::SoundManager::instance->SoundOn(true);
  auto art = Artwork();
  share().ShareYourArt(*art);
  Step(2);
  EXPECT_EQ(sheet().requests.size(), 1u);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Share, AShareFileThatCannotBeWrittenOpensNoSheetAndSaysSo) {
  platform::log::Capture cap;
  auto art = Artwork();
  {
    // Limited to the call itself, because the share file is written before ShareYourArt returns.
    FullDisk full;
    share().ShareYourArt(*art);
  }
  Step(5);
  EXPECT_TRUE(cap.Has("share.write_failed"));
  EXPECT_TRUE(sheet().requests.empty());
  EXPECT_TRUE(FilesIn(data()).empty()) << "no part of a file is left";
  // The failure is told by a toast through the gallery bridge, since no sheet has opened to show
  // it.
  EXPECT_EQ(gallery().toasts, std::vector<std::string>{ShareManager::kShareFailedToast});
}

}  // namespace
