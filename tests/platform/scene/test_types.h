// Component, record and asset types the scene tests register, covering
// every kind of field a scene file can set.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/asset_kinds.h"
#include "platform/scene/component_registry.h"

namespace scene_test {

using namespace platform;

// Gives the scene tests a component, nested records and a text asset, and binds them to the names
// a scene file uses. RegisterTestTypes describes the enum, then the records, then the component
// whose fields are made of them, while RegisterTextAssets supplies the loader that turns a file
// into a TextAsset. Mover's bound methods only change its own counters, so a test can fire an
// event field and read off which method was reached and with what argument.
enum class Mode { Draw, Zoom };

// A loaded text file: the asset kind the tests register.
struct TextAsset {
  std::string text;
};

// Entry points at a Mover and Mover holds Entry values, so one of the two has to be declared
// ahead; a pointer member does not need the full type.
class Mover;

struct Entry {
  int id = 0;
  std::string name;
  bool locked = false;
  Color tint;
  std::vector<Vec2> points;
  SceneObject* badge = nullptr;
  Mover* owner = nullptr;
};

struct Shelf {
  std::string title;
  std::vector<Entry> entries;
};

class Mover : public Component {
 public:
  bool on = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 v2;
  Vec3 v3;
  Vec4 v4;
  Color color;
  Rect area;
  Mode mode = Mode::Draw;
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::optional<float> limit;
  std::vector<Entry> entries;
  Shelf shelf;
  SceneObject* target = nullptr;
  Mover* other = nullptr;
  Handle<Mover> weak;
  std::vector<SceneObject*> group;
  std::shared_ptr<TextAsset> text;
  std::function<void()> onClick;
  std::function<void(float)> onValue;
  std::function<void(bool)> onToggle;

  int pings = 0;
  float sum = 0;
  bool toggled = false;
  // Starts at -1 because speed itself starts at 0: a test can then tell a Created that never ran
  // from one that ran with speed unset.
  float speedWhenCreated = -1;
  void Ping() { ++pings; }
  void Add(float x) { sum += x; }
  void Toggle(bool b) { toggled = b; }

 protected:
  // Takes a copy at the moment Created runs, so a speed applied only afterwards would show up as a
  // difference between the two members.
  void Created() override { speedWhenCreated = speed; }
};

// A component type that is never registered.
class Stray : public Component {};

// Ties each name to a member pointer, from which the field's type follows. The members that record
// results (pings, sum, toggled, speedWhenCreated) are left out, so they change through code alone.
inline void RegisterTestTypes(ComponentRegistry& r) {
  r.Enum<Mode>("Mode", {{"Draw", Mode::Draw}, {"Zoom", Mode::Zoom}});
  r.Record<Entry>("Entry")
      .Field("id", &Entry::id)
      .Field("name", &Entry::name)
      .Field("locked", &Entry::locked)
      .Field("tint", &Entry::tint)
      .Field("points", &Entry::points)
      .Field("badge", &Entry::badge)
      .Field("owner", &Entry::owner);
  r.Record<Shelf>("Shelf").Field("title", &Shelf::title).Field("entries", &Shelf::entries);
  r.Register<Mover>("Mover")
      .Field("on", &Mover::on)
      .Field("count", &Mover::count)
      .Field("speed", &Mover::speed)
      .Field("label", &Mover::label)
      .Field("v2", &Mover::v2)
      .Field("v3", &Mover::v3)
      .Field("v4", &Mover::v4)
      .Field("color", &Mover::color)
      .Field("area", &Mover::area)
      .Field("mode", &Mover::mode)
      .Field("numbers", &Mover::numbers)
      .Field("words", &Mover::words)
      .Field("limit", &Mover::limit)
      .Field("entries", &Mover::entries)
      .Field("shelf", &Mover::shelf)
      .Field("target", &Mover::target)
      .Field("other", &Mover::other)
      .Field("weak", &Mover::weak)
      .Field("group", &Mover::group)
      .Field("text", &Mover::text)
      .Field("onClick", &Mover::onClick)
      .Field("onValue", &Mover::onValue)
      .Field("onToggle", &Mover::onToggle)
      .Method("Ping", &Mover::Ping)
      .Method("Add", &Mover::Add)
      .Method("Toggle", &Mover::Toggle);
}

inline void RegisterTextAssets() {
  AssetKinds::Register<TextAsset>(
      "text",
      [](const AssetRequest& request, std::string& error) -> std::shared_ptr<TextAsset> {
        std::FILE* f = std::fopen(request.file.string().c_str(), "rb");
        if (!f) {
          error = "cannot open";
          return nullptr;
        }
        auto asset = std::make_shared<TextAsset>();
        char buf[256];
        // Appends exactly the n bytes read, which keeps zero bytes and a short last block intact:
        // a 600-byte file arrives as 256, 256 and 88.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) asset->text.append(buf, n);
        std::fclose(f);
        // An empty file counts as a failed load, reported like a failed open: a null asset with
        // the reason in error.
        if (asset->text.empty()) {
          error = "empty file";
          return nullptr;
        }
        return asset;
      },
      {".txt"});
}

}  // namespace scene_test
