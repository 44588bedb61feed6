#include "sharing/register_sharing_types.h"

#include "platform/scene/component_registry.h"
#include "sharing/permissions_rationale_dialog.h"
#include "sharing/sd_storage_test.h"
#include "sharing/share_manager.h"

namespace tintora {

void RegisterSharingTypes(platform::ComponentRegistry& registry) {
  registry.Register<ShareManager>("ShareManager").Method("Clear_SavedScreenShots", &ShareManager::Clear_SavedScreenShots);
  registry.Register<SDStorageTest>("SDStorageTest");
  // Added at run time by SDStorageTest; registered so that a copy of its
  // object can be made.
  registry.Register<PermissionsRationaleDialog>("PermissionsRationaleDialog")
      .Field("windowOpen", &PermissionsRationaleDialog::windowOpen);
}

}  // namespace tintora
