/*
 * Fits a rectangle of a given aspect into an area.
 */
#include "painting/paint_quad_fit.h"

namespace tintora {

platform::Rect FitAspect(platform::Rect area, float aspect) {
  if (aspect <= 0 || area.width <= 0 || area.height <= 0) return area;
  // Tries full width first: 400 by 300 at aspect 1 becomes 300 by 300, 50 in.
  float w = area.width, h = area.width / aspect;
  if (h > area.height) {
    h = area.height;
    w = area.height * aspect;
  }
  return {area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
}

}  // namespace tintora
