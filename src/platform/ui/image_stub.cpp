// TEMPORARY
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
namespace platform {
// Submits no quad, so the painter gets nothing from the element.
void Image::Paint(UiPainter&) {}
void RawImage::Paint(UiPainter&) {}
void Image::SetNativeSize() {}
}
