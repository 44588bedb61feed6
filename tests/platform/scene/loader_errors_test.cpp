/*
 * Feeds faulty scene files to the loader and checks that each is refused as a whole, with an error
 * that tells where and why. A table holds one small JSON text per fault, and a parameterized test
 * runs the same checks on each row. Separate tests cover what a row cannot: several faults in one
 * file, configurable limits, and a fault in a template that is copied. Adding a row to the table
 * is enough to add a case.
 */
#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "scene_test_fixture.h"

namespace scene_test {
namespace {

// One row of the table. The pointers refer to string literals, so copies of a row stay valid for
// the whole run.
struct BadFile {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  const char* json;
  // Indices count from 0: "/objects/0/components/1/type" is the type of the first object's second
  // component. It is empty where the error belongs to the file as a whole, as with malformed JSON,
  // a duplicate key or too deep nesting.
  const char* path;    // the JSON pointer the first error names
  const char* reason;  // a part of its reason
};

// Each fixture is one small file with one fault.
const BadFile kBadFiles[] = {
    {"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Mover"}, {"type": "Nope"}]}]})",
     "/objects/0/components/1/type", "unknown component type \"Nope\""},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "sped": 1}]}]})",
     "/objects/0/components/0/sped", "unknown field \"sped\" of Mover"},
    {"WrongType", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Mover", "speed": "fast"}]}]})",
     "/objects/1/components/0/speed", "expected float, got string"},
    {"WrongTypeInList", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "numbers": [1, 2.5]}]}]})",
     "/objects/0/components/0/numbers/1", "expected int"},
    {"WrongTypeInRecord",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "entries": [{"id": 1}, {"locked": 1}]}]}]})",
     "/objects/0/components/0/entries/1/locked", "expected bool"},
    {"UnknownRecordField", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "shelf": {"x": 1}}]}]})",
     "/objects/0/components/0/shelf/x", "unknown field \"x\" of Shelf"},
    {"IntOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "count": 3000000000}]}]})",
     "/objects/0/components/0/count", "out of range"},
    {"BadEnumName", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "mode": "Pan"}]}]})",
     "/objects/0/components/0/mode", "\"Pan\" is not a Mode (one of Draw, Zoom)"},
    {"BadVectorSize", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "v3": [1, 2]}]}]})",
     "/objects/0/components/0/v3", "expected Vec3, an array of 3 numbers"},
    {"BadColour", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "color": "#12345"}]}]})",
     "/objects/0/components/0/color", "expected a colour"},
    {"MissingReference",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Mover", "target": "@A/C"}]}]})",
     "/objects/0/components/0/target", "reference \"@A/C\" not found: no object \"C\" under \"A\""},
    {"MissingReferenceInRecord",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "entries": [{"badge": "@Gone"}]}]}]})",
     "/objects/0/components/0/entries/0/badge", "no object \"Gone\" at the top"},
    {"ReferenceToAbsentComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "other": "@B"}]}, {"name": "B"}]})",
     "/objects/0/components/0/other", "object \"B\" has no component of type Mover"},
    {"AmbiguousReference",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": "@L/Item"}]},
                     {"name": "L", "children": [{"name": "Item"}, {"name": "Item"}]}]})",
     "/objects/0/components/0/target", "ambiguous: 2 objects named \"Item\" under \"L\""},
    {"ReferenceWithoutAt", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": "A"}]}]})",
     "/objects/0/components/0/target", "a reference starts with \"@\""},
    {"EventUnknownMethod",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "onClick": {"target": "@A", "call": "Mover.Pong"}}]}]})",
     "/objects/0/components/0/onClick/call", "no method \"Pong\" (it has Ping, Add, Toggle)"},
    {"EventArgumentMismatch",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "onClick": {"target": "@A", "call": "Mover.Add"}}]}]})",
     "/objects/0/components/0/onClick", "Mover.Add takes float but this event passes nothing"},
    {"CopyOfItself", R"({"objects": [{"name": "T", "template": true, "children": [{"name": "Again", "copy": "@T"}]}]})",
     "/objects/0/children/0/copy", "copy cycle"},
    {"CopiesCopyingEachOther",
     R"({"objects": [{"name": "A", "children": [{"name": "B1", "copy": "@B"}]},
                     {"name": "B", "children": [{"name": "A1", "copy": "@A"}]}]})",
     "/objects/0/children/0/copy", "copy cycle: \"A/B1\" is needed to build itself"},
    {"CopyOfMissing", R"({"objects": [{"name": "A", "copy": "@Nowhere"}]})", "/objects/0/copy",
     "no object \"Nowhere\""},
    {"AssetOutsideAssets", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "text": "../secret.txt"}]}]})",
     "/objects/0/components/0/text", "plain relative path under assets/"},
    {"AssetAbsolute", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "text": "/etc/passwd.txt"}]}]})",
     "/objects/0/components/0/text", "plain relative path under assets/"},
    {"AssetMissing", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "text": "notes/none.txt"}]}]})",
     "/objects/0/components/0/text", "asset \"notes/none.txt\" not found"},
    {"AssetWrongExtension", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "text": "notes/a.png"}]}]})",
     "/objects/0/components/0/text", "text files are .txt, not \"notes/a.png\""},
    {"AssetLoaderRefuses", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "text": "notes/empty.txt"}]}]})",
     "/objects/0/components/0/text", "cannot load text \"notes/empty.txt\": empty file"},
    {"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "", "line 2, column 16: syntax error"},
    {"DuplicateKey", R"({"objects": [{"name": "A", "name": "B"}]})", "", "duplicate key \"name\""},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
     "unknown object key \"colour\""},
    {"MissingName", R"({"objects": [{"name": "A"}, {"active": true}]})", "/objects/1", "needs a \"name\""},
    {"NameWithSlash", R"({"objects": [{"name": "A/B"}]})", "/objects/0/name", "no \"/\""},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})", "/objects/0/layer", "layer is 0..31"},
    {"NotAnObject", R"([1, 2])", "", "a scene file is a JSON object"},
    {"TooDeep", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Mover\", \"numbers\": "
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]"
                "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]}]}",
     "", "nested deeper than 64"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it a failure would print the raw bytes of the row's pointers.
