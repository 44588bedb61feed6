/*
 * Makes the advert manager, the reminder and the test advert network known to the component
 * registry, tying each type's name, fields and methods to strings. The strings are what outside
 * data refers to, so renaming a C++ member is harmless while its string stays the same, but
 * changing a string breaks whatever still uses the old one.
 */
#include "monetisation/register_monetisation_types.h"

#include "monetisation/ad_manager.h"
#include "monetisation/notification.h"
#include "platform/scene/component_registry.h"
#include "platform/services/test_ad_network.h"
#include "platform/ui/text.h"

namespace tintora {

void RegisterMonetisationTypes(platform::ComponentRegistry& registry) {
  using AM = AdManager;
  // Run-time state such as bannerView and Connexion_Return is left out, as is
  // CheckRewardBasedVideo, so these are reachable from C++ only. SetPersonalizeAds is the one
  // method here that takes an argument, a bool.
  registry.Register<AM>("AdManager")
      .Field("BannerId", &AM::BannerId)
      .Field("RewardBasedVideoadId", &AM::RewardBasedVideoadId)
      .Field("InterstitialId", &AM::InterstitialId)
      .Field("PrivacyUrl", &AM::PrivacyUrl)
      .Field("PrivacyWebLink", &AM::PrivacyWebLink)
      .Field("RetryFirstSeconds", &AM::RetryFirstSeconds)
      .Field("RetryLongestSeconds", &AM::RetryLongestSeconds)
      .Field("FullScreenGapSeconds", &AM::FullScreenGapSeconds)
      .Field("VideoOfferText", &AM::VideoOfferText)
      .Field("VideoReadyMessage", &AM::VideoReadyMessage)
      .Field("NoVideoMessage", &AM::NoVideoMessage)
      .Method("ShowInterstitial", &AM::ShowInterstitial)
      .Method("ShowInterstitials", &AM::ShowInterstitials)
      .Method("VerifyAd", &AM::VerifyAd)
      .Method("WatchAd", &AM::WatchAd)
      .Method("SetPersonalizeAds", &AM::SetPersonalizeAds)
      .Method("Go_PrivacyUrl", &AM::Go_PrivacyUrl)
      .Method("RequestBanner", &AM::RequestBanner)
      .Method("RequestRewardBasedVideo", &AM::RequestRewardBasedVideo)
      .Method("Request_All_Ads", &AM::Request_All_Ads)
      .Method("Disable_All_Ads", &AM::Disable_All_Ads);

  // The 12-hour delay is a compile-time constant and has no field, so changing it means
  // rebuilding.
  registry.Register<Notification>("Notification")
      .Field("NotificationMsg", &Notification::NotificationMsg)
      .Field("ProductName", &Notification::ProductName)
      .Field("LargeIcon", &Notification::LargeIcon)
      .Field("SmallIconColor", &Notification::SmallIconColor);

  // Gives the two results names, so that data can say "Fill" or "Fail" rather than a number.
  registry.Enum<platform::TestAdResult>("TestAdResult",
                                        {{"Fill", platform::TestAdResult::Fill}, {"Fail", platform::TestAdResult::Fail}});
  registry.Register<platform::TestAdNetwork>("TestAdNetwork")
      .Field("loadDelay", &platform::TestAdNetwork::loadDelay)
      .Field("result", &platform::TestAdNetwork::result)
      .Field("videoSeconds", &platform::TestAdNetwork::videoSeconds);
}

}  // namespace tintora
