/*
 * Draws modal windows in immediate mode, so a window shows only in frames where its function is
 * called. Both functions return -1 unless the pass is drawing, then dim the screen, fix and focus
 * the next window, and emit its contents. A click is reported as an index in the same call that
 * draws the button. They differ in layout: one flows text above a shared button row, the other
 * places each item by its own rectangle.
 */
#include "platform/imgui/modal_window.h"

#include <imgui.h>

#include "platform/imgui/imgui_pass.h"

namespace platform {

namespace {

// Notes the modal window with the pass and dims everything under it.
void DimScreen(Color colour) {
  // Current() is used unchecked because both callers return first unless Drawing() holds, which
  // implies a live pass.
  ImGuiPass::Current()->NoteModal();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const auto dim = ImGui::ColorConvertFloat4ToU32(ImVec4(colour.r, colour.g, colour.b, colour.a));
  // The background list lies behind every ImGui window, so the modal itself is not dimmed.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), display, dim);
}

constexpr ImGuiWindowFlags kFixedWindow = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                          ImGuiWindowFlags_NoScrollbar;

}  // namespace

int ModalWindow(const ModalDesc& desc) {
  if (!ImGuiPass::Drawing()) return -1;
  DimScreen(desc.dim);
  // On a display 800 high, a rectangle with yMax 300 gets its top edge at 500.
  const ImVec2 display = ImGui::GetIO().DisplaySize;

  // The rectangle is given from the bottom-left; ImGui places from the top-left.
  ImGui::SetNextWindowPos(ImVec2(desc.rect.x, display.y - desc.rect.yMax()));
  ImGui::SetNextWindowSize(ImVec2(desc.rect.width, desc.rect.height));
  ImGui::SetNextWindowFocus();
  ImGuiWindowFlags flags = kFixedWindow;
  if (desc.title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
  // ImGui hides the text from "##" on but hashes the whole string into the window's id, so windows
  // with equal titles are one window.
  const std::string id = (desc.title.empty() ? std::string(" ") : desc.title) + "##modal";
  int clicked = -1;
  if (ImGui::Begin(id.c_str(), nullptr, flags)) {
    for (const std::string& line : desc.labels) ImGui::TextWrapped("%s", line.c_str());
    if (!desc.buttons.empty()) {
      const ImGuiStyle& style = ImGui::GetStyle();
      const float n = static_cast<float>(desc.buttons.size());
      // Three buttons in 320 pixels with spacing 10 get (320 - 20) / 3 = 100 each.
      const float width = (ImGui::GetContentRegionAvail().x - style.ItemSpacing.x * (n - 1)) / n;
      // The buttons sit on the bottom edge of the window.
      const float height = ImGui::GetFrameHeight();
      const float bottom = ImGui::GetWindowHeight() - style.WindowPadding.y - height;
      // Moves down only: text that already reaches past this point pushes the buttons lower
      // instead of being overdrawn.
      if (ImGui::GetCursorPosY() < bottom) ImGui::SetCursorPosY(bottom);
      for (std::size_t i = 0; i < desc.buttons.size(); ++i) {
        if (i) ImGui::SameLine();
        // The index keeps buttons with equal captions apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(desc.buttons[i].c_str(), ImVec2(width, height))) clicked = static_cast<int>(i);
        ImGui::PopID();
      }
    }
  }
  // ImGui requires End even when Begin returned false.
  ImGui::End();
  return clicked;
}

int PlacedModalWindow(const PlacedModalDesc& desc) {
  if (!ImGuiPass::Drawing()) return -1;
  DimScreen(desc.dim);
  ImGui::SetNextWindowPos(ImVec2(desc.rect.x, desc.rect.y));
  ImGui::SetNextWindowSize(ImVec2(desc.rect.width, desc.rect.height));
  ImGui::SetNextWindowFocus();
  const std::string id = desc.title + "##placed";
  int clicked = -1;
  if (ImGui::Begin(id.c_str(), nullptr, kFixedWindow)) {
    for (std::size_t i = 0; i < desc.items.size(); ++i) {
      const PlacedItem& item = desc.items[i];
      ImGui::SetCursorPos(ImVec2(item.rect.x, item.rect.y));
      ImGui::PushID(static_cast<int>(i));
      if (item.kind == PlacedItem::Kind::Button) {
        if (ImGui::Button(item.text.c_str(), ImVec2(item.rect.width, item.rect.height))) clicked = static_cast<int>(i);
      } else {
        // Wrapped at the label's right edge and cut at its bottom edge.
        const ImVec2 topLeft = ImGui::GetCursorScreenPos();
        // The clip rectangle is in screen coordinates, while the wrap position below is local to
        // the window; true also keeps the clip inside the window's own.
        ImGui::PushClipRect(topLeft, ImVec2(topLeft.x + item.rect.width, topLeft.y + item.rect.height), true);
        ImGui::PushTextWrapPos(item.rect.x + item.rect.width);
        ImGui::TextUnformatted(item.text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopClipRect();
      }
      ImGui::PopID();
    }
  }
  ImGui::End();
  return clicked;
}

}  // namespace platform
