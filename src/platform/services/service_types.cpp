/*
 * Registers the toast and share sheet components by name, pairing each name with a member pointer
 * so that scene files can set fields and bind controls.
 */
#include "platform/services/service_types.h"

#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"
#include "platform/services/share_sheet_view.h"
#include "platform/services/toast_view.h"
#include "platform/ui/text.h"

namespace platform {

void RegisterServiceTypes(ComponentRegistry& registry) {
  registry.Register<ToastView>("ToastView").Field("Toast", &ToastView::Toast).Field("Message", &ToastView::Message);
  registry.Register<ShareSheetView>("ShareSheetView")
      .Field("Sheet", &ShareSheetView::Sheet)
      .Field("Title", &ShareSheetView::Title)
      .Field("Choices", &ShareSheetView::Choices)
      .Field("ChoiceTemplate", &ShareSheetView::ChoiceTemplate)
      .Field("NoChoices", &ShareSheetView::NoChoices)
      .Method("Choose", &ShareSheetView::Choose)
      .Method("OpenFolder", &ShareSheetView::OpenFolder)
      .Method("Cancel", &ShareSheetView::Cancel);
  // Choose takes no argument here, because the row carries its own index and passes it to the
  // view's Choose(int). That index and the view handle are not registered: the view sets them when
  // it makes the row.
  registry.Register<ShareSheetChoice>("ShareSheetChoice")
      .Field("label", &ShareSheetChoice::label)
      .Method("Choose", &ShareSheetChoice::Choose);
}

}  // namespace platform
