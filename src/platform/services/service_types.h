// The component types of the desktop's stand-ins for the phone's own
// screens (the toast and the share sheet), for scene files.
#pragma once

namespace platform {

class ComponentRegistry;

//   ToastView        Toast, Message
//   ShareSheetView   Sheet, Title, Choices, ChoiceTemplate, NoChoices;
//                    methods Choose(int), OpenFolder, Cancel
//   ShareSheetChoice label; method Choose
void RegisterServiceTypes(ComponentRegistry& registry);

}  // namespace platform
