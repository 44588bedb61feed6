// Registers the scene component types of the adverts and the reminder.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

void RegisterMonetisationTypes(platform::ComponentRegistry& registry);

}  // namespace tintora
