// A logic-only engine with the test types registered, an asset folder of
// its own, and a helper that loads scene text into the active scene.
#pragma once

#include <fstream>
#include <string>

#include "platform/core/scene.h"
#include "platform/scene/scene_loader.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "test_types.h"

namespace scene_test {

class SceneFileTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestTypes(registry_);
    RegisterTextAssets();
    WriteAsset("notes/hello.txt", "hello");
  }
  void TearDown() override {
    AssetKinds::Unregister<TextAsset>();
    EngineTest::TearDown();
  }

  void WriteAsset(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((assets_.path() / path).parent_path());
    std::ofstream(assets_.path() / path, std::ios::binary) << text;
  }

  SceneLoadResult Load(const std::string& text) {
    return LoadSceneText(text, "test.json", scene(), registry_, SceneLoadOptions{.assetRoot = assets_.path()});
  }
  // Loads and fails the test with the loader's message unless it worked.
  void MustLoad(const std::string& text) {
    const SceneLoadResult r = Load(text);
    ASSERT_TRUE(r.ok()) << r.Message();
  }
  template <class T = Mover>
  T& Get(const char* path) {
    SceneObject* o = scene().Find(path);
    EXPECT_TRUE(o) << path;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_TRUE(c) << path;
    return *c;
  }

  ComponentRegistry registry_;
  testing_support::TempDir assets_;
};

}  // namespace scene_test
