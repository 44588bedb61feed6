// How a share request's files read in a log line: " FILE FILE...".
#pragma once

#include <string>
#include <vector>

namespace platform {

inline std::string JoinedFiles(const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& f : files) out += " " + f;
  return out;
}

}  // namespace platform
