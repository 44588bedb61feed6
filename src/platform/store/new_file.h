// Files that are written whole or not at all, and never over another file.
// The bytes go to a hidden temporary file in the target folder first
// (".<name>.XXXXXX.part"), are flushed to the disk, and only then is the
// file renamed to its name, without replacing anything there: a crash, a
// full disk or a folder that cannot be written never leaves part of a file
// under the final name, and an earlier file is never overwritten. When the
// name is taken, " (2)", " (3)", ... go before the extension.
//
//   auto file = WriteNewFile({.folder = art, .stem = "My Art 03-07-09_05-03-24", .extension = ".png"}, bytes);
//   if (!file.path) log::Warn("...", file.error);
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform {

struct NewFileDesc {
  std::filesystem::path folder;  // must exist
  std::string stem;              // the name before the extension
  std::string extension;         // with its dot (".png"), or empty
};

struct NewFileResult {
  std::optional<std::filesystem::path> path;  // the file written; empty on failure
  std::string error;                          // why nothing was written
};

// Most " (n)" suffixes tried before a name counts as unavailable.
inline constexpr int kMaxNameSuffix = 9999;

// The name for suffix `n` (1: the plain name, 2: "stem (2).ext", ...).
std::string NumberedName(const std::string& stem, const std::string& extension, int n);

// Writes `bytes` as a new file (see above). On failure nothing is left
// behind, not even the temporary file.
NewFileResult WriteNewFile(const NewFileDesc& desc, std::span<const std::uint8_t> bytes);

// The whole content of a regular file of at most `maxBytes`; std::nullopt
// (with `error` set) when it cannot be read or is larger.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& error);

}  // namespace platform
