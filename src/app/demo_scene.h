// A small scene that shows the engine at work before the real screens
// exist: the loop (a ball bouncing across the screen), the clock (a bar that
// fills once a second and a row of second marks) and input (a ring under
// each finger or the pointer, a mark per wheel notch, a flash on the back key).
#pragma once

#include "platform/core/scene.h"

namespace tintora {

void BuildDemoScene(platform::Scene& scene);

}  // namespace tintora
