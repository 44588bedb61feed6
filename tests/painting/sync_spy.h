// Watches fsync in the test program: each call is passed on to the kernel
// and the path of the file it synced is kept, so a test can tell whether a
// file was made durable before it got its final name (a synced temporary
// name shows the order). While told to, syncs of files under one folder
// fail with EIO instead, as a failing disk reports them.
//
// Linking this file into a test program replaces fsync for the whole
// program (the app's code and the libraries it loads); calls outside the
// watched folder behave as they always do.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class SyncSpy {
 public:
  // Watches syncs of files under `folder` from now until destruction.
  explicit SyncSpy(std::filesystem::path folder);
  ~SyncSpy();
  SyncSpy(const SyncSpy&) = delete;
  SyncSpy& operator=(const SyncSpy&) = delete;

  // Syncs under the folder fail with EIO (true) or reach the disk (false).
  void Fail(bool fail);
  // The files under the folder synced (or refused) so far, as named at the time.
  std::vector<std::filesystem::path> synced() const;
};

}  // namespace testing_support
