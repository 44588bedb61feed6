/*
 * Turns a test's commands into advert events: a command looks up the newest unit of its format in
 * the state it needs and passes it to the AdNetwork base, or returns false when there is none.
 */
#include "platform/services/scripted_advertising.h"

namespace platform {

AdNetwork::Unit* ScriptedAdvertising::NewestIn(Format format, State state) const {
  // The backward walk finds the newest only as long as Units() lists oldest first.
  const std::vector<Unit*> units = Units(format);
  for (auto it = units.rbegin(); it != units.rend(); ++it)
    if ((*it)->state == state) return *it;
  return nullptr;
}

bool ScriptedAdvertising::FillLoad(Format format) {
  Unit* unit = NewestIn(format, State::Loading);
  // No value means the load succeeded; FailLoad passes its reason here instead.
  if (unit) FinishLoad(*unit, std::nullopt);
  return unit != nullptr;
}

bool ScriptedAdvertising::FailLoad(Format format, const std::string& reason) {
  Unit* unit = NewestIn(format, State::Loading);
  if (unit) FinishLoad(*unit, reason);
  return unit != nullptr;
}

bool ScriptedAdvertising::GiveReward(const AdReward& reward) {
  Unit* unit = NewestIn(Format::Rewarded, State::Showing);
  if (unit) Reward(*unit, reward);
  return unit != nullptr;
}

bool ScriptedAdvertising::CloseAd(Format format) {
  Unit* unit = NewestIn(format, State::Showing);
  if (unit) Close(*unit);
  return unit != nullptr;
}

}  // namespace platform
