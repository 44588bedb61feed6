/*
 * Fits one aspect into both page sizes with FitAspect, then maps the stored fit onto the current
 * one.
 */
#include "painting/paint_quad_fit.h"

namespace tintora {

platform::Rect FitAspect(platform::Rect area, float aspect) {
  if (aspect <= 0 || area.width <= 0 || area.height <= 0) return area;
  float w = area.width, h = area.width / aspect;
  // Full width is too tall: a 200x100 area at aspect 1 becomes 100x100 at x 50.
  if (h > area.height) {
    h = area.height;
    w = area.height * aspect;
  }
  return {area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
}

platform::Rect PlaceStoredPage(platform::Vec2 stored, platform::Vec2 page, float aspect) {
  // Without a known shape the stored page is stretched over this one.
  if (aspect <= 0 || stored.x <= 0 || stored.y <= 0) return {0, 0, page.x, page.y};
  const platform::Rect from = FitAspect({0, 0, stored.x, stored.y}, aspect);
  const platform::Rect to = FitAspect({0, 0, page.x, page.y}, aspect);
  // The guard above keeps from.width positive.
  const float scale = to.width / from.width;
  // Storing 200x100, showing 100x100 at aspect 1: scale 1, x -50.
  return {to.x - from.x * scale, to.y - from.y * scale, stored.x * scale, stored.y * scale};
}

}  // namespace tintora
