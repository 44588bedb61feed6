// A reference as written in a scene file, before it is resolved.
//
//   null                              no target
//   "@Canvas/Panel/Button"            the object at this path from a root
//   "@Canvas/Panel/Button:Button"     the component registered as "Button" on it
//   "@./Icon", "@../Label", "@."      paths from the object holding the field
//   {"object": "Canvas/Panel", "component": "Button"}   the same, spelled out
//
// A field whose type is a component type may name the object only; it then
// gets the first component on that object of the field's type.
#pragma once

#include <string>

namespace platform {

struct ReferenceDesc {
  bool isNull = false;
  std::string objectPath;     // without the "@"
  std::string componentType;  // registered name, or empty
  // The text as written, for messages.
  std::string Text() const { return isNull ? "null" : "@" + objectPath + (componentType.empty() ? "" : ":" + componentType); }
};

}  // namespace platform
