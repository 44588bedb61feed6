// Asks for the storage permission that the gallery save needs, and explains
// why. Whenever its object is shown without the permission, it asks the
// system for it and makes a child object for the rationale window; on each
// GUI pass after that the window's object carries one
// PermissionsRationaleDialog while the permission is missing, and goes as
// soon as it is granted. With the permission its object hides itself at
// once. It sits on an object of its own (on the finish panel), since that
// object is hidden whenever the permission is there.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class SceneObject;
}

namespace tintora {

class SDStorageTest : public platform::Component {
 public:
  // The object that holds the rationale window of the last showing; absent
  // before the first showing without the permission and once it is gone.
  platform::Handle<platform::SceneObject> dialog;

 protected:
  void Enabled() override;
  void Gui() override;
};

}  // namespace tintora
