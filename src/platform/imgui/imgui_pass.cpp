#include "platform/imgui/imgui_pass.h"

#include <imgui.h>

#include "backends/imgui_impl_opengl3.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"

namespace platform {
namespace {
ImGuiPass* g_pass = nullptr;
// The pass draws in the Present phase after the graphics layer's own hook.
constexpr int kPresentAfterScene = 100;
constexpr int kEscapeSlot = 0;  // our slot for the back key in io.KeysDown

ImVec4 Vec(Color c) { return ImVec4(c.r, c.g, c.b, c.a); }
// The colour lighter (f > 1) or darker (f < 1), its alpha kept.
ImVec4 Shade(Color c, float f) { return ImVec4(Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a); }

void ApplyColours(ImGuiStyle& style, const ImGuiPassDesc& desc) {
  ImVec4* c = style.Colors;
  if (desc.ink) c[ImGuiCol_Text] = Vec(*desc.ink);
  if (desc.paper) c[ImGuiCol_WindowBg] = c[ImGuiCol_PopupBg] = Vec(*desc.paper);
  if (desc.accent) {
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = c[ImGuiCol_TitleBgCollapsed] = Vec(*desc.accent);
    c[ImGuiCol_Button] = Vec(*desc.accent);
    c[ImGuiCol_ButtonHovered] = Shade(*desc.accent, 1.06f);
    c[ImGuiCol_ButtonActive] = Shade(*desc.accent, 0.88f);
  }
}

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
  if (desc.light)
    ImGui::StyleColorsLight();
  else
    ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = style.FrameRounding = style.GrabRounding = desc.rounding;
  ApplyColours(style, desc);
  if (!desc.fontFile.empty() && desc.fontPixels > 0 &&
      !io.Fonts->AddFontFromFileTTF(desc.fontFile.c_str(), desc.fontPixels))
    log::Warn("imgui.font", "cannot load the font " + desc.fontFile + "; ImGui's own font is used");
  if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
    log::Error("imgui.gl", "the ImGui GLES 3 renderer did not start");
    ImGui::DestroyContext();
    return;
  }
  active_ = true;
  EventSystem::pointerTakenElsewhere = [this] { return wantsPointer_; };
  begin_ = engine.AddHook(FramePhase::GuiBegin, [this] { Begin(); });
  end_ = engine.AddHook(FramePhase::GuiEnd, [this] { End(); });
  // After the cameras and canvases have reached the back buffer.
  present_ = engine.AddHook(FramePhase::Present, [this] { Present(); }, kPresentAfterScene);
}

ImGuiPass::~ImGuiPass() {
  if (g_pass != this) return;
  g_pass = nullptr;
  if (!active_) return;
  EventSystem::pointerTakenElsewhere = nullptr;
  engine_.RemoveHook(begin_);
  engine_.RemoveHook(end_);
  engine_.RemoveHook(present_);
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
  builtThisFrame_ = false;
  if (!drawing_) return;
  drawing_ = false;
  ImGui::Render();
  builtThisFrame_ = true;
  wantsPointer_ = ImGui::GetIO().WantCaptureMouse || modalThisFrame_;
  // The draw lists as bytes: the vertices, the indices and each command's
  // clip, texture and range. Equal bytes draw the same pixels.
  built_.clear();
  const ImDrawData* data = ImGui::GetDrawData();
  auto put = [this](const void* p, std::size_t n) {
    built_.insert(built_.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
  };
  if (data && data->TotalVtxCount > 0) {
    put(&data->DisplayPos, sizeof data->DisplayPos);
    put(&data->DisplaySize, sizeof data->DisplaySize);
    for (int i = 0; i < data->CmdListsCount; ++i) {
      const ImDrawList* list = data->CmdLists[i];
      put(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
      put(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        put(&cmd.ClipRect, sizeof cmd.ClipRect);
        put(&cmd.TextureId, sizeof cmd.TextureId);
        put(&cmd.ElemCount, sizeof cmd.ElemCount);
        put(&cmd.IdxOffset, sizeof cmd.IdxOffset);
        put(&cmd.VtxOffset, sizeof cmd.VtxOffset);
      }
    }
    // A window on the screen may animate (a blinking cursor, a hover).
    engine_.RequestFrame();
  }
  if (built_ != drawn_) engine_.MarkFrameChanged();
}

void ImGuiPass::Present() {
  if (!builtThisFrame_) return;
  drawn_ = built_;
  if (ImDrawData* data = ImGui::GetDrawData(); data && data->TotalVtxCount > 0) ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace platform
