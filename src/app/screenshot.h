// Saves what the window's back buffer holds as a PNG file: the whole window,
// or one rectangle of it.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/window.h"

namespace tintora {

// `area` is in window pixels from the bottom-left (the part inside the
// window is kept). False, with a log warning, when the pixels could not be
// encoded or written or the area holds none.
bool SaveScreenshot(const platform::Window& window, const std::filesystem::path& file,
                    std::optional<platform::Rect> area = std::nullopt);

}  // namespace tintora
