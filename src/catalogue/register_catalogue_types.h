// The catalogue's component types for scene files: ImageManager with its
// four record lists (pictures, promoted apps, stickers, patterns; each
// sprite is {"texture": "pictures/cat.png"}), GameManager's tap-effect
// template, and the tap effect's look (TapSparkle).
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

// Registers the catalogue types; the engine types must be registered too.
void RegisterCatalogueTypes(platform::ComponentRegistry& registry);

}  // namespace tintora
