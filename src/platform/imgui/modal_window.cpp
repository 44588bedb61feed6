#include "platform/imgui/modal_window.h"

#include <imgui.h>

#include "platform/imgui/imgui_pass.h"

namespace platform {

int ModalWindow(const ModalDesc& desc) {
  if (!ImGuiPass::Drawing()) return -1;
  ImGuiPass::Current()->NoteModal();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const auto dim = ImGui::ColorConvertFloat4ToU32(ImVec4(desc.dim.r, desc.dim.g, desc.dim.b, desc.dim.a));
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), display, dim);

  // The rectangle is given from the bottom-left; ImGui places from the top-left.
  ImGui::SetNextWindowPos(ImVec2(desc.rect.x, display.y - desc.rect.yMax()));
  ImGui::SetNextWindowSize(ImVec2(desc.rect.width, desc.rect.height));
  ImGui::SetNextWindowFocus();
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
  if (desc.title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
  const std::string id = (desc.title.empty() ? std::string(" ") : desc.title) + "##modal";
  int clicked = -1;
  if (ImGui::Begin(id.c_str(), nullptr, flags)) {
    for (const std::string& line : desc.labels) ImGui::TextWrapped("%s", line.c_str());
    if (!desc.buttons.empty()) {
      const ImGuiStyle& style = ImGui::GetStyle();
      const float n = static_cast<float>(desc.buttons.size());
      const float width = (ImGui::GetContentRegionAvail().x - style.ItemSpacing.x * (n - 1)) / n;
      // The buttons sit on the bottom edge of the window.
      const float height = ImGui::GetFrameHeight();
      const float bottom = ImGui::GetWindowHeight() - style.WindowPadding.y - height;
      if (ImGui::GetCursorPosY() < bottom) ImGui::SetCursorPosY(bottom);
      for (std::size_t i = 0; i < desc.buttons.size(); ++i) {
        if (i) ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(desc.buttons[i].c_str(), ImVec2(width, height))) clicked = static_cast<int>(i);
        ImGui::PopID();
      }
    }
  }
  ImGui::End();
  return clicked;
}

}  // namespace platform
