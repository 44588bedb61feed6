// The list of every type the app's scene files may use: the engine's asset
// kinds and component types, then each subsystem's, all in
// ComponentRegistry::Default().
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

// Registers every shipped type into `registry` (once per registry).
void RegisterAllTypes(platform::ComponentRegistry& registry);
// The same into ComponentRegistry::Default(), once however often it is called.
// The asset kinds are registered too; call it after the engine exists.
void RegisterAllTypes();

}  // namespace tintora
