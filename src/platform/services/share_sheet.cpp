/*
 * Keeps a copy of each request and logs its title and files, opening nothing.
 */
#include "platform/services/share_sheet.h"

#include "platform/core/log.h"
#include "platform/services/share_request_text.h"

namespace platform {

void RecordingShareSheet::Share(const ShareRequest& request) {
  requests.push_back(request);
  log::Info("share.sheet \"" + request.title + "\"" + JoinedFiles(request.files));
}

}  // namespace platform
