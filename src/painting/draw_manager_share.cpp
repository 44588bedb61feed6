// The finish panel's save and share buttons, and the permission panel: the
// finished artwork handed to the gallery save or the share sheet.
#include "painting/artwork_sharing.h"
#include "painting/draw_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/texture.h"

namespace tintora {

namespace {

// The artwork and where it goes; nullptr (logged) when either is missing.
ArtworkSharing* Outlet(const std::shared_ptr<platform::Texture>& artwork, const char* what) {
  if (!artwork) {
    platform::log::Warn("artwork.none", std::string("nothing to ") + what + ": no picture has been finished");
    return nullptr;
  }
  if (!ArtworkSharing::current) {
    platform::log::Warn("artwork.no_sharing", std::string("nothing to ") + what + " with in this scene");
    return nullptr;
  }
  return ArtworkSharing::current;
}

}  // namespace

void DrawManager::SaveToGallery() {
  if (ArtworkSharing* outlet = Outlet(ShareTexture_, "save")) outlet->SaveToGallery(*ShareTexture_);
}

void DrawManager::Share() {
  if (ArtworkSharing* outlet = Outlet(ShareTexture_, "share")) outlet->ShareYourArt(*ShareTexture_);
}

void DrawManager::Hide_PermessionPanel(bool Save) {
  if (Save) SaveToGallery();
  if (PermessionPanel) PermessionPanel->SetActive(false);
}

}  // namespace tintora
