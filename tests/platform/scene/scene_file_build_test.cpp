// A scene file built a slice at a time with its images decoded on worker
// threads: the same scene as a load at once, real progress over several
// slices, every failure reported, nothing left behind when dropped.
#include "platform/scene/scene_file_build.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/core/scene.h"
#include "platform/gfx/texture.h"
#include "platform/scene/asset_kinds.h"
#include "platform/scene/engine_asset_kinds.h"
#include "platform/scene/engine_types.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

// Holds shared pointers, so that a test can tell one shared texture from two equal ones by
// comparing addresses.
struct Pictures : Component {
  std::shared_ptr<Texture> first;
  std::shared_ptr<Texture> second;
  std::shared_ptr<Texture> again;
};

// Four fields name only two files, each of them twice, so a build that decodes each file once
// prepares 2 images. C has no components and stands for the plain child objects.
constexpr const char* kText = R"({"objects": [
  {"name": "A", "components": [{"type": "Pictures", "first": "pictures/cat.png", "second": "icons/lock.png",
                                "again": "pictures/cat.png"}]},
  {"name": "B", "components": [{"type": "Pictures", "first": "icons/lock.png"}], "children": [{"name": "C"}]}]})";

class SceneFileBuildTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    RegisterEngineAssetKinds();
    registry_.Register<Pictures>("Pictures")
        .Field("first", &Pictures::first)
        .Field("second", &Pictures::second)
        .Field("again", &Pictures::again);
  }
  void TearDown() override {
    // The asset kinds are reached through static calls and not through the fixture, so the texture
    // kind would outlast this test if it stayed registered.
    AssetKinds::Unregister<Texture>();
    GlEngineTest::TearDown();
  }
  ComponentRegistry registry_;
};

