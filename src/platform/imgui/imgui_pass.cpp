#include "platform/imgui/imgui_pass.h"

#include <imgui.h>

#include "backends/imgui_impl_opengl3.h"
#include "platform/core/log.h"

namespace platform {
namespace {
ImGuiPass* g_pass = nullptr;
constexpr int kEscapeSlot = 0;  // our slot for the back key in io.KeysDown
}  // namespace

ImGuiPass* ImGuiPass::Current() { return g_pass; }
bool ImGuiPass::Drawing() { return g_pass && g_pass->drawing_; }

ImGuiPass::ImGuiPass(Engine& engine, const ImGuiPassDesc& desc) : engine_(engine) {
  if (g_pass) {
    log::Error("imgui.twice", "an ImGuiPass exists already; keep one for the whole app");
    return;
  }
  g_pass = this;
  if (!engine.window()) return;  // no GL: nothing to draw into
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is written beside the app
  io.LogFilename = nullptr;
  io.BackendPlatformName = "tintora";
  io.FontGlobalScale = desc.fontScale > 0 ? desc.fontScale : 1;
  io.KeyMap[ImGuiKey_Escape] = kEscapeSlot;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
    log::Error("imgui.gl", "the ImGui GLES 3 renderer did not start");
    ImGui::DestroyContext();
    return;
  }
  active_ = true;
  begin_ = engine.AddHook(FramePhase::GuiBegin, [this] { Begin(); });
  end_ = engine.AddHook(FramePhase::GuiEnd, [this] { End(); });
}

ImGuiPass::~ImGuiPass() {
  if (g_pass != this) return;
  g_pass = nullptr;
  if (!active_) return;
  engine_.RemoveHook(begin_);
  engine_.RemoveHook(end_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiPass::Begin() {
  // The GUI covers the whole drawable (its renderer draws into all of it);
  // input positions are pixels of the screen area inside it.
  const Vec2i size = engine_.window()->drawableSize();
  const Vec2i origin = engine_.window()->areaOrigin();
  if (size.x <= 0 || size.y <= 0) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  const float dt = engine_.clock().unscaledDeltaTime();
  io.DeltaTime = dt > 0 ? dt : 1.f / 60.f;

  // Input comes from platform::Input, bottom-left origin; ImGui's is top-left.
  const Input& in = engine_.input();
  const Vec2 p = in.mousePosition();
  io.MousePos = ImVec2(p.x + origin.x, static_cast<float>(size.y) - (p.y + origin.y));
  for (int b = 0; b < 3; ++b) {
    // ImGui samples the button once a frame, so a press and release within
    // one frame is shown as down now and up on the next frame.
    const bool pressed = in.GetMouseButtonDown(b);
    const bool held = in.GetMouseButton(b);
    io.MouseDown[b] = (held || pressed) && !releaseNext_[b];
    releaseNext_[b] = pressed && !held;
  }
  io.MouseWheel = in.GetAxis("Mouse ScrollWheel") * 10;
  io.KeysDown[kEscapeSlot] = in.GetKey(Key::Escape);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  modalThisFrame_ = false;
  drawing_ = true;
}

void ImGuiPass::End() {
  if (!drawing_) return;
  drawing_ = false;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  wantsPointer_ = ImGui::GetIO().WantCaptureMouse || modalThisFrame_;
}

}  // namespace platform
