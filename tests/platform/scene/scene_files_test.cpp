#include <gtest/gtest.h>

#include <fstream>

#include "app/component_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/scene/asset_kinds.h"
#include "platform/scene/engine_asset_kinds.h"
#include "platform/store/preference_store.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "sound/sound_manager.h"
#include "platform/scene/scene_files.h"
#include "scene_test_fixture.h"

namespace scene_test {
namespace {

TEST_F(SceneFileTest, ASceneNamedXLoadsXJsonThroughTheSceneManager) {
  testing_support::TempDir folder;
  std::ofstream(folder / "Menu.json") << R"({"objects": [{"name": "Title", "components": [{"type": "Mover", "speed": 3}]}]})";
  std::ofstream(folder / "Broken.json") << R"({"objects": [{"name": "Title", "components": [{"type": "Nope"}]}]})";
  std::ofstream(folder / "notes.txt") << "not a scene";
  std::vector<std::string> failures;
  const auto names = RegisterSceneFiles(engine().scenes(), registry_,
                                        SceneFilesDesc{.folder = folder.path(),
                                                       .onError = [&](const SceneLoadResult& r) { failures.push_back(r.Message()); }});
  EXPECT_EQ(names, (std::vector<std::string>{"Broken", "Menu"}));

  ASSERT_TRUE(engine().scenes().LoadScene("Menu"));
  Frames(2);
  EXPECT_EQ(scene().name(), "Menu");
  ASSERT_TRUE(scene().Find("Title"));
  EXPECT_FLOAT_EQ(scene().Find("Title")->GetComponent<Mover>()->speedWhenCreated, 3.f);

  platform::log::Capture capture;
  ASSERT_TRUE(engine().scenes().LoadScene("Broken"));
  Frames(2);
  EXPECT_EQ(scene().name(), "Broken");
  EXPECT_EQ(scene().rootCount(), 0u);
  EXPECT_TRUE(capture.Has("scene.load_failed"));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Broken.json: /objects/0/components/0/type: unknown component type"), std::string::npos)
      << failures[0];
}

// The component types the shipped scene files may use: every type the app
// registers, through the app's own list.
void RegisterShippedTypes(ComponentRegistry& registry) { tintora::RegisterAllTypes(registry); }

// Shipped scenes name textures, clips and materials: a GL engine loads them.
class ShippedSceneTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    RegisterEngineAssetKinds();
    RegisterShippedTypes(shipped_);
  }
  void TearDown() override {
    AssetKinds::Unregister<Texture>();
    AssetKinds::Unregister<AudioClip>();
    AssetKinds::Unregister<Material>();
    GlEngineTest::TearDown();
  }
  ComponentRegistry shipped_;
};

// Every scene file the app ships loads with the types that exist.
TEST_F(ShippedSceneTest, EveryShippedSceneFileLoads) {
  const std::filesystem::path folder = SceneFolder();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    platform::Scene staged(entry.path().stem().string());
    const SceneLoadResult r = LoadSceneFile(entry.path(), staged, shipped_);
    EXPECT_TRUE(r.ok()) << r.Message();
  }
  EXPECT_GT(files, 0) << "no scene files under " << folder;
}

// The showcase's settings switches drive the sound manager as the settings
// panel must: tapping a switch on stores "True", and Setup shows the stored
// state on the switch again.
TEST_F(ShippedSceneTest, ShowcaseSwitchesAreWiredToTheSoundManager) {
  testing_support::TempDir data;
  auto store = PreferenceStore::Open(data / "prefs.db");
  ASSERT_TRUE(store);
  tintora::SoundManager::SetPreferences(store.get());
  const SceneLoadResult r = LoadSceneFile(SceneFolder() / "Showcase.json", scene(), shipped_);
  ASSERT_TRUE(r.ok()) << r.Message();
  Frames(3);  // the start event runs Setup
  auto* manager = tintora::SoundManager::instance;
  ASSERT_TRUE(manager);
  EXPECT_EQ(store->FindString("SoundStatut"), "False");
  EXPECT_EQ(store->FindString("MusicStat"), "false");

  SceneObject* soundSwitch = scene().Find("Canvas/Panel/Settings/SoundSwitchRow/SoundSwitch");
  ASSERT_TRUE(soundSwitch);
  Toggle& toggle = *soundSwitch->GetComponent<Toggle>();
  EXPECT_FALSE(toggle.isOn());
  toggle.SetIsOn(true);
  EXPECT_EQ(store->FindString("SoundStatut"), "True");
  EXPECT_TRUE(manager->Muet);

  toggle.SetIsOnWithoutNotify(false);
  manager->Setup();
  EXPECT_TRUE(toggle.isOn());

  // The animated button reaches "Pressed" when clicked.
  auto* play = scene().Find("Canvas/Panel/Buttons/Play");
  ASSERT_TRUE(play);
  play->GetComponent<Button>()->Press();
  Frames(1);
  EXPECT_EQ(play->GetComponent<Animator>()->currentStateName(), "Pressed");
  tintora::SoundManager::SetPreferences(nullptr);
}

}  // namespace
}  // namespace scene_test
