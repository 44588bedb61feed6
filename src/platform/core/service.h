// The phone's services the app reaches through small interfaces (address
// opener, reachability, later gallery, share sheet, permissions, adverts and
// notifications), one implementation of each chosen at start: the desktop
// one in the app, a test double in tests and scripted runs.
//
//   DesktopUrlOpener opener;
//   ServiceScope<UrlOpener> scope(opener);     // until the scope ends
//   Service<UrlOpener>::Get()->Open(address);  // nullptr when none is set
//
// Set and read on the main thread only.
#pragma once

namespace platform {

template <class Interface>
class Service {
 public:
  static Interface* Get() { return current_; }
  static void Set(Interface* service) { current_ = service; }

 private:
  static inline Interface* current_ = nullptr;
};

// Installs a service for as long as the scope lives, then puts back the one before.
template <class Interface>
class ServiceScope {
 public:
  explicit ServiceScope(Interface& service) : previous_(Service<Interface>::Get()) { Service<Interface>::Set(&service); }
  ~ServiceScope() { Service<Interface>::Set(previous_); }
  ServiceScope(const ServiceScope&) = delete;
  ServiceScope& operator=(const ServiceScope&) = delete;

 private:
  Interface* previous_;
};

}  // namespace platform
