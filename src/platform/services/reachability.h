// Whether the device can reach the internet, as far as the device can tell
// without asking the network: on the desktop, some network interface other
// than loopback is up and running with an address; in the browser, the
// browser says it is online. `--offline` forces the answer to no. The
// scripted double answers what a test sets.
#pragma once

namespace platform {

enum class NetworkReachability { NotReachable, Reachable };

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual NetworkReachability Current() = 0;
  bool Online() { return Current() != NetworkReachability::NotReachable; }
};

class SystemReachability final : public Reachability {
 public:
  explicit SystemReachability(bool forcedOffline = false) : forcedOffline_(forcedOffline) {}
  NetworkReachability Current() override;

 private:
  bool forcedOffline_;
};

class ScriptedReachability final : public Reachability {
 public:
  NetworkReachability Current() override { return state; }
  NetworkReachability state = NetworkReachability::Reachable;
};

// The current service's answer; not reachable when there is none.
NetworkReachability CurrentReachability();

}  // namespace platform
