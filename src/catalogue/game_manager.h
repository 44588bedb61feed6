// The controller of the main scene. At start it plays the intro, fits the
// layout around the advert banner, sets up the lock state and the
// catalogue grid, sizes the paint surface and reveals the menu 3.5 s later.
// It moves the user between the three screens (main menu, catalogue, paint
// screen) behind the fade overlay, and opens and closes the small panels:
// the settings drawer, rate-us, more games, the video offer for a locked
// picture and the personalised-adverts question.
//
// The selection and the tap effect come from Selection. Adverts are asked
// for through two events the scene binds to the advert manager
// (RequestInterstitial, VerifyAdverts), so the main flow does not depend on
// the monetisation code above it.
//
// Member functions are spread by concern: game_manager.cpp (start-up),
// game_manager_screens.cpp (screen changes, opening and unlocking a
// picture), game_manager_panels.cpp (small panels and the settings drawer),
// game_manager_catalogue.cpp (lock state, grid, banner layout),
// game_manager_more_games.cpp (the more-games list).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue/records/image_manager.h"
#include "catalogue/records/selection.h"
#include "catalogue/thumbnail_loader.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_event.h"

namespace platform {
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Texture;
class Toggle;
}  // namespace platform

namespace tintora {

class AnimatedButton;
class DrawManager;
class GrownUpGate;

class GameManager : public Selection {
 public:
  static inline GameManager* instance = nullptr;

  GameManager();
  ~GameManager() override;

  // Seconds from the start to the reveal of the menu.
  static constexpr float kIntroSeconds = 3.5f;
  // Seconds after the last opening, or the last touch inside it, at which
  // the settings drawer closes itself.
  static constexpr float kSettingsAutoCloseSeconds = 10.f;
  // Seconds the settings drawer takes to slide.
  static constexpr float kSettingsSlideSeconds = 0.2f;
  // Thumbnails counted as the catalogue's first screen when it cannot be
  // measured yet.
  static constexpr std::size_t kFirstScreenFallback = 12;
  // Thumbnails uploaded a frame once the first screen's are shown.
  static constexpr std::size_t kThumbnailUploadsPerFrame = 4;
  // The store's key of the advert consent answer (1: non-personalised adverts).
  static constexpr const char* kPersonalizeAdsKey = "PersonalizeAds";
  // What the consent panel says of the choice in force.
  static constexpr const char* kAdsNotPickedText = "Now: adverts not picked for you";
  static constexpr const char* kAdsPickedText = "Now: adverts picked for you";

  // [SECTION] scene configuration
  platform::SceneObject* ImageItemTemplate = nullptr;  // one catalogue item (SetImage)
  platform::ScrollRect* scrollImages = nullptr;        // the catalogue's scroll view
  platform::SceneObject* MainPanel = nullptr;
  platform::SceneObject* GroupImagePanel = nullptr;
  platform::SceneObject* MoreGamePanel = nullptr;
  platform::SceneObject* PaintPanel = nullptr;
  platform::SceneObject* SettingsPanel = nullptr;
  platform::SceneObject* GDPRPanel = nullptr;
  // The consent panel's line that says which advert choice is in force.
  platform::Text* GDPRChoice = nullptr;
  platform::SceneObject* RateUsPanel = nullptr;
  platform::SceneObject* SharePanel = nullptr;
  platform::SceneObject* BG1 = nullptr;  // shown with the catalogue
  platform::SceneObject* BG2 = nullptr;  // shown with the main menu only
  platform::SceneObject* PS = nullptr;   // the catalogue's background effect
  platform::Image* DrawImage = nullptr;  // the paint panel's picture view
  DrawManager* drawManager = nullptr;
  platform::ScrollRect* ScrollMoreGame = nullptr;           // the more-games pager
  platform::SceneObject* MoreGameItemTemplate = nullptr;  // one more-games page (SetMoreGame)
  AnimatedButton* WatchVideoButton = nullptr;
  platform::SceneObject* VideoAdsPanel = nullptr;
  platform::RectTransform* MainCanvas = nullptr;
  platform::RectTransform* CustomSize = nullptr;
  platform::RectTransform* PaintBottomBanner = nullptr;
  platform::RectTransform* CustomAdBanner = nullptr;
  platform::Image* Gameicon = nullptr;
  platform::Text* GameName = nullptr;
  std::vector<platform::SceneObject*> allPanel;  // switched on when the intro ends
  bool FirstStar = false;
  // The drawer's toggle, switched off when the drawer closes itself; without
  // one, the first toggle among the drawer's children.
  platform::Toggle* SettingsToggle = nullptr;
  // The drawer's anchored x when open and when closed.
  float SettingsOpenX = 80;
  float SettingsClosedX = 0;
  // The app's identifier (its package and its AppStream id), for its page
  // in the software centre.
  std::string PackageName = "com.veltra.tintora";
  // The project's web page: rate us opens it where nothing opens the
  // software centre's page; "" for none.
  std::string ProjectPage;
  // The grown-up gate in front of every way out (the catalogue's link, the
  // promotion, more games' Get it!, rate us, the privacy page, the advert
  // choice); without one they act at once.
  GrownUpGate* Gate = nullptr;
  // The privacy policy, a page of the app.
  platform::SceneObject* PrivacyPanel = nullptr;
  // Raised where an interstitial advert is asked for, and where the adverts
  // are checked again (the advert manager listens).
  platform::UiEvent<> RequestInterstitial;
  platform::UiEvent<> VerifyAdverts;

  // [SECTION] state
  std::vector<int> LockedImageId;

