// What the desktop's test network shows, drawn with the UI toolkit on a
// canvas of its own above every other (object "TestAdverts" in the
// persistent scene, so scripts reach its controls by path):
//
//   TestAdverts/Banner              the banner strip along the bottom edge
//   TestAdverts/Interstitial        a full-screen advert; …/Close closes it
//   TestAdverts/Rewarded            the test video: …/Countdown, …/Progress,
//                                   …/Close (before the reward it skips)
//
// Every advert says plainly that it is a test advert. The canvas is made
// the first time something shows and lives as long as the engine. While a
// full-screen advert shows, the canvas is drawn (and hit) above every
// other; with only the banner, under the app's overlay canvas, so that a
// toast shows over the banner.
#pragma once

#include <functional>
#include <string>

#include "platform/core/object.h"

namespace platform {

class SceneObject;

class TestAdvertsView {
 public:
  TestAdvertsView() = default;
  ~TestAdvertsView();
  TestAdvertsView(const TestAdvertsView&) = delete;
  TestAdvertsView& operator=(const TestAdvertsView&) = delete;

  // Shows the banner strip, `heightPixels` high, or hides it.
  void ShowBanner(float heightPixels);
  void HideBanner();
  // Shows the full-screen advert; `onClose` runs when its close button is pressed.
  void ShowInterstitial(std::function<void()> onClose);
  // Shows the test video at its start; `onClose` runs when it is closed or skipped.
  void ShowVideo(float seconds, std::function<void()> onClose);
  // The video `elapsed` seconds in of `seconds`; `rewarded` once the reward was given.
  void SetVideoProgress(float elapsed, float seconds, bool rewarded);
  // Takes away the full-screen advert or video.
  void HideFullScreen();

  // The canvas object, once made (nullptr before, and after the engine's end).
  SceneObject* root() const { return root_.Get(); }

 private:
  SceneObject& Root();
  SceneObject* Part(const char* path) const;
  // The canvas's place among the others: above all, or the banner's.
  void SetFullScreenLayer(bool fullScreen);

  Handle<SceneObject> root_;
  std::function<void()> onClose_;
};

}  // namespace platform
