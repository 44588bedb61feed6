// What a scene load reports: each failure names the file, the place inside
// the JSON (a JSON pointer such as "/objects/3/components/1/speed") and the
// reason. A load either builds everything or nothing.
#pragma once

#include <string>
#include <vector>

namespace platform {

class SceneObject;

struct SceneError {
  std::string file;
  std::string jsonPath;  // empty for failures of the file as a whole
  std::string reason;
  // "file: /objects/3/speed: expected float, got string".
  std::string Message() const;
};

struct SceneLoadResult {
  std::vector<SceneError> errors;
  std::vector<SceneObject*> roots;  // the root objects built, when ok
  bool ok() const { return errors.empty(); }
  // Every error on its own line.
  std::string Message() const;
};

}  // namespace platform
