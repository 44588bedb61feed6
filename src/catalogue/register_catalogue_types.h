// The catalogue's component types for scene files: ImageManager with its
// four record lists (pictures, promoted apps, stickers, patterns; each
// sprite is {"texture": "pictures/cat.png"}), the tap effect's look
// (TapSparkle), GameManager with its panels and operations, the thumbnail
// item (SetImage), the fade overlay, the back buttons and their dispatch,
// and the splash loader.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

// Registers the catalogue types; the engine and painting types must be registered too.
void RegisterCatalogueTypes(platform::ComponentRegistry& registry);

}  // namespace tintora