TEST_F(SceneFileBuildTest, BuildsTheSameSceneOverSeveralSlicesWithImagesDecodedAhead) {
  // One scene is filled in slices and the other by a single call, so that the second can serve as
  // the measure for the first.
  Scene staged("Staged"), whole("Whole");
  SceneFileBuild build(std::string(kText), "pictures.json", staged, registry_, {.decodeThreads = 2});
  // One slice a frame, as a background load runs it.
  std::vector<float> progress;
  // The frame limit ends the test if a build never finishes. With the pause of 1 ms it leaves the
  // workers at least five seconds.
  for (int frame = 0; frame < 5000 && !build.finished(); ++frame) {
    progress.push_back(build.Step());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(build.result().ok()) << build.result().Message();
  EXPECT_GE(progress.size(), 5u) << "read, parse, describe, decode, build, read components, references";
  // Progress may stand still while the build waits for a decode, but it must not go back. Equal
  // neighbours count as sorted.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.f);
  EXPECT_LT(progress.front(), 0.1f);
  EXPECT_EQ(build.preparedCount(), 2) << "each file is decoded once";

  ASSERT_TRUE(LoadSceneText(kText, "pictures.json", whole, registry_).ok());
  const Pictures& a = *staged.Find("A")->GetComponent<Pictures>();
  const Pictures& w = *whole.Find("A")->GetComponent<Pictures>();
  ASSERT_TRUE(a.first && a.second && a.again);
  EXPECT_EQ(a.first, a.again) << "one asset for one path";
  EXPECT_EQ(a.first->width(), w.first->width());
  // Both ends of both ranges are given, so images of different length compare as unequal instead
  // of being read past their end.
  EXPECT_TRUE(std::equal(a.first->bytes().begin(), a.first->bytes().end(), w.first->bytes().begin(),
                         w.first->bytes().end()));
  EXPECT_TRUE(staged.Find("B/C"));
}

TEST_F(SceneFileBuildTest, ADroppedBuildLeavesNothingBehind) {
  // The count covers all live textures, so the test compares against the number at its start and
  // not against zero.
  const int textures = Texture::LiveCount();
  // Lives outside the block below, so that the scene can still be looked at after the build is
  // destroyed.
  Scene staged("Staged");
  {
    // A time budget of zero keeps each step as short as possible, which lets the loop stop between
    // two components.
    SceneFileBuild build(std::string(kText), "pictures.json", staged, registry_,
                         {.decodeThreads = 2, .slice = std::chrono::microseconds(0)});
    // Into the component slices: some pictures uploaded, the rest not read yet.
    for (int frame = 0; frame < 5000 && !build.finished() && Texture::LiveCount() == textures; ++frame) {
      build.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The build must be dropped half done. If it had finished, the checks after the block would
    // say nothing about cleaning up.
    ASSERT_FALSE(build.finished());
  }
  EXPECT_EQ(staged.rootCount(), 0u);
  EXPECT_EQ(Texture::LiveCount(), textures);
}

TEST_F(SceneFileBuildTest, FailuresOfDecodedImagesAndOfTheFileAreReportedAsALoadAtOnceReportsThem) {
  testing_support::TempDir assets;
  // Named like a picture but holding plain text, so the file is found and only its decoding fails.
  // The temporary stream closes at the end of the line, before a build reads the file.
  std::ofstream(assets / "noise.png") << "not a picture";
  // One failure for each stage: an image that does not decode, a component type nobody registered,
  // and a text that breaks off in the middle.
  const std::string texts[] = {
      R"({"objects": [{"name": "A", "components": [{"type": "Pictures", "first": "noise.png"}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
      R"({"objects": [{"name": "A", "components": [)",
  };
  for (const std::string& text : texts) {
    Scene staged("Staged"), whole("Whole");
    SceneFileBuild build(text, "bad.json", staged, registry_, {.load = {.assetRoot = assets.path()}, .decodeThreads = 2});
    for (int frame = 0; frame < 5000 && !build.finished(); ++frame) {
      build.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Takes the same file name and asset folder as the build above, because the two messages are
    // compared word for word.
    const SceneLoadResult once = LoadSceneText(text, "bad.json", whole, registry_, {.assetRoot = assets.path()});
    ASSERT_FALSE(build.result().ok()) << text;
    EXPECT_EQ(build.result().Message(), once.Message());
    EXPECT_EQ(staged.rootCount(), 0u);
  }
}

// The large pictures of a scene decode when first drawn; those that show the
// moment the scene goes live start decoding as its build ends, the hidden
// ones stay undecoded.
TEST_F(SceneFileBuildTest, ImagesThatWillShowStartDecodingWhenTheBuildEnds) {
  // A registry of its own, because this scene uses the engine's Image and not the Pictures type of
  // the fixture.
  ComponentRegistry registry;
  RegisterEngineTypes(registry);
  // Only Shown is visible. The others are each hidden in a different way: Under is inactive below
  // an active parent, Hidden is an inactive root, and Off is an active object whose Image is
  // disabled.
  constexpr const char* kText = R"({"objects": [
    {"name": "Shown", "components": [{"type": "Image", "sprite": {"texture": "pictures/cat.png"}}],
     "children": [{"name": "Under", "active": false,
                   "components": [{"type": "Image", "sprite": {"texture": "pictures/boat.png"}}]}]},
    {"name": "Hidden", "active": false,
     "components": [{"type": "Image", "sprite": {"texture": "pictures/butterfly.png"}}]},
    {"name": "Off", "components": [{"type": "Image", "enabled": false,
                                    "sprite": {"texture": "pictures/astronaut.png"}}]}]})";
  Scene staged("Staged");
  SceneFileBuild build(std::string(kText), "shown.json", staged, registry, {.decodeThreads = 2});
  for (int frame = 0; frame < 5000 && !build.finished(); ++frame) {
    build.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(build.result().ok()) << build.result().Message();
  // Gives null if the sprite's texture is not a Texture, which the assertion in the loop below
  // catches before the pointers are used.
  auto texture = [&](const char* path) {
    const auto* image = staged.Find(path)->GetComponent<Image>();
    return dynamic_cast<const Texture*>(image->sprite.texture);
  };
  for (const char* path : {"Shown", "Shown/Under", "Hidden", "Off"})
    ASSERT_TRUE(texture(path) && !texture(path)->uploaded()) << path << " is a picture decoded when first drawn";
  EXPECT_TRUE(texture("Shown")->decoding());
  EXPECT_FALSE(texture("Shown/Under")->decoding());
  EXPECT_FALSE(texture("Hidden")->decoding());
  EXPECT_FALSE(texture("Off")->decoding());
}

// A kind of asset whose decode of "slow.note" holds until the test lets
// it go, counting the decodes of each file.
struct Note {
  // The name of the decoded file, by which a test sees which decode an asset came from.
  std::string file;
};
struct Notes : Component {
  std::shared_ptr<Note> note;
};

class HeldDecodeTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    std::ofstream(assets_ / "fast.note") << "fast";
    std::ofstream(assets_ / "slow.note") << "slow";
    // The kind is split in two: the first function does the slow decoding and may run on a worker,
    // the second turns the prepared note into the asset that components share.
    AssetKinds::RegisterSplit<Note, Note>(
        "note",
        [this](const AssetRequest& r, std::string&) {
          const std::string name = r.file.filename().string();
          // Workers count here while the test thread reads, so both counters and held_ are atomic.
          ++(name == "slow.note" ? slowDecodes_ : fastDecodes_);
          // The limit of five seconds keeps a build that waits for the slow decode from hanging.
          // Giving up clears held_, which the test then reports as a failure.
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          while (name == "slow.note" && held_)
            if (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else held_ = false;  // given up: the build waited for it
          return std::make_shared<Note>(Note{name});
        },
        [](const AssetRequest&, Note& prepared, std::string&) { return std::make_shared<Note>(prepared); },
        {".note"});
    registry_.Register<Notes>("Notes").Field("note", &Notes::note);
  }
  void TearDown() override {
    // Frees any decode that still waits, also when an assertion ended the test early, before the
    // kind whose functions use this fixture is taken out.
    held_ = false;
    AssetKinds::Unregister<Note>();
    GlEngineTest::TearDown();
  }
  testing_support::TempDir assets_;
  ComponentRegistry registry_;
  std::atomic<bool> held_{true};
  std::atomic<int> slowDecodes_{0}, fastDecodes_{0};
};

