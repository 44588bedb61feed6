// The same set-up with app code that goes through the platform compiles:
// the two probes beside this one fail for what they call, not for the set-up.
#include "platform/gfx/render_target.h"

bool AppUsesThePlatform() { return platform::RenderTarget::LiveCount() >= 0; }
