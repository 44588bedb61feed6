/*
 * Ties the strings used in scene files to the C++ members of the catalogue's types. The one public
 * function passes a registry to four helpers, which describe plain record structs, the main flow's
 * component, the smaller parts of the flow, and the paged list of promoted apps. Each entry pairs
 * a string with a member pointer, so renaming a member breaks the build here, while a changed
 * string still compiles and no longer matches scenes that use the old one. No state is kept here;
 * everything goes into the registry passed in.
 */
#include "catalogue/register_catalogue_types.h"

#include "catalogue/animated_more_game.h"
#include "catalogue/back_button.h"
#include "catalogue/background_bubbles.h"
#include "catalogue/disable_panel.h"
#include "catalogue/game_manager.h"
#include "catalogue/grown_up_gate.h"
#include "catalogue/page_dots.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/records/tap_sparkle.h"
#include "catalogue/set_image.h"
#include "catalogue/set_more_game.h"
#include "catalogue/snap_scrolling.h"
#include "catalogue/splash_manager.h"
#include "painting/animated_button.h"
#include "painting/draw_manager.h"
#include "platform/gfx/texture.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace tintora {

namespace {

// Describes the four structs nested in ImageManager with Record, since they are plain data and not
// components, then the component whose vectors hold them. A new field in one of these structs
// needs its own line here before a scene can name it.
void RegisterRecords(platform::ComponentRegistry& registry) {
  using IM = ImageManager;
  // Locked is only the configured starting value. InitialLockState uses such flags when no lock
  // list is stored; after that the stored list decides. With "2;5" stored, pictures 2 and 5 are
  // locked whatever the flags in the scene say, so changing a flag does not change an existing
  // installation.
  registry.Record<IM::ColoringImage>("ColoringImage")
      .Field("OriginImage", &IM::ColoringImage::OriginImage)
      .Field("Ads", &IM::ColoringImage::Ads)
      .Field("URL", &IM::ColoringImage::URL)
      .Field("Locked", &IM::ColoringImage::Locked);
  // GameURL is the address SetMoreGame opens. It is looked up by index at the moment of the tap,
  // not copied into the page beforehand.
  registry.Record<IM::MoreGame>("MoreGame")
      .Field("Icon", &IM::MoreGame::Icon)
      .Field("GameName", &IM::MoreGame::GameName)
      .Field("GameURL", &IM::MoreGame::GameURL);
  // A struct with a single sprite is still registered as a record, because ImageManager holds a
  // vector of the struct and not of bare sprites.
  registry.Record<IM::Stickers>("Stickers").Field("Sticker", &IM::Stickers::Sticker);
  registry.Record<IM::Patterns>("Patterns").Field("Pattern", &IM::Patterns::Pattern);
  // Only the four lists are exposed. The static instance pointer is set in Created and cleared in
  // Destroyed, so it is not scene data.
  registry.Register<IM>("ImageManager")
      .Field("coloringImage", &IM::coloringImage)
      .Field("moreGame", &IM::moreGame)
      .Field("stickers", &IM::stickers)
      .Field("patterns", &IM::patterns);

  // The fields are the tuning values of the burst. Its age, stars, texture and overlay are private
  // run-time state and stay out of the registry.
  registry.Register<TapSparkle>("TapSparkle")
      .Field("count", &TapSparkle::count)
      .Field("duration", &TapSparkle::duration)
      .Field("spread", &TapSparkle::spread)
      .Field("starSize", &TapSparkle::starSize)
      .Field("colors", &TapSparkle::colors);
}

// Exposes the panels, templates and settings that the scene connects, then the operations it can
// call by name. Play, Show_VideoAdPanel and ShowTapEffect are also called directly from SetImage,
// so a change to one of them affects thumbnail taps as well as scene wiring. EffectOnClick and
// ShowTapEffect are declared in Selection.
void RegisterGameManager(platform::ComponentRegistry& registry) {
  using GM = GameManager;
  // The strings keep the members' exact spelling, including mixed forms such as "RateUS" beside
  // "Show_RateUsPanel", so a scene must match the case. Gate is the object that both SetImage and
  // SetMoreGame hand to AskGrownUp before a link is opened.
  registry.Register<GM>("GameManager")
      .Field("ImageItemTemplate", &GM::ImageItemTemplate)
      .Field("scrollImages", &GM::scrollImages)
      .Field("MainPanel", &GM::MainPanel)
      .Field("GroupImagePanel", &GM::GroupImagePanel)
      .Field("MoreGamePanel", &GM::MoreGamePanel)
      .Field("PaintPanel", &GM::PaintPanel)
      .Field("SettingsPanel", &GM::SettingsPanel)
      .Field("GDPRPanel", &GM::GDPRPanel)
      .Field("GDPRChoice", &GM::GDPRChoice)
      .Field("RateUsPanel", &GM::RateUsPanel)
      .Field("SharePanel", &GM::SharePanel)
      .Field("BG1", &GM::BG1)
      .Field("BG2", &GM::BG2)
      .Field("PS", &GM::PS)
      .Field("DrawImage", &GM::DrawImage)
      .Field("drawManager", &GM::drawManager)
      .Field("ScrollMoreGame", &GM::ScrollMoreGame)
      .Field("MoreGameItemTemplate", &GM::MoreGameItemTemplate)
      .Field("WatchVideoButton", &GM::WatchVideoButton)
      .Field("VideoAdsPanel", &GM::VideoAdsPanel)
      .Field("MainCanvas", &GM::MainCanvas)
      .Field("CustomSize", &GM::CustomSize)
      .Field("PaintBottomBanner", &GM::PaintBottomBanner)
      .Field("CustomAdBanner", &GM::CustomAdBanner)
      .Field("Gameicon", &GM::Gameicon)
      .Field("GameName", &GM::GameName)
      .Field("EffectOnClick", &GM::EffectOnClick)
      .Field("allPanel", &GM::allPanel)
      .Field("FirstStar", &GM::FirstStar)
      .Field("SettingsToggle", &GM::SettingsToggle)
      .Field("SettingsOpenX", &GM::SettingsOpenX)
      .Field("SettingsClosedX", &GM::SettingsClosedX)
      .Field("PackageName", &GM::PackageName)
      .Field("RequestInterstitial", &GM::RequestInterstitial)
      .Field("VerifyAdverts", &GM::VerifyAdverts)
      .Field("Gate", &GM::Gate)
      .Field("PrivacyPanel", &GM::PrivacyPanel)
      .Field("ProjectPage", &GM::ProjectPage)
      .Method("ShowTapEffect", &GM::ShowTapEffect)
      .Method("StarButton", &GM::StarButton)
      .Method("Play", &GM::Play)
      .Method("UnlockImage", &GM::UnlockImage)
      .Method("Back_To_GroupImage", &GM::Back_To_GroupImage)
      .Method("Back_To_Main", &GM::Back_To_Main)
      .Method("Show_Setting_Panel", &GM::Show_Setting_Panel)
      .Method("Show_RateUsPanel", &GM::Show_RateUsPanel)
      .Method("RateUS", &GM::RateUS)
      .Method("Show_MoreGamesPanel", &GM::Show_MoreGamesPanel)
      .Method("Show_VideoAdPanel", &GM::Show_VideoAdPanel)
      .Method("Show_GDPR", &GM::Show_GDPR)
      .Method("SetPersonalizeAds", &GM::SetPersonalizeAds)
      .Method("Show_PrivacyPanel", &GM::Show_PrivacyPanel)
      .Method("OpenPromotion", &GM::OpenPromotion)
      .Method("ResizeGroupImagePanel", &GM::ResizeGroupImagePanel);
}

void RegisterFlowParts(platform::ComponentRegistry& registry) {
  // OnPointerClick is absent because taps arrive through the IPointerClickHandler interface, not
  // by a name in the scene. ID, Locked, Ad and URL are fields too, but ChargeImage overwrites both
  // flags each time it fills an item, and URL when the entry is a link.
  registry.Register<SetImage>("SetImage")
      .Field("ID", &SetImage::ID)
      .Field("image", &SetImage::image)
      .Field("Locked", &SetImage::Locked)
      .Field("LockedIcon", &SetImage::LockedIcon)
      .Field("Ad", &SetImage::Ad)
      .Field("AdIcon", &SetImage::AdIcon)
      .Field("URL", &SetImage::URL)
      .Field("DraftIcon", &SetImage::DraftIcon)
      .Method("Unlock", &SetImage::Unlock);
  registry.Register<GrownUpGate>("GrownUpGate")
      .Field("Question", &GrownUpGate::Question)
      .Field("Answers", &GrownUpGate::Answers)
      .Field("Required", &GrownUpGate::Required)
      .Method("Answer", &GrownUpGate::Answer)
      .Method("Close", &GrownUpGate::Close);
  // "Desactive" is the spelling a scene has to use; correcting it here alone would cut off scenes
  // that call it.
  registry.Register<DisablePanel>("DisablePanel")
      .Field("image", &DisablePanel::image)
      .Method("Active", &DisablePanel::Active)
      .Method("Desactive", &DisablePanel::Desactive);
  registry.Register<BackButton>("BackButton")
      .Field("waitPanel", &BackButton::waitPanel)
      .Field("bb", &BackButton::bb)
      .Field("restoreOnHide", &BackButton::restoreOnHide)
      .Method("BackPressed", &BackButton::BackPressed);
  registry.Register<BackgroundBubbles>("BackgroundBubbles")
      .Field("shapes", &BackgroundBubbles::shapes)
      .Field("colors", &BackgroundBubbles::colors)
      .Field("count", &BackgroundBubbles::count)
      .Field("sizeRange", &BackgroundBubbles::sizeRange)
      .Field("speedRange", &BackgroundBubbles::speedRange)
      .Field("sway", &BackgroundBubbles::sway);
  registry.Register<SplashManager>("SplashManager")
      .Field("fill", &SplashManager::fill)
      .Field("ProgressBar", &SplashManager::ProgressBar)
      .Field("scene", &SplashManager::scene);
}

void RegisterMoreGames(platform::ComponentRegistry& registry) {
  // The page positions, page count and current page are public in the class but left out here,
  // because Enabled and Update compute them. Scenes wire the drag events to Scrolling;
  // Scrolling(false) already calls OnEndDrag, so wiring that as well would make the page decision
  // twice and play the slide sound twice. Started connects both buttons to PrevPage and NextPage.
  registry.Register<SnapScrolling>("SnapScrolling")
      .Field("scrollRect", &SnapScrolling::scrollRect)
      .Field("PrevButton", &SnapScrolling::PrevButton)
      .Field("NextButton", &SnapScrolling::NextButton)
      .Field("fastSwipeThresholdTime", &SnapScrolling::fastSwipeThresholdTime)
      .Field("fastSwipeThresholdDistance", &SnapScrolling::fastSwipeThresholdDistance)
      .Method("Scrolling", &SnapScrolling::Scrolling)
      .Method("OnEndDrag", &SnapScrolling::OnEndDrag)
      .Method("NextPage", &SnapScrolling::NextPage)
      .Method("PrevPage", &SnapScrolling::PrevPage);
  // The pager field links the dots to the SnapScrolling whose pages they show; the template must
  // carry an Image.
  registry.Register<PageDots>("PageDots")
      .Field("pager", &PageDots::pager)
      .Field("dotTemplate", &PageDots::dotTemplate)
      .Field("current", &PageDots::current)
      .Field("other", &PageDots::other)
      .Field("currentScale", &PageDots::currentScale);
  // DownloadGame is private and has no entry: Started attaches it to the Download button, so the
  // scene only needs to supply that button.
  registry.Register<SetMoreGame>("SetMoreGame")
      .Field("Icon", &SetMoreGame::Icon)
      .Field("Title", &SetMoreGame::Title)
      .Field("Download", &SetMoreGame::Download)
      .Field("id", &SetMoreGame::id);
  registry.Register<AnimatedMoreGame>("AnimatedMoreGame")
      .Field("icon", &AnimatedMoreGame::icon)
      .Field("Sol", &AnimatedMoreGame::Sol)
      .Field("Speed", &AnimatedMoreGame::Speed)
      .Field("TimeBetween", &AnimatedMoreGame::TimeBetween)
      .Field("CurrentTime", &AnimatedMoreGame::CurrentTime)
      .Field("Rotation", &AnimatedMoreGame::Rotation);
}

}  // namespace

// The helpers are in an unnamed namespace, which makes this the only way in from other source
// files. A new catalogue type belongs in one of them.
void RegisterCatalogueTypes(platform::ComponentRegistry& registry) {
  RegisterRecords(registry);
  RegisterGameManager(registry);
  RegisterFlowParts(registry);
  RegisterMoreGames(registry);
}

}  // namespace tintora
