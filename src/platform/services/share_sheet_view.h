// The desktop's share sheet as the user sees it: a panel with a title, a
// scrolling list of the programs that can take the file, "Open folder" and
// a cancel control. The scene lays it out on an overlay canvas; the desktop
// share sheet fills it and hears the answer. A program row is a copy of
// `ChoiceTemplate` (a ShareSheetChoice with a label, and a Button whose
// click the scene binds to ShareSheetChoice.Choose); the scene binds its
// "Open folder" and cancel controls to OpenFolder and Cancel. Any answer
// closes the sheet first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class SceneObject;
class Text;

class ShareSheetView : public Component {
 public:
  // What the sheet shows.
  struct Content {
    std::string title;
    std::vector<std::string> choices;  // the program names, in order
  };
  // Who hears the answer; an empty one ignores it.
  struct Answers {
    std::function<void(int)> choose;  // the index of the program chosen
    std::function<void()> openFolder;
    std::function<void()> cancel;
  };

  SceneObject* Sheet = nullptr;           // the panel, hidden while closed
  Text* Title = nullptr;
  SceneObject* Choices = nullptr;         // the rows' parent (a grid that fits its height)
  SceneObject* ChoiceTemplate = nullptr;  // kept inactive; rows are copies
  SceneObject* NoChoices = nullptr;       // shown instead when no program takes the file

  // The live view, or nullptr (a scene without one).
  static ShareSheetView* current() { return current_; }

  // Fills the sheet and shows it; an open sheet is replaced without an answer.
  void Open(const Content& content, Answers answers);
  bool isOpen() const;
  // The rows on show, in order (for scripts and tests).
  std::vector<SceneObject*> rows() const;

  // [SECTION] the controls' actions
  void Choose(int index);
  void OpenFolder();
  void Cancel();

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  void Close();
  void ClearRows();

  static inline ShareSheetView* current_ = nullptr;
  Answers answers_;
  std::vector<Handle<SceneObject>> rows_;
};

// One program row of the sheet.
class ShareSheetChoice : public Component {
 public:
  Text* label = nullptr;  // shows the program's name
  // Set by the view when it makes the row.
  int index = -1;
  Handle<ShareSheetView> view;

  // The row's click: tells the view which program was chosen.
  void Choose();
};

}  // namespace platform
