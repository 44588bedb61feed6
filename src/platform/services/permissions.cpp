/*
 * Keeps a granted set that requests edit from a queue of prepared answers, and gives the app two
 * functions that go through the current service. A request edits the same set the checks read, so
 * its effect shows at the next check.
 */
#include "platform/services/permissions.h"

#include "platform/core/log.h"
#include "platform/core/service.h"

namespace platform {

bool ScriptedPermissions::HasUserAuthorizedPermission(const std::string& permission) {
  return granted.count(permission) != 0;
}

void ScriptedPermissions::RequestUserPermission(const std::string& permission) {
  requests.push_back(permission);
  // The request is recorded before this test, so it counts even when no answer is left.
  if (answers.empty()) {
    log::Info("permission.request " + permission + " (no answer)");
    return;
  }
  const bool allow = answers.front();
  answers.pop_front();
  if (allow)
    granted.insert(permission);
  else
    granted.erase(permission);
  log::Info("permission.request " + permission + (allow ? " granted" : " refused"));
}

bool HasPermission(const std::string& permission) {
  Permissions* p = Service<Permissions>::Get();
  return !p || p->HasUserAuthorizedPermission(permission);
}

void RequestPermission(const std::string& permission) {
  if (Permissions* p = Service<Permissions>::Get()) p->RequestUserPermission(permission);
}

}  // namespace platform
