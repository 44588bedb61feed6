/*
 * Fills a panel of the scene with one row per program and passes back at most one answer for each
 * opening. Open() stores the callbacks and builds the rows; a row's click reaches the view through
 * ShareSheetChoice::Choose(), and the view closes the sheet before it calls the matching callback.
 */
#include "platform/services/share_sheet_view.h"

#include <utility>

#include "platform/core/scene_object.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/text.h"

namespace platform {

void ShareSheetView::Created() { current_ = this; }

void ShareSheetView::Destroyed() {
  // A view created later may already have taken the slot, so only its present holder clears it.
  if (current_ == this) current_ = nullptr;
}

void ShareSheetView::Open(const Content& content, Answers answers) {
  ClearRows();
  answers_ = std::move(answers);
  if (Title) Title->SetText(content.title);
  if (Choices && ChoiceTemplate) {
    for (std::size_t i = 0; i < content.choices.size(); ++i) {
      SceneObject* row = Instantiate(*ChoiceTemplate, Choices);
      if (!row) break;
      row->SetName("App" + std::to_string(i));
      if (auto* choice = row->GetComponent<ShareSheetChoice>()) {
        choice->index = static_cast<int>(i);
        choice->view = this;
        if (choice->label) choice->label->SetText(content.choices[i]);
      }
      rows_.emplace_back(row);
    }
    if (auto* grid = Choices->GetComponent<GridLayoutGroup>()) {
      grid->SetLayout();
      grid->FitToContent(false, true);
    }
  }
  if (NoChoices) NoChoices->SetActive(content.choices.empty());
  if (Sheet) Sheet->SetActive(true);
}

// Without a Sheet this stays false, so the controls' actions do nothing even after Open().
bool ShareSheetView::isOpen() const { return Sheet && Sheet->activeSelf(); }

std::vector<SceneObject*> ShareSheetView::rows() const {
  std::vector<SceneObject*> out;
  for (const auto& h : rows_)
    if (SceneObject* o = h.Get(); o && !o->destroying()) out.push_back(o);
  return out;
}

void ShareSheetView::Choose(int index) {
  if (!isOpen()) return;
  // Taken out first because Close() resets answers_. Since the callback runs last, it can open the
  // sheet again without having it closed under it.
  auto answer = std::move(answers_.choose);
  Close();
  if (answer) answer(index);
}

void ShareSheetView::OpenFolder() {
  if (!isOpen()) return;
  auto answer = std::move(answers_.openFolder);
  Close();
  if (answer) answer();
}

void ShareSheetView::Cancel() {
  if (!isOpen()) return;
  auto answer = std::move(answers_.cancel);
  Close();
  if (answer) answer();
}

void ShareSheetView::Close() {
  answers_ = {};
  if (Sheet) Sheet->SetActive(false);
  ClearRows();
}

void ShareSheetView::ClearRows() {
  // Rows go at the end of the frame; renamed now, so that the new rows'
  // names are the only ones a path can find.
  for (const auto& h : rows_)
    if (SceneObject* o = h.Get()) {
      o->SetName("Closed");
      Destroy(*o);
    }
  rows_.clear();
}

void ShareSheetChoice::Choose() {
  // This call ends up destroying the row itself, which waits until the end of the frame, so the
  // click can finish. Once the view is gone the handle gives null and the click is ignored.
  if (ShareSheetView* v = view.Get()) v->Choose(index);
}

}  // namespace platform
