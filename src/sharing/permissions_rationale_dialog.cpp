/*
 * Draws the permission question on each GUI pass and acts on the index of the pressed item. The
 * layout is computed afresh from the current screen size, so the window stays centred when that
 * changes.
 */
#include "sharing/permissions_rationale_dialog.h"

#include "painting/draw_manager.h"
#include "platform/services/permissions.h"
#include "platform/ui/canvas.h"
#include "sharing/share_manager.h"

namespace tintora {

using Item = platform::PlacedItem;

platform::PlacedModalDesc PermissionsRationaleDialog::Layout(platform::Vec2i screen) {
  // Integer halves keep the corner on whole pixels: a width of 1081 gives 540 - 150 = 390.
  const float left = static_cast<float>(screen.x / 2 - kDialogWidth / 2);
  const float top = static_cast<float>(screen.y / 2 - kDialogHeight / 2);
  // The order of the items is fixed by kNoItem and kYesItem: label 0, "No" 1, "Yes" 2.
  return {.title = kTitle,
          .rect = {left, top, kDialogWidth, kDialogHeight},
          .items = {Item{.kind = Item::Kind::Label, .rect = {10, 20, 280, 50}, .text = kMessage},
                    Item{.kind = Item::Kind::Button, .rect = {10, 70, 100, 20}, .text = "No"},
                    Item{.kind = Item::Kind::Button, .rect = {190, 70, 100, 20}, .text = "Yes"}}};
}

void PermissionsRationaleDialog::Gui() {
  if (!windowOpen) return;
  const int pressed = platform::PlacedModalWindow(Layout(platform::Canvas::ScreenSize()));
  if (pressed == kYesItem) {
    platform::RequestPermission(ShareManager::kStoragePermission);
    windowOpen = false;
    if (DrawManager::instance) DrawManager::instance->Hide_PermessionPanel(true);
    return;
  }
  if (DrawManager::instance) DrawManager::instance->Hide_PermessionPanel(false);
}

}  // namespace tintora
