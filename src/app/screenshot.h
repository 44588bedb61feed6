// Saves what the window's back buffer holds as a PNG file.
#pragma once

#include <filesystem>

#include "platform/core/window.h"

namespace tintora {

// False, with a log warning, when the pixels could not be encoded or written.
bool SaveScreenshot(const platform::Window& window, const std::filesystem::path& file);

}  // namespace tintora