  // [SECTION] operations (most are bound to controls in the scene)
  void StarButton();
  void Play();
  void UnlockImage();
  void Back_To_GroupImage();
  void Back_To_Main();
  void Show_Setting_Panel(bool State);
  void Show_RateUsPanel();
  void RateUS();
  void Show_MoreGamesPanel();
  void Show_VideoAdPanel();
  void Show_GDPR();
  void SetPersonalizeAds(bool Set);
  // Shows the privacy page (behind the gate).
  void Show_PrivacyPanel();
  // Opens the address of the app promoted on the paint screen (behind the
  // gate); nothing when none is promoted.
  void OpenPromotion();
  // The promoted app on the paint screen, by its index in ImageManager::moreGame.
  std::optional<int> promotedApp() const { return promoted_; }
  // Fits the catalogue above the banner (true) or to the bottom (false).
  void ResizeGroupImagePanel(bool State);
  // Height of a grid of `i` items: (cell + spacing) * ceil(i / columns)
  // + top + bottom - spacing; the grid has a fixed column count.
  static float CalculateLayoutInputVertical(int i, const platform::GridLayoutGroup& grid);
  // The banner height in canvas units: GetBannerSize::adHeight over the
  // screen pixels per canvas unit of MainCanvas.
  float BannerHeightInCanvas() const;

 protected:
  void Created() override;
  void Started() override;
  void Update() override;
  void Destroyed() override;
  // Also queues the thumbnail-sized copy of the stored record that replaces it.
  void ShowFinishedArtwork(std::shared_ptr<const platform::TextureSource> artwork) override;

 private:
  void Show_All_Panel();
  void Delay_Setting_Panel();
  // The drawer's toggle: SettingsToggle, else the first among its children.
  platform::Toggle* DrawerToggle() const;
  // Closes the drawer when it is open (the menu it belongs to is leaving).
  void CloseSettingsDrawer();
  void InitialImage();
  void LoadImage();
  // Reads the stored artwork records and starts making every thumbnail on
  // worker threads, once, in grid order: from a stored record, else from
  // the picture's line art.
  void StartThumbnailDecodes();
  // The size in screen pixels that a thumbnail's picture view shows at.
  platform::Vec2i ThumbnailPixels() const;
  // Queues thumbnails to make; each replaces whatever job its picture waited for.
  void QueueThumbnails(std::vector<ThumbnailLoader::Job> jobs);
  // The job that makes picture `id`'s thumbnail; none when it shows its
  // line art as it is.
  std::optional<ThumbnailLoader::Job> ThumbnailJob(int id) const;
  // Marks every picture with a thumbnail to make (at thumbnailPixels_) as
  // not queued yet.
  void MarkThumbnailsToMake();
  // Queues the jobs of the pictures from..to (grid order) not queued yet.
  void QueueThumbnailsOf(std::size_t from, std::size_t to);
  // While the catalogue shows: queues the thumbnails of the rows on screen
  // and a row beyond, so that a scroll finds them ready.
  void QueueNearbyThumbnails();
  // After a resize: thumbnails made again at the size they now show at.
  void FollowThumbnailSize();
  // How many items the catalogue's first screen shows, whole or in part.
  std::size_t FirstScreenItems() const;
  // Shows the stored artwork decoded since the last frame on its thumbnail.
  void ShowDecodedThumbnails();
  // One page of the more-games pager for each promoted app, in list order.
  void LoadMoreGameItem();
  void LayOutAroundBanner();
  void StoreLockList();
  // The covered moment of opening a picture: the catalogue goes, the paint
  // screen comes with the picture opened, the backgrounds go.
  void ShowPaintScreen();
  // Starts decoding the line art of the picture about to open.
  void PrefetchLineArt(const ImageManager::ColoringImage* record);
  // Starts the opening of the picture in DrawImage ahead, over the frames
  // of the fade (DrawManager::PrepareOpen).
  void PrepareOpen();
  platform::Routine StepOpenAhead();
  // Frees the GPU copy of the paint surface's line art once drawn into it.
  void ReleaseLineArt();
  // Fades to `change`, run under the covered screen, with `end` after.
  void FadeTo(std::function<void()> change, std::function<void()> end = {});
  void SlideSettings(float x);
  // While the drawer waits to close itself, a touch inside it starts the
  // wait again.
  void KeepDrawerOpenWhileTouched();
  // Writes the choice in force (the stored "PersonalizeAds") into GDPRChoice.
  void ShowAdvertChoice();
  // Shows on thumbnail `id` whether the picture has a draft in progress.
  void RefreshDraftMark(int id);
  // A uniformly random index below `count` (count > 0).
  int RandomIndex(int count);

  // Thumbnails made by the loader, owned here for as long as they show.
  std::map<int, std::unique_ptr<platform::Texture>> storedThumbnails_;
  // The thumbnails being made, and for each picture waiting the job whose
  // result it shows (a later job, a finish, makes an earlier one stale).
  std::unique_ptr<ThumbnailLoader> thumbnailLoader_;
  bool decodesStarted_ = false;
  platform::RoutineId openAhead_;  // StepOpenAhead under way
  platform::Vec2i thumbnailPixels_;
  std::map<int, std::size_t> awaitedJob_;
  std::vector<char> unqueued_;  // by picture ID: a thumbnail to make, not queued yet
  std::vector<platform::Handle<platform::SceneObject>> items_;  // by picture ID
  std::deque<ThumbnailLoader::Decoded> readyThumbnails_;        // made, not yet shown
  std::size_t uploadedThumbnails_ = 0;                          // taken from the loader and dealt with
  std::size_t firstScreenItems_ = kFirstScreenFallback;
  std::mt19937 random_{std::random_device{}()};
  platform::Tween settingsSlide_;
  std::optional<int> promoted_;  // the app the paint screen promotes
};

}  // namespace tintora
