/*
 * Asks the registered service afresh on each call, keeping neither pointer nor answer.
 */
#include "platform/services/reachability.h"

#include "platform/core/service.h"

namespace platform {

NetworkReachability CurrentReachability() {
  Reachability* r = Service<Reachability>::Get();
  return r ? r->Current() : NetworkReachability::NotReachable;
}

}  // namespace platform
