/*
 * Loads scenes from JSON text in which one component names a picture, a clip and a shader by path,
 * and checks that the component's pointers are filled or that the load is refused with a readable
 * reason. Each test stages its objects in a Scene of its own, not the engine's active one. Paths
 * resolve against the shipped assets unless a test passes a temporary folder as assetRoot. The
 * last test replaces a file between the load and the decode, to show that the two read it
 * separately.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/audio_clip.h"
#include "platform/core/asset_folder.h"
#include "platform/core/scene.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/scene/asset_kinds.h"
#include "platform/scene/engine_asset_kinds.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/fetched_asset.h"
#include "platform/store/png_codec.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

// Holds its assets by shared pointer, so when a scene destroys the component its share goes too;
// the texture counts below rely on that.
struct Look : Component {
  std::shared_ptr<Texture> picture;
  std::shared_ptr<AudioClip> sound;
  std::shared_ptr<Material> material;
};

class EngineAssetKindsTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    RegisterEngineAssetKinds();
    // The quoted names are the JSON keys used in the scene texts below.
    registry_.Register<Look>("Look")
        .Field("picture", &Look::picture)
        .Field("sound", &Look::sound)
        .Field("material", &Look::material);
  }
  // The kinds are registered through static calls, not in registry_, so they would outlast this
  // fixture if they were not taken out here.
  void TearDown() override {
    AssetKinds::Unregister<Texture>();
    AssetKinds::Unregister<AudioClip>();
    AssetKinds::Unregister<Material>();
    GlEngineTest::TearDown();
  }
  ComponentRegistry registry_;
};

TEST_F(EngineAssetKindsTest, ShippedPictureClipAndShaderLoadFromTheirPaths) {
  // Counted first, so that textures which are already alive do not matter; only the difference is
  // checked.
  const int textures = Texture::LiveCount();
  {
    // The inner block ends the staged scene before the final count.
    Scene staged("Assets");
    const SceneLoadResult r = LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Look",
        "picture": "pictures/cat.png", "sound": "audio/click.ogg", "material": "shaders/engine/blit.shader"}]}]})",
                                            "assets.json", staged, registry_);
    ASSERT_TRUE(r.ok()) << r.Message();
    const Look& look = *staged.Find("A")->GetComponent<Look>();
    ASSERT_TRUE(look.picture && look.sound && look.material);
    EXPECT_GT(look.picture->width(), 1);
    EXPECT_GT(look.sound->length(), 0.f);
    EXPECT_EQ(Texture::LiveCount(), textures + 1);
  }
  EXPECT_EQ(Texture::LiveCount(), textures) << "the texture goes with the scene that used it";
}

TEST_F(EngineAssetKindsTest, FilesOfTheWrongKindOrContentAreRefused) {
  testing_support::TempDir assets;
  std::ofstream(assets / "noise.ogg") << "not audio";
  std::ofstream(assets / "noise.png") << "not a picture";
  // The first row is refused for its extension alone; the other two have an accepted extension and
  // fail on their contents.
  const struct {
    const char* field;
    const char* path;
    const char* reason;
  } cases[] = {
      {"sound", "noise.png", "audio clip files are .ogg, .wav, not \"noise.png\""},
      {"sound", "noise.ogg", "cannot load audio clip \"noise.ogg\": not a playable OGG or WAV file"},
      {"picture", "noise.png", "cannot load texture \"noise.png\": not a PNG image"},
  };
  for (const auto& c : cases) {
    Scene staged("Assets");
    const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Look", ")") +
                             c.field + "\": \"" + c.path + "\"}]}]}";
    const SceneLoadResult r = LoadSceneText(text, "bad.json", staged, registry_, {.assetRoot = assets.path()});
    ASSERT_FALSE(r.ok()) << c.path;
    EXPECT_NE(r.Message().find(c.reason), std::string::npos) << r.Message();
    // One bad field refuses the whole load: not even the object "A" is left in the scene.
    EXPECT_EQ(staged.rootCount(), 0u);
  }
}


// A large picture may be only its head when the scene loads (the web
// version fetches the rest after the start): its size comes from the head,
// and its pixels from the whole file once it is there.
TEST_F(EngineAssetKindsTest, APictureThatWasOnlyItsHeadAtLoadDecodesTheWholeFileLater) {
  testing_support::TempDir assets;
  std::ifstream shipped(AssetFolder::File("pictures/cat.png"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  // With a shorter file the cut below would copy all of it, and the test would prove nothing.
  ASSERT_GT(whole.size(), kPngHeadBytes);
  std::ofstream(assets / "cat.png", std::ios::binary) << whole.substr(0, kPngHeadBytes);

  Scene staged("Assets");
  const SceneLoadResult r = LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Look",
      "picture": "cat.png"}]}]})", "head.json", staged, registry_, {.assetRoot = assets.path()});
  ASSERT_TRUE(r.ok()) << r.Message();
  const Look& look = *staged.Find("A")->GetComponent<Look>();
  ASSERT_TRUE(look.picture);
  EXPECT_EQ(look.picture->width(), 1080) << "the size is read from the head";

  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the decode reads it.
  std::ofstream(assets / "cat.png", std::ios::binary | std::ios::trunc) << whole;
  // PixelSource gives back the decode function; the second pair of parentheses runs it.
  const std::optional<PixelImage> decoded = look.picture->PixelSource()();
  ASSERT_TRUE(decoded) << "the whole file is read at the decode";
  const std::optional<PixelImage> expected = DecodePng(
      {reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()});
  ASSERT_TRUE(expected);
  EXPECT_EQ(decoded->rgba, expected->rgba);
}

}  // namespace
