// The engine's immediate-mode GUI pass on Dear ImGui, drawn after the
// canvases. While an ImGuiPass lives and the engine has a window with GL,
// each frame runs:
//   GuiBegin  input from platform::Input (so injected and scripted input
//             reaches it as real input does), then a new ImGui frame
//   Gui()     every live component may make ImGui calls
//   GuiEnd    ImGui builds its draw lists; when they differ from the ones
//             on the screen, the frame is drawn
//   Present   (of a drawn frame) the draw lists go into the back buffer
//             (GLES 3), over the cameras and canvases
// Without a window the pass does nothing, and Drawing() stays false, so
// components check it before calling ImGui directly. Exactly one pass may
// exist at a time; it must go before the engine (it frees GL objects).
// While ImGui wants the pointer (see wantsPointer), the UI's event system
// leaves it alone, so a tap on a modal window never reaches a button below.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

struct ImGuiPassDesc {
  float fontScale = 1;  // 2 reads well on a phone-sized window
  // A TrueType font to draw with (the UI's, say) at fontPixels; empty:
  // ImGui's built-in font. A file that does not load falls back to it.
  std::string fontFile;
  float fontPixels = 15;
  // ImGui's light colours instead of its dark ones, and the corner radius of
  // windows and buttons in pixels.
  bool light = false;
  float rounding = 0;
  // Colours laid over the chosen ones (unset: kept): the text, the windows'
  // background, and the title bars and buttons (lighter when hovered,
  // darker when held).
  std::optional<Color> ink, paper, accent;
};

class ImGuiPass {
 public:
  explicit ImGuiPass(Engine& engine, const ImGuiPassDesc& desc = {});
  ~ImGuiPass();
  ImGuiPass(const ImGuiPass&) = delete;
  ImGuiPass& operator=(const ImGuiPass&) = delete;

  // The live pass, or nullptr.
  static ImGuiPass* Current();
  // True between GuiBegin and GuiEnd of a frame the pass draws: ImGui calls are allowed.
  static bool Drawing();

  // The pass has a GL window to draw into.
  bool active() const { return active_; }
  // ImGui used the pointer last frame (it is over one of its windows, or a
  // modal window was shown): UI below should ignore the pointer.
  bool wantsPointer() const { return wantsPointer_; }

  // Called by ModalWindow: a modal window is up this frame.
  void NoteModal() { modalThisFrame_ = true; }

 private:
  void Begin();
  void End();
  void Present();

  Engine& engine_;
  bool active_ = false;
  bool drawing_ = false;
  bool wantsPointer_ = false;
  bool modalThisFrame_ = false;
  bool releaseNext_[3] = {};  // pressed and released within one frame: release on the next
  Engine::HookId begin_ = 0, end_ = 0, present_ = 0;
  // What the draw lists held at the last frame drawn, to compare with.
  std::vector<char> drawn_, built_;
  bool builtThisFrame_ = false;
};

}  // namespace platform
