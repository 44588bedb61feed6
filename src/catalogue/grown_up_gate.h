// The grown-up gate: a panel put in front of every way out of the app (an
// address opened, the store page, the privacy page, the advert choice).
// "Ask a grown-up" over a multiplication a young child cannot do, four
// large answer buttons and a close. The right answer hides the gate and
// runs the action waiting behind it; a wrong answer or the close (the back
// key too, through the close's BackButton) hides it and drops the action.
// Each opening asks a new question; nothing about the gate is stored.
//
// The component sits on the gate's panel, which is hidden while no action
// waits. With `Required` off (a scene value) the action runs at once.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "catalogue/gate_question.h"
#include "platform/core/component.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace tintora {

class GrownUpGate : public platform::Component {
 public:
  // [SECTION] scene configuration
  platform::Text* Question = nullptr;
  // The four answer buttons, in order; each shows its number in the first
  // text below it and calls Answer with its index.
  std::vector<platform::SceneObject*> Answers;
  // Off: no gate, every action runs at once.
  bool Required = true;

  // [SECTION] operations
  // Shows the gate with a new question, `action` waiting behind it (it
  // replaces one already waiting); runs `action` at once when not Required.
  void Ask(std::function<void()> action);
  // An answer button: the right index runs the waiting action, any other
  // drops it; the gate hides either way.
  void Answer(int index);
  // The close: hides the gate and drops the waiting action.
  void Close();

  bool showing() const;
  const GateQuestion& question() const { return question_; }
  // The index of the right answer while the gate shows.
  std::optional<int> RightAnswer() const;
  // The button of the right answer while the gate shows.
  platform::SceneObject* RightAnswerButton() const;

 private:
  void Hide();

  std::function<void()> pending_;
  GateQuestion question_;
  bool asked_ = false;  // question_ holds a question asked before
  std::mt19937 random_{std::random_device{}()};
};

// Runs `action` behind `gate`, or at once when there is none.
void AskGrownUp(GrownUpGate* gate, std::function<void()> action);

}  // namespace tintora
