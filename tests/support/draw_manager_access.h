// States of the paint screen that no control reaches, for tests: no tool
// chosen yet, no picture opened yet, a finished artwork without painting,
// the texture made ahead for the next finish, a finish's record written,
// how far a replay has come.
#pragma once

#include <chrono>
#include <future>
#include <memory>

#include "painting/draw_manager.h"
#include "platform/gfx/texture.h"

namespace tintora {

struct DrawManagerTestAccess {
  static void SetDrawMode(DrawManager& d, DrawMode mode) { d.drawMode_ = mode; }
  static void SetDrawing(DrawManager& d, bool drawing) { d.Drawing_ = drawing; }
  static void SetShareTexture(DrawManager& d, std::unique_ptr<platform::Texture> artwork) {
    d.ShareTexture_ = std::move(artwork);
  }
  // The texture made ahead for the next finish; nullptr until it is made.
  static const platform::Texture* NextShareTexture(const DrawManager& d) { return d.NextShareTexture_.get(); }
  // A finish's record has been written, or has failed to be, on its worker;
  // the main thread has not taken the outcome yet.
  static bool FinishWritten(const DrawManager& d) {
    return d.finish_.record.valid() && d.finish_.record.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // How many events of the stroke log the replay (or film) under way has played.
  static std::size_t ReplayedEvents(const DrawManager& d) { return d.replay_.next; }
};

}  // namespace tintora
