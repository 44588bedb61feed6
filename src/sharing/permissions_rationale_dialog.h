// The small modal window that says why the app wants the storage
// permission, drawn with the immediate-mode GUI on every GUI pass while it
// is open: 300 x 100 pixels in the middle of the screen, titled
// "Permissions Request Dialog", with the reason and the buttons "No" and
// "Yes". "Yes" asks for the permission again, closes the window and saves
// the artwork through the paint screen (DrawManager::Hide_PermessionPanel
// with true); every pass without "Yes" calls it with false, which only
// hides the paint screen's permission panel. "No" does nothing of its own.
// SDStorageTest adds it to its window object.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/imgui/modal_window.h"

namespace tintora {

class PermissionsRationaleDialog : public platform::Component {
 public:
  static constexpr std::int32_t kDialogWidth = 300;
  static constexpr std::int32_t kDialogHeight = 100;
  static constexpr const char* kTitle = "Permissions Request Dialog";
  static constexpr const char* kMessage = "Please let me use the External (SDCard).So i can save the image";

  // Drawn while true; false once "Yes" has been pressed.
  bool windowOpen = true;

  // The window on a screen of `screen` pixels: its rectangle from the
  // screen's top-left corner, and its label and buttons from the window's.
  static platform::PlacedModalDesc Layout(platform::Vec2i screen);
  // Indices of the buttons among Layout's items.
  static constexpr int kNoItem = 1;
  static constexpr int kYesItem = 2;

 protected:
  void Gui() override;
};

}  // namespace tintora
