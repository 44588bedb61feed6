#include "sharing/sd_storage_test.h"

#include "platform/core/scene_object.h"
#include "platform/services/permissions.h"
#include "sharing/permissions_rationale_dialog.h"
#include "sharing/share_manager.h"

namespace tintora {

void SDStorageTest::Enabled() {
  if (platform::HasPermission(ShareManager::kStoragePermission)) {
    object().SetActive(false);
    return;
  }
  platform::RequestPermission(ShareManager::kStoragePermission);
  // One window at a time: an earlier showing's window, still open because
  // "Yes" was never pressed, would otherwise be drawn with this one and
  // outlive a grant, since only the latest is removed then.
  if (platform::SceneObject* earlier = dialog.Get()) platform::Destroy(*earlier);
  dialog = &object().AddChild("PermissionsDialog");
}

void SDStorageTest::Gui() {
  platform::SceneObject* window = dialog.Get();
  if (!window || window->destroying()) return;
  if (!platform::HasPermission(ShareManager::kStoragePermission)) {
    if (!window->GetComponent<PermissionsRationaleDialog>()) window->AddComponent<PermissionsRationaleDialog>();
  } else {
    platform::Destroy(*window);
    dialog.Reset();
  }
}

}  // namespace tintora