void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

// Joins the fixture's loading helpers with access to the current row through GetParam().
class BadSceneFile : public SceneFileTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFile, FailsAsAWholeNamingFilePathAndReason) {
  // Written for every row, though just two need them. This picture exists so that
  // AssetWrongExtension fails on the extension and not on a missing file; the empty text is for
  // AssetLoaderRefuses. "notes/none.txt" must not be added here, as AssetMissing relies on its
  // absence.
  WriteAsset("notes/a.png", "x");
  WriteAsset("notes/empty.txt", "");
  // Taken before the load, so that the last check can tell whether objects built for a failed file
  // were destroyed again.
  const std::size_t objectsBefore = Object::LiveCount();
  const BadFile& bad = GetParam();
  const SceneLoadResult r = Load(bad.json);
  ASSERT_FALSE(r.ok());
  // front() needs a non-empty list, hence the fatal check before it. Rows describe the first error
  // only; a file may give more.
  const SceneError& e = r.errors.front();
  EXPECT_EQ(e.file, "test.json");
  // The pointer must match exactly, unlike the reason, so an error reported on the parent of the
  // faulty value fails the test.
  EXPECT_EQ(e.jsonPath, bad.path) << r.Message();
  EXPECT_NE(e.reason.find(bad.reason), std::string::npos) << r.Message();
  // The message joins file, pointer and reason with colons, and leaves the pointer out when it is
  // empty: "test.json: /objects/0/layer: " for LayerOutOfRange, but just "test.json: " for
  // NotAnObject.
  EXPECT_NE(r.Message().find(std::string("test.json: ") + (e.jsonPath.empty() ? "" : e.jsonPath + ": ")),
            std::string::npos);
  EXPECT_EQ(scene().rootCount(), 0u) << "nothing of a failed load stays in the scene";
  EXPECT_TRUE(r.roots.empty());
  // An empty scene alone would not reveal objects that were created, never attached and left
  // alive.
  EXPECT_EQ(Object::LiveCount(), objectsBefore);
}

// The last argument names each case after its row instead of its index, so a failure reads
// "UnknownType" and not "0", and reordering the table renames nothing.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneFile, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, ReportsEveryFaultOfAFileNotJustTheFirst) {
  // Two values of the wrong type and one dangling reference: the loader must go on past each of
  // them, and still look up references after a field has failed.
  const SceneLoadResult r = Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Mover", "speed": true, "count": "x", "target": "@Nope"}]}]})");
  // Fatal, since the lines below index three errors.
  ASSERT_EQ(r.errors.size(), 3u) << r.Message();
  // The expected order is count, speed, target, although the file gives speed before count. A
  // change in the order in which fields are visited shows up here.
  EXPECT_EQ(r.errors[0].jsonPath, "/objects/0/components/0/count");
  EXPECT_EQ(r.errors[1].jsonPath, "/objects/0/components/0/speed");
  EXPECT_EQ(r.errors[2].jsonPath, "/objects/0/components/0/target");
}

TEST_F(SceneFileTest, LimitsRefuseOversizedData) {
  // These calls bypass Load() in order to pass their own limits, so the asset root has to be given
  // here as well.
  SceneLoadOptions options{.assetRoot = assets_.path()};
  // The file below writes four objects: T, its child, C1 and C2. With the child copied into both
  // copies there would be six, so it is over the limit with or without the copies' children.
  options.limits.maxObjects = 3;
  SceneLoadResult r = LoadSceneText(
      R"({"objects": [{"name": "T", "children": [{"name": "a"}]}, {"name": "C1", "copy": "@T"}, {"name": "C2", "copy": "@T"}]})",
      "limits.json", scene(), registry_, options);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.Message().find("more than 3 objects"), std::string::npos) << r.Message();

  // The next text has 15 bytes, five too many. It holds no objects, so the object limit, still 3,
  // cannot be what refuses it.
  options.limits.maxFileBytes = 10;
  r = LoadSceneText(R"({"objects": []})", "limits.json", scene(), registry_, options);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.Message().find("larger than the limit"), std::string::npos);
  // Checked once for both loads, as they share the fixture's scene.
  EXPECT_EQ(scene().rootCount(), 0u);
}

TEST_F(SceneFileTest, FaultInATemplateIsReportedOnceWithItsCopies) {
  // The bad speed stands in the template, and both copies take over its components. Reporting it
  // for each object built from it would give three errors.
  const SceneLoadResult r = Load(R"({"objects": [
    {"name": "T", "template": true, "components": [{"type": "Mover", "speed": "x"}]},
    {"name": "C1", "copy": "@T"}, {"name": "C2", "copy": "@T"}]})");
  ASSERT_EQ(r.errors.size(), 1u) << r.Message();
  // The pointer leads to the template, the one place where the value is written, and not to C1 or
  // C2.
  EXPECT_EQ(r.errors[0].jsonPath, "/objects/0/components/0/speed");
}

}  // namespace
}  // namespace scene_test
