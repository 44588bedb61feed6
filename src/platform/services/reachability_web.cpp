#include <emscripten.h>

#include "platform/services/reachability.h"

namespace platform {
namespace {

EM_JS(int, web_online, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

// What the browser knows: whether it has a network at all.
NetworkReachability SystemReachability::Current() {
  if (forcedOffline_ || !web_online()) return NetworkReachability::NotReachable;
  return NetworkReachability::Reachable;
}

}  // namespace platform
