/*
 * Drives three ad networks, reached through the engine's Ads: banners and interstitials, location
 * ads, and video. Waking copies the ad settings into the component's fields, and starting uses
 * them to set up the networks and show the banner, so awake must run before start. The Show
 * methods can also be called by name through the registered type, and each traces its call first.
 */
#include "game/ads/AdManager.h"

#include "engine/ads.h"
#include "engine/host.h"
#include "game/ads/AdState.h"

namespace furrow::game {

void AdManager::describe(Type<AdManager>& t) {
  // The identifiers are settings, not scene data, and stay out of scene files and dumps.
  t.method("InitialAds", &AdManager::InitialAds)
      .method("ShowBanner", &AdManager::ShowBanner)
      .method("ShowInterstitial", &AdManager::ShowInterstitial)
      .method("ShowRewardedVideo", &AdManager::ShowRewardedVideo)
      .method("ShowVideoAd", &AdManager::ShowVideoAd)
      .method("ShowLocationInterstitial", &AdManager::ShowLocationInterstitial)
      .passive();
}

void AdManager::awake() {
  // The first manager to wake becomes the shared one; a later one leaves it in place while that
  // reference is still set.
  if (Weak<AdManager>& shared = AdState::of(*this).instence; !shared) shared = this;
  const AdSettings& s = adNetworks(*this).settings();
  isTestMod = s.testMode;
  AndroidBannerID = s.bannerId;
  AndroidInterstitialID = s.interstitialId;
  AndroidVideoAds = s.videoGameId;
  IOSVideoAds = s.iosVideoGameId;
  IOSBannerID = s.iosBannerId;
  IOSInterstitialID = s.iosInterstitialId;
  RewadedVideoID = s.rewardedVideoId;
}

void AdManager::start() {
  InitialAds();
  ShowBanner();
  if (isTestMod) adNetworks(*this).bannerInterstitial().setTesting(true);
}

void AdManager::traceCall(const char* call) {
  if (engine().tracing()) engine().traceEvent({{"ev", "ad"}, {"call", call}});
}

void AdManager::InitialAds() {
  traceCall("InitialAds");
  Ads& ads = adNetworks(*this);
  BannerInterstitialNetwork& units = ads.bannerInterstitial();
  // Test mode takes the unit ids from the settings' test entries and loads no rewarded video on
  // this network.
  if (isTestMod) {
    const AdSettings& s = ads.settings();
    units.initialise(s.testBannerId, s.testInterstitialId);
    units.loadInterstitial();
  } else {
    units.initialise(AndroidBannerID, AndroidInterstitialID);
    units.loadInterstitial();
    units.loadRewardedVideo(RewadedVideoID);
  }
  ads.location().cacheInterstitial(LocationNetwork::kDefaultLocation);
  ads.location().cacheRewardedVideo(LocationNetwork::kDefaultLocation);
  ads.video().initialise(AndroidVideoAds, isTestMod);
}

void AdManager::ShowBanner() {
  traceCall("ShowBanner");
  BannerRequest banner;
  banner.size = BannerSize::Standard;
  banner.place = ScreenPlace::TopCenter;
  banner.verticalMargin = 0;
  banner.instanceName = "defaultBanner";
  adNetworks(*this).bannerInterstitial().showBanner(banner);
}

void AdManager::ShowInterstitial() {
  traceCall("ShowInterstitial");
  BannerInterstitialNetwork& units = adNetworks(*this).bannerInterstitial();
  // With no interstitial ready, the call is traced but nothing is shown.
  if (units.isInterstitialReady()) units.showInterstitial();
}

void AdManager::ShowRewardedVideo() {
  traceCall("ShowRewardedVideo");
  adNetworks(*this).location().showRewardedVideo(LocationNetwork::kDefaultLocation);
  // Runs the whole setup again to cache the next rewarded video, so one call traces both
  // ShowRewardedVideo and InitialAds.
  InitialAds();
}

void AdManager::ShowVideoAd() {
  traceCall("ShowVideoAd");
  Ads& ads = adNetworks(*this);
  // The video network comes first; the interstitial stands in when it has nothing ready.
  if (ads.video().isReady())
    ads.video().show();
  else
    ads.bannerInterstitial().showInterstitial();
}

void AdManager::ShowLocationInterstitial() {
  traceCall("ShowLocationInterstitial");
  adNetworks(*this).location().showInterstitial(LocationNetwork::kDefaultLocation);
}

}  // namespace furrow::game
