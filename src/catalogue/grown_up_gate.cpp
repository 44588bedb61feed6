/*
 * Holds one action back until a multiplication is answered. Ask fills in the question and the
 * buttons before it shows the panel; Answer and Close both empty the waiting slot and hide it. The
 * panel being active is what marks a question as open, so Answer and RightAnswer test that first.
 */
#include "catalogue/grown_up_gate.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace tintora {

void GrownUpGate::Ask(std::function<void()> action) {
  if (!Required) {
    if (action) action();
    return;
  }
  question_ = MakeGateQuestion(random_, asked_ ? &question_ : nullptr);
  asked_ = true;
  pending_ = std::move(action);
  if (Question) Question->SetText(question_.Text());
  for (std::size_t i = 0; i < Answers.size() && i < question_.answers.size(); ++i)
    if (Answers[i])
      if (auto* label = Answers[i]->GetComponentInChildren<platform::Text>(true))
        label->SetText(std::to_string(question_.answers[i]));
  object().SetActive(true);
}

void GrownUpGate::Answer(int index) {
  if (!showing()) return;
  // The action is taken out and the gate hidden before it runs, so an action that calls Ask again
  // keeps its new question on screen and its own action waiting.
  std::function<void()> action = std::exchange(pending_, {});
  Hide();
  if (index != question_.right) {
    platform::log::Info("gate.wrong_answer");
    return;
  }
  if (action) action();
}

void GrownUpGate::Close() {
  pending_ = {};
  Hide();
}

bool GrownUpGate::showing() const { return object().activeInHierarchy(); }

std::optional<int> GrownUpGate::RightAnswer() const {
  if (!showing()) return std::nullopt;
  return question_.right;
}

platform::SceneObject* GrownUpGate::RightAnswerButton() const {
  const std::optional<int> right = RightAnswer();
  if (!right || static_cast<std::size_t>(*right) >= Answers.size()) return nullptr;
  return Answers[static_cast<std::size_t>(*right)];
}

void GrownUpGate::Hide() { object().SetActive(false); }

void AskGrownUp(GrownUpGate* gate, std::function<void()> action) {
  if (gate) gate->Ask(std::move(action));
  else if (action) action();
}

}  // namespace tintora
