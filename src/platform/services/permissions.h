// The phone's runtime permissions: whether the user has granted one, and a
// request for it (the phone shows its own dialog; the app notices the
// answer at a later check). The desktop has no such prompts: every
// permission is granted and a request changes nothing. The scripted double
// keeps the granted set and answers each request from a list; besides the
// tests, the app uses it to start with a permission refused
// (`--deny-storage`).
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& permission) = 0;
  // Asks the user for the permission; any answer arrives later.
  virtual void RequestUserPermission(const std::string& permission) = 0;
};

class DesktopPermissions final : public Permissions {
 public:
  bool HasUserAuthorizedPermission(const std::string&) override { return true; }
  void RequestUserPermission(const std::string&) override {}
};

// Grants what `granted` holds. Each request takes the next of `answers`
// (true: the user allows it, false: the user refuses it) and applies it at
// once; with no answers left a request changes nothing.
class ScriptedPermissions final : public Permissions {
 public:
  bool HasUserAuthorizedPermission(const std::string& permission) override;
  void RequestUserPermission(const std::string& permission) override;

  std::set<std::string> granted;
  std::deque<bool> answers;
  std::vector<std::string> requests;  // every permission asked for, in order
};

// Through the current service. Without one the platform has no permissions
// to ask for, and every permission counts as granted.
bool HasPermission(const std::string& permission);
void RequestPermission(const std::string& permission);

}  // namespace platform
