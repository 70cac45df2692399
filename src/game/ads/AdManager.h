// The single entry point to the three ad networks. Every scene that shows ads carries one; the
// first one created is the shared instance `instence` that menus, the results screen and the pause
// button call, until it goes away with its scene. The identifiers come from the ad settings, not from
// the scene.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class AdManager : public Component {
 public:
  bool isTestMod = true;
  std::string AndroidBannerID;
  std::string AndroidInterstitialID;
  std::string AndroidVideoAds;
  std::string IOSVideoAds;
  std::string IOSBannerID;
  std::string IOSInterstitialID;
  std::string RewadedVideoID;

  static void describe(Type<AdManager>& t);

  void awake() override;
  void start() override;

  // Initialises all three networks and asks them for their ads.
  void InitialAds();
  // A standard banner at the top centre of the screen, named "defaultBanner".
  void ShowBanner();
  // The banner network's interstitial, if one is loaded.
  void ShowInterstitial();
  // A rewarded video of the location network, then a fresh initialisation of every network.
  void ShowRewardedVideo();
  // The video network's placement if ready, else the banner network's interstitial.
  void ShowVideoAd();
  // The location network's interstitial at its default location.
  void ShowLocationInterstitial();

 private:
  void traceCall(const char* call);
};

}  // namespace furrow::game
