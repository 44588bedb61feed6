// A row of dots under a pager, one a page: the dot of the page on show is
// larger and coloured, so a child sees how many pages there are and where
// they are. The dots are copies of `dotTemplate`, made under this object
// once the pager has laid out its pages; a layout group on this object
// lines them up.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace tintora {

class SnapScrolling;

class PageDots : public platform::Component {
 public:
  SnapScrolling* pager = nullptr;
  platform::SceneObject* dotTemplate = nullptr;  // carries an Image
  platform::Color current = platform::Color::White();
  platform::Color other = platform::Color::White();
  float currentScale = 1.3f;  // the current page's dot is this much larger

 protected:
  void Update() override;

 private:
  std::vector<platform::Handle<platform::Image>> dots_;
};

}  // namespace tintora
