/*
 * Fills a component registry with the types scene files can name. One overload calls the
 * registration function of the engine and of each subsystem and adds StartEvent itself; the other
 * applies it to the default registry.
 */
#include "app/component_types.h"

#include "app/start_event.h"
#include "catalogue/register_catalogue_types.h"
#include "monetisation/register_monetisation_types.h"
#include "painting/camera_and_button_types.h"
#include "painting/draw_manager.h"
#include "painting/painting_types.h"
#include "platform/ui/image.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_asset_kinds.h"
#include "platform/scene/engine_types.h"
#include "platform/services/service_types.h"
#include "sharing/register_sharing_types.h"
#include "sound/register_sound_types.h"

namespace tintora {

void RegisterAllTypes(platform::ComponentRegistry& registry) {
  platform::RegisterEngineTypes(registry);
  RegisterSoundTypes(registry);
  RegisterCatalogueTypes(registry);
  RegisterPaintingTypes(registry);
  RegisterCameraAndButtonTypes(registry);
  registry.Register<StartEvent>("StartEvent").Field("onStart", &StartEvent::onStart);
  // Adverts and the reminder.
  RegisterMonetisationTypes(registry);
  // Saving and sharing, and the desktop's toast and share sheet.
  platform::RegisterServiceTypes(registry);
  RegisterSharingTypes(registry);
}

void RegisterAllTypes() {
  // Outside the guard below, so this runs again on every call.
  platform::RegisterEngineAssetKinds();
  // The initialiser of a function-local static runs on the first call only, so repeated calls
  // don't register the same type names twice.
  static const bool registered = [] {
    RegisterAllTypes(platform::ComponentRegistry::Default());
    return true;
  }();
  (void)registered;
}

}  // namespace tintora
