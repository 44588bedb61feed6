// Drafts of unfinished paint: when they are written, what opening a picture
// takes, and that finishing, clearing and failing writes lose nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "paint_fixture.h"
#include "painting/draft_keeper.h"
#include "painting/texture_store.h"
#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/deflate_bytes.h"
#include "platform/store/png_codec.h"
#include "platform/store/preference_store.h"
#include "platform/ui/image.h"
#include "support/draw_manager_access.h"
#include "support/failing_vfs.h"

namespace paint_test {
namespace {

using tintora::DraftKeeper;
using tintora::DraftRecordKey;

constexpr platform::Color kRed{1, 0, 0, 1};

// [SECTION] when a draft is due

struct DueCase {
  const char* name;
  std::vector<double> changes;  // moments the paint changed
  // Takes effect only when a later change follows it, since the test body starts the write from
  // inside its loop over the changes.
  double write;                 // a write started then (< 0: none)
  double at;
  bool due;
};

class DraftDue : public testing::TestWithParam<DueCase> {};

TEST_P(DraftDue, AfterTheQuietTimeOrTheLongestUnsavedTimeAtMostOnceASecond) {
  const DueCase& c = GetParam();
  DraftKeeper keeper;
  bool started = false;
  for (double t : c.changes) {
    // Slips the write in before the first change later than it, so the keeper gets its calls in
    // time order: with changes {0, 2.5} and a write at 2.4 it sees Changed(0), Start(2.4),
    // Changed(2.5).
    if (c.write >= 0 && !started && t > c.write) {
      keeper.Start(c.write, platform::PixelImage{1, 1, {0, 0, 0, 0}}, {});
      // Waits for the encoding to end, so that what Due answers does not hang on how fast the
      // worker thread runs.
      keeper.WaitEncoded();
      started = true;
    }
    keeper.Changed(t);
  }
  EXPECT_EQ(keeper.Due(c.at), c.due);
}

// In PaintingOnForTwoSeconds the last change is at 2.0, yet the one at 0 has gone unsaved for 2 s,
// so a draft is due. In JustWritten the write at 2.4 covers the change at 0 and leaves only the
// one at 2.5, 0.4 s old. In WrittenASecondAgo the change at 2.5 has waited 2.1 s by 4.6, and the
// write is 2.2 s back.
INSTANTIATE_TEST_SUITE_P(
    Cases, DraftDue,
    testing::Values(DueCase{"Untouched", {}, -1, 10, false},
                    DueCase{"StillForNearlyTwoSeconds", {1}, -1, 2.9, false},
                    DueCase{"StillForTwoSeconds", {1}, -1, 3.0, true},
                    DueCase{"PaintingOnForTwoSeconds", {0, 0.5, 1, 1.5, 2}, -1, 2.0, true},
                    DueCase{"JustWritten", {0, 2.5}, 2.4, 2.9, false},
                    DueCase{"WrittenASecondAgo", {0, 0.2, 2.5, 3.0, 3.5, 4.0, 4.6}, 2.4, 4.6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] drafts in the store

class DraftTest : public PaintTest {
 protected:
  void Stroke(float x) {
    PlainBrush(kRed, 3);
    Down({x, 10});
    Move({x, 30});
    Up({x, 30});
  }
  std::optional<std::string> Draft() { return store_->FindString(DraftRecordKey(5)); }
  std::vector<std::uint8_t> DraftPixels() {
    // Needs a stored draft, so callers assert Draft() first. A record that fails to decode gives
    // an empty vector, which cannot equal a page.
    const auto image = tintora::DecodeArtworkRecord(*Draft());
    return image ? image->rgba : std::vector<std::uint8_t>{};
  }
  // Lays the page out as four bytes a pixel, so it compares directly with the rgba bytes of a
  // decoded record.
  std::vector<std::uint8_t> PageBytes() {
    const auto pixels = PaintPixels();
    const auto* p = reinterpret_cast<const std::uint8_t*>(pixels.data());
    return {p, p + pixels.size() * 4};
  }
  // Runs frames (0.1 s each) until the draft is stored: it is due after
  // 2 s and then encoded on a worker thread, which takes real time.
  void AwaitDraft() { AwaitKey(*store_, "draft_5"); }
  // Frames move the game's clock while the sleep gives the worker real time. Running out of the 20
  // s returns quietly, so callers must assert the key afterwards.
  void AwaitKey(platform::PreferenceStore& store, const char* key) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!store.FindString(key) && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // A store of its own whose writes can be made to fail (`vfs`), in use
  // while it lives, with the draft of one stroke kept in it (`kept`); the
  // fixture's store is put back when it goes.
  struct FailableStore {
    explicit FailableStore(platform::PreferenceStore* fixtureStore) : restore(fixtureStore) {}
    ~FailableStore() { tintora::TextureStore::SetStore(restore); }
    reliability::FailingVfs vfs;  // before the store, whose connections go through it
    testing_support::TempDir dir;
    std::unique_ptr<platform::PreferenceStore> store;
    std::optional<std::string> kept;
    platform::PreferenceStore* restore;
  };
  void KeepADraftIn(FailableStore& s) {
    s.store = platform::PreferenceStore::Open(s.dir / "prefs.db");
    ASSERT_TRUE(s.store);
    tintora::TextureStore::SetStore(s.store.get());
    Stroke(10);
    AwaitKey(*s.store, "draft_5");
    s.kept = s.store->FindString("draft_5");
    ASSERT_TRUE(s.kept);
  }
};

TEST_F(DraftTest, TheUnfinishedPaintIsKeptAfterItRestsAndComesBackWhenThePictureOpens) {
  Stroke(10);
  Frames(15);  // 1.5 s: not yet
  EXPECT_FALSE(Draft());
  AwaitDraft();
  ASSERT_TRUE(Draft());
  const auto page = PageBytes();
  EXPECT_EQ(DraftPixels(), page);
  const auto extras = tintora::ReadArtworkExtras(*Draft());
  ASSERT_TRUE(extras && extras->savedAtMs);
  EXPECT_FALSE(extras->strokes.empty()) << "the draft carries the strokes for the timelapse";

  dm().Play();  // the picture opened again
  EXPECT_EQ(PageBytes(), page);
  EXPECT_TRUE(dm().strokesFromBlank());
  EXPECT_EQ(dm().strokes().events().size(), 2u) << "the touch-down and its one segment";
  EXPECT_TRUE(tintora::TextureStore::HasNewerDraft(5));
}

TEST_F(DraftTest, LeavingThePaintScreenWritesTheDraftAtOnce) {
  Stroke(10);
  panel_->SetActive(false);
  // No frame runs between the deactivation and this check, so the draft has to be stored by the
  // time SetActive returns.
  ASSERT_TRUE(Draft());
  panel_->SetActive(true);
  dm().Play();
  EXPECT_EQ(DraftPixels(), PageBytes());
}

TEST_F(DraftTest, TheNewerOfTheDraftAndTheFinishedRecordOpens) {
  const int n = kW * kH * 4;
  const platform::PixelImage grey{kW, kH, std::vector<std::uint8_t>(n, 90)}, pale{kW, kH, std::vector<std::uint8_t>(n, 230)};
  // Stamps are given by hand, so which record is newer does not depend on the clock. ASSERT_TRUE
  // needs a function returning void, and a failure leaves only this lambda.
  auto write = [](const char* key, const platform::PixelImage& image, std::int64_t stamp) {
    ASSERT_TRUE(tintora::TextureStore::WriteRecord(key, *tintora::EncodeArtworkRecord(image, {.savedAtMs = stamp})));
  };
  write("draft_5", grey, 1000);
  write("image_5", pale, 2000);
  dm().Play();
  EXPECT_EQ(PageBytes(), pale.rgba) << "the finished record is newer";
  EXPECT_FALSE(tintora::TextureStore::HasNewerDraft(5));
  write("draft_5", grey, 3000);
  dm().Play();
  EXPECT_EQ(PageBytes(), grey.rgba) << "the draft is newer";
  EXPECT_TRUE(tintora::TextureStore::HasNewerDraft(5));
}

// A record kept on a page of another shape (the bars or the banner had
// another size) opens with its picture on this page's picture. The stored
// page here is twice as wide as its picture is: blue bands left and right of
// a red picture. Stretched over the page, the bands would cover its sides.
TEST_F(DraftTest, ARecordOfAnotherShapeOpensWithItsPictureOnThePicture) {
  platform::Image& view = scene().CreateObject("PictureView").AddComponent<platform::Image>();
  view.sprite = platform::Sprite{.texture = picture_.get()};
  dm().PictureView = &view;
  const int w = 2 * kW, h = kH, band = kW / 2;
  platform::PixelImage stored{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &stored.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool picture = x >= band && x < w - band;
      p[0] = picture ? 255 : 0, p[1] = 0, p[2] = picture ? 0 : 255, p[3] = 255;
    }
  ASSERT_TRUE(tintora::TextureStore::WriteRecord(
      "draft_5", *tintora::EncodeArtworkRecord(stored, {.savedAtMs = 1000})));
  dm().Play();
  const auto page = PaintPixels();
  int red = 0, blue = 0;
  for (const platform::Color32& c : page) {
    red += c.r > 200 && c.b < 60;
    blue += c.b > 200 && c.r < 60;
  }
  EXPECT_EQ(blue, 0) << "the stored page's bands lie over this page";
  EXPECT_GT(red, kW * kH * 95 / 100);
}

TEST_F(DraftTest, FinishingAndClearingDropTheDraftAndUndoingTheClearBringsItBack) {
  Stroke(10);
  AwaitDraft();
  ASSERT_TRUE(Draft());
  dm().Valide();
  EXPECT_FALSE(Draft()) << "finished: the record replaces the draft";
  const auto record = store_->FindString("image_5");
  ASSERT_TRUE(record);
  EXPECT_FALSE(tintora::ReadArtworkExtras(*record)->strokes.empty());

  Stroke(20);
  AwaitDraft();
  ASSERT_TRUE(Draft());
  dm().Clear();
  EXPECT_FALSE(Draft());
  Frames(40);
  EXPECT_FALSE(Draft()) << "a cleared page has nothing to keep";

  dm().Undo();
  ASSERT_GT(ChangedPixels(), 0);
  AwaitDraft();
  ASSERT_TRUE(Draft()) << "the paint the undo brought back is kept again";
  EXPECT_EQ(DraftPixels(), PageBytes());
  dm().Redo();
  EXPECT_FALSE(Draft()) << "cleared again";
  Frames(40);
  EXPECT_FALSE(Draft());
}

TEST_F(DraftTest, ADraftThatCannotBeWrittenLosesNothingAlreadyStored) {
  FailableStore s(store_.get());
  ASSERT_NO_FATAL_FAILURE(KeepADraftIn(s));
  Stroke(30);
  s.vfs.Fail(SQLITE_FULL);
  platform::log::Capture log;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!log.Has("draft.not_kept") && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  s.vfs.Fail(SQLITE_OK);
  EXPECT_TRUE(log.Has("draft.not_kept"));
  EXPECT_EQ(s.store->FindString("draft_5"), s.kept) << "the last draft stored is still there, whole";
}

// The record of a finish could not be written (the disk was full), and by
// the time the main loop hears of it the disk has room again: the draft,
// the only copy of the paint in the store, stays.
TEST_F(DraftTest, AFinishThatIsNotKeptKeepsTheDraft) {
  FailableStore s(store_.get());
  ASSERT_NO_FATAL_FAILURE(KeepADraftIn(s));
  // On the real clock the outcome is taken in a later frame than the write.
  engine().clock().SetFixedStep(std::nullopt);
  platform::log::Capture log;
  s.vfs.Fail(SQLITE_FULL);
  dm().Valide();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!tintora::DrawManagerTestAccess::FinishWritten(dm()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  s.vfs.Fail(SQLITE_OK);
  for (int i = 0; i < 5 && dm().finishing(); ++i) Frames(1);
  EXPECT_FALSE(dm().finishing());
  EXPECT_TRUE(log.Has("artwork.not_kept"));
  EXPECT_FALSE(s.store->FindString("image_5"));
  EXPECT_EQ(s.store->FindString("draft_5"), s.kept) << "the draft is the only copy of the paint";
}

// [SECTION] damaged records

// The PNG file of a draft of `image` stamped after the finished record, its
// strokes chunk holding `strokes` exactly (none when nullopt).
std::vector<std::uint8_t> DraftPng(const platform::PixelImage& image,
                                   std::optional<std::vector<std::uint8_t>> strokes) {
  platform::PngEncodeOptions options;
  options.text.emplace_back(tintora::kSavedAtKeyword, "3000");
  if (strokes) options.chunks.emplace_back(tintora::kStrokesChunk, *strokes);
  return *platform::EncodePng(image, options);
}

std::string Record(const std::vector<std::uint8_t>& png) { return platform::Base64Encode(png); }

// A byte of the file changed, its CRC left as it was.
std::vector<std::uint8_t> Flipped(std::vector<std::uint8_t> png, std::size_t at) {
  png[at] ^= 0x5A;
  return png;
}

// The length field of the first chunk of this type set to `length`.
std::vector<std::uint8_t> ChunkLength(std::vector<std::uint8_t> png, std::string_view type, std::uint32_t length) {
  for (std::size_t at = 33; at + 8 <= png.size();) {
    const std::uint32_t n = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                            (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    if (std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) == type) {
      for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
      return png;
    }
    at += 12 + n;
  }
  ADD_FAILURE() << "no chunk " << type;
  return png;
}

TEST_F(DraftTest, EachDamagedDraftFallsBackAndSaysWhyWithItsOwnId) {
  const int n = kW * kH * 4;
  const platform::PixelImage finished{kW, kH, std::vector<std::uint8_t>(n, 230)};
  const platform::PixelImage drafted{kW, kH, std::vector<std::uint8_t>(n, 90)};
  tintora::StrokeLog log;
  log.Begin(0, {10, 10}, {});
  log.Segment(0.1f, {12, 20});
  const std::vector<std::uint8_t> logBytes = log.Encode();
  std::vector<std::uint8_t> countMinusOne = logBytes;
  for (int i = 4; i < 8; ++i) countMinusOne[static_cast<std::size_t>(i)] = 0xFF;
  std::vector<std::uint8_t> claims4GB = platform::DeflateBytes(logBytes);
  for (int i = 0; i < 4; ++i) claims4GB[static_cast<std::size_t>(i)] = 0xFF;
  // Bytes that are no deflate stream, after a length a log could have.
  std::vector<std::uint8_t> garbage(40);
  for (std::size_t i = 2; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const std::vector<std::uint8_t> good = DraftPng(drafted, platform::DeflateBytes(logBytes));

  enum class Opens { Finished, DraftWithoutTimelapse };
  struct Case {
    const char* what;
    std::string draft;  // the record text under draft_5
    const char* id;
    Opens opens;
  };
  const Case cases[] = {
      {"a bad CRC in the pixels", Record(Flipped(good, good.size() - 20)), "artwork.damaged", Opens::Finished},
      {"a bad CRC in the header", Record(Flipped(good, 18)), "artwork.damaged", Opens::Finished},
      {"a chunk claiming 4 GB", Record(ChunkLength(good, "stRk", 0xFFFFFFF0u)), "artwork.damaged", Opens::Finished},
      {"not a PNG", platform::Base64Encode(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}), "artwork.not_png",
       Opens::Finished},
      {"empty", "", "artwork.empty", Opens::Finished},
      {"not Base64", "this is not base64!", "artwork.not_base64", Opens::Finished},
      {"a strokes chunk of zero size", Record(DraftPng(drafted, std::vector<std::uint8_t>{})), "strokes.empty",
       Opens::DraftWithoutTimelapse},
      {"strokes claiming 4 GB unpacked", Record(DraftPng(drafted, claims4GB)), "strokes.too_large",
       Opens::DraftWithoutTimelapse},
      {"garbage strokes", Record(DraftPng(drafted, garbage)), "strokes.not_packed", Opens::DraftWithoutTimelapse},
      {"a stroke count of -1", Record(DraftPng(drafted, platform::DeflateBytes(countMinusOne))), "strokes.invalid",
       Opens::DraftWithoutTimelapse},
  };
  ASSERT_TRUE(tintora::TextureStore::WriteRecord("image_5", *tintora::EncodeArtworkRecord(finished, {.savedAtMs = 1000})));
  // The good draft opens with its timelapse: each case below is refused for what it changed.
  ASSERT_TRUE(tintora::TextureStore::WriteRecord("draft_5", Record(good)));
  dm().Play();
  ASSERT_EQ(PageBytes(), drafted.rgba);
  ASSERT_TRUE(dm().strokesFromBlank());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(store_->SetString("draft_5", c.draft));
    platform::log::Capture capture;
    dm().Play();
    EXPECT_TRUE(capture.Has(c.id));
    const bool fromDraft = c.opens == Opens::DraftWithoutTimelapse;
    EXPECT_EQ(PageBytes(), fromDraft ? drafted.rgba : finished.rgba);
    EXPECT_FALSE(dm().strokesFromBlank()) << "no timelapse";
  }
}

}  // namespace
}  // namespace paint_test
