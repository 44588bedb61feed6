// The painting engine's types for scene files: the DrawManager component
// with its configured fields and the operations controls call, the
// ToolsButton record and the mode enumerations.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

void RegisterPaintingTypes(platform::ComponentRegistry& registry);

}  // namespace tintora
