#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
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

// The component types the shipped scene files may use: add each engine
// and app type here as it lands, with its registration function.
void RegisterShippedTypes(ComponentRegistry&) {}

// Every scene file the app ships loads with the types that exist.
TEST_F(SceneFileTest, EveryShippedSceneFileLoads) {
  ComponentRegistry shipped;
  RegisterShippedTypes(shipped);
  const std::filesystem::path folder = SceneFolder();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    platform::Scene staged(entry.path().stem().string());
    const SceneLoadResult r = LoadSceneFile(entry.path(), staged, shipped);
    EXPECT_TRUE(r.ok()) << r.Message();
  }
  EXPECT_GT(files, 0) << "no scene files under " << folder;
}

}  // namespace
}  // namespace scene_test
