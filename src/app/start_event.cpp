/*
 * The flag is set before the listeners run, and later frames return on it.
 */
#include "app/start_event.h"

namespace tintora {

void StartEvent::Update() {
  if (raised_) return;
  raised_ = true;
  onStart.Invoke();
}

}  // namespace tintora