// A's child C is described before A's components, so the one worker takes
// C's slow decode first and A's is not begun when A's field is read.
TEST_F(HeldDecodeTest, AFixedClockBuildReadsComponentsWhileAnotherImageIsStillDecoding) {
  constexpr const char* kNotes = R"({"objects": [
    {"name": "A", "components": [{"type": "Notes", "note": "fast.note"}],
     "children": [{"name": "C", "components": [{"type": "Notes", "note": "slow.note"}]}]}]})";
  Scene staged("Staged");
  // One worker and one component per slice make the order predictable: the worker is held by C's
  // note while the build reaches A's.
  SceneFileBuild build(std::string(kNotes), "notes.json", staged, registry_,
                       {.load = {.assetRoot = assets_.path()}, .decodeThreads = 1, .componentsPerSlice = 1});
  Notes* a = nullptr;
  // Ends as soon as A has its note. Ten steps are the limit, so a build that waits for the slow
  // decode ends the loop without it.
  for (int step = 0; step < 10 && !build.finished() && !(a && a->note); ++step) {
    build.Step();
    // Once the decodes are queued, the worker is on the slow one before the
    // build goes on.
    for (int i = 0; i < 20000 && build.preparedCount() > 0 && slowDecodes_ == 0; ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    // Looked up again after each step, because A does not exist until the build has made its
    // objects.
    if (SceneObject* o = staged.Find("A")) a = o->GetComponent<Notes>();
  }
  EXPECT_EQ(build.preparedCount(), 2);
  ASSERT_TRUE(a && a->note) << "the components wait for the slow decode";
  EXPECT_EQ(a->note->file, "fast.note");
  // Still true only if neither the test nor the five-second limit has let the slow decode go.
  EXPECT_TRUE(held_) << "A was read while C's decode still ran";
  // Has to come before the loop below, which cannot finish while C's decode is held.
  held_ = false;
  while (!build.finished()) build.Step();
  ASSERT_TRUE(build.result().ok()) << build.result().Message();
  EXPECT_EQ(staged.Find("A/C")->GetComponent<Notes>()->note->file, "slow.note");
  EXPECT_EQ(slowDecodes_, 1);
  EXPECT_EQ(fastDecodes_, 1) << "a decode not begun is done once, by the build itself";
}

}  // namespace
