// The component types of the saving and sharing subsystem, for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

//   ShareManager   method Clear_SavedScreenShots
//   SDStorageTest
void RegisterSharingTypes(platform::ComponentRegistry& registry);

}  // namespace tintora
