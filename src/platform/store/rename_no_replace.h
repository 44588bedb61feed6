// Moving a file to a name without ever replacing a file of that name: the
// last step of every write that must not lose an existing file (a saved
// picture's copy, a damaged store moved aside).
#pragma once

#include <filesystem>

namespace platform {

// Moves `from` to `to` unless `to` exists; false with `err` (and errno) set
// when it fails, EEXIST when the name is taken.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& err);

// The last resort of a file system without a rename that refuses a taken
// name: a plain rename once `to` is seen to be free (another writer may take
// the name in between). The same results as RenameNoReplace.
bool RenameIfFree(const std::filesystem::path& from, const std::filesystem::path& to, int& err);

}  // namespace platform
