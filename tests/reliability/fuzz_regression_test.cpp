// Inputs the fuzz targets (fuzz/) found, kept so that each stays handled:
// artwork records through Base64 and PNG decoding, and scene-file text
// through the loader. Each is refused with its message, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "support/engine_fixture.h"

namespace {

struct RecordCase {
  const char* what;
  const char* base64;  // the stored record text
};

// Each decodes as Base64 and is refused as a PNG.
const RecordCase kRecords[] = {
    // A 3x4496 grey image with an IHDR whose CRC is wrong and no image data.
    {"header only, bad CRC", "iVBORw0KGgoAAAANSUhEUgAAAAMAABGQAQAAAAAASUVORK5CYII="},
};

TEST(FuzzRegression, RecordsAreRefusedAsPng) {
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE(c.what);
    const auto png = platform::Base64Decode(c.base64);
    ASSERT_TRUE(png);
    platform::log::Capture capture;
    EXPECT_FALSE(platform::DecodePng(*png));
    EXPECT_TRUE(capture.Has("png.invalid"));
  }
}

struct SceneCase {
  const char* what;
  std::string text;
  const char* reason;  // a part of the first error's reason
};

class SceneFuzzRegression : public testing_support::EngineTest {};

TEST_F(SceneFuzzRegression, MalformedScenesFailWithAMessage) {
  const SceneCase cases[] = {
      // The parser reports this as out_of_range, which once escaped the loader.
      {"number overflow", R"({"objects": [{"name": "A", "layer": 4444444444E444444444}]})", "number overflow"},
      {"number overflow at the top", "1e999", "number overflow"},
  };
  platform::ComponentRegistry registry;
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::SceneLoadResult r = platform::LoadSceneText(c.text, "found.json", scene(), registry);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors[0].reason.find("malformed JSON"), std::string::npos) << r.Message();
    EXPECT_NE(r.errors[0].reason.find(c.reason), std::string::npos) << r.Message();
    EXPECT_EQ(scene().rootCount(), 0u);
  }
}

}  // namespace
