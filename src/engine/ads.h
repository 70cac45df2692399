// Ad networks. The game talks to three kinds: a banner and interstitial network addressed by unit
// identifiers, a network addressed by named locations, and a video network addressed by a game
// identifier. The builds here carry offline implementations that never touch the network: an ad is
// "ready" once the calls that would load it have been made with usable identifiers, and a shown
// full-screen ad is a placeholder that the player closes (windowed) or that closes at once
// (headless). Every network call is traced as {"ev":"adnet","network":..,"op":..}; identifiers are
// never traced or logged.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace furrow {

class DataFolder;

class Host;
class Log;

// The identifiers of the networks: `<dataDir>/ads.json` if present, else these defaults. Test mode
// is on unless the file turns it off, and the production identifiers are empty until the file sets
// them.
struct AdSettings {
  bool testMode = true;
  // The banner and interstitial network's published sample units, which always serve test ads.
  std::string testBannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string testInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedVideoId;
  std::string videoGameId;
  std::string iosBannerId;
  std::string iosInterstitialId;
  std::string iosVideoGameId;

  // Reads the data folder's ads.json. A missing file (or a folder that is not open) gives the
  // defaults; a damaged file, an unknown key or a value of the wrong type is reported as a warning
  // and that part keeps its default.
  static AdSettings load(const DataFolder& folder, Log& log);
  // Reads settings from JSON text; `where` names the source in messages.
  static AdSettings parse(std::string_view text, const std::string& where, Log& log);
};

enum class BannerSize { Standard };
enum class ScreenPlace { TopCenter, BottomCenter };

struct BannerRequest {
  BannerSize size = BannerSize::Standard;
  ScreenPlace place = ScreenPlace::TopCenter;
  float verticalMargin = 0;
  std::string instanceName;
};

// Banner and interstitial network, addressed by unit identifiers.
class BannerInterstitialNetwork {
 public:
  virtual ~BannerInterstitialNetwork() = default;
  virtual void initialise(const std::string& bannerUnitId, const std::string& interstitialUnitId) = 0;
  virtual void loadInterstitial() = 0;
  virtual void loadRewardedVideo(const std::string& unitId) = 0;
  virtual void showBanner(const BannerRequest& request) = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;
  virtual void setTesting(bool on) = 0;
};

// Network addressed by named locations.
class LocationNetwork {
 public:
  static constexpr const char* kDefaultLocation = "Default";
  virtual ~LocationNetwork() = default;
  virtual void cacheInterstitial(const std::string& location) = 0;
  virtual void cacheRewardedVideo(const std::string& location) = 0;
  virtual void showInterstitial(const std::string& location) = 0;
  virtual void showRewardedVideo(const std::string& location) = 0;
};

// Video network, addressed by a game identifier; the game uses its default placement only.
class VideoNetwork {
 public:
  virtual ~VideoNetwork() = default;
  virtual void initialise(const std::string& gameId, bool testMode) = 0;
  virtual bool isReady() = 0;
  virtual void show() = 0;
};

class Ads;

class OfflineBannerInterstitialNetwork final : public BannerInterstitialNetwork {
 public:
  explicit OfflineBannerInterstitialNetwork(Ads& ads) : ads_(ads) {}
  void initialise(const std::string& bannerUnitId, const std::string& interstitialUnitId) override;
  void loadInterstitial() override;
  void loadRewardedVideo(const std::string& unitId) override;
  void showBanner(const BannerRequest& request) override;
  bool isInterstitialReady() override;
  void showInterstitial() override;
  void setTesting(bool on) override;

  // What the network was last given, for tests.
  const std::string& bannerUnitId() const { return bannerUnitId_; }
  const std::string& interstitialUnitId() const { return interstitialUnitId_; }
  const std::string& rewardedUnitId() const { return rewardedUnitId_; }
  bool testing() const { return testing_; }
  bool rewardedVideoReady() const { return rewardedReady_; }
  const std::optional<BannerRequest>& banner() const { return banner_; }

 private:
  Ads& ads_;
  bool initialised_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  bool testing_ = false;
  std::string bannerUnitId_, interstitialUnitId_, rewardedUnitId_;
  std::optional<BannerRequest> banner_;
};

class OfflineLocationNetwork final : public LocationNetwork {
 public:
  explicit OfflineLocationNetwork(Ads& ads) : ads_(ads) {}
  void cacheInterstitial(const std::string& location) override;
  void cacheRewardedVideo(const std::string& location) override;
  void showInterstitial(const std::string& location) override;
  void showRewardedVideo(const std::string& location) override;
  bool cached(std::string_view kind, const std::string& location) const;

 private:
  void cache(const char* op, const char* kind, const std::string& location);
  void show(const char* op, const char* kind, const std::string& location);
  Ads& ads_;
  std::set<std::pair<std::string, std::string>, std::less<>> cached_;  // (kind, location)
};

class OfflineVideoNetwork final : public VideoNetwork {
 public:
  explicit OfflineVideoNetwork(Ads& ads) : ads_(ads) {}
  void initialise(const std::string& gameId, bool testMode) override;
  bool isReady() override;
  void show() override;
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }

 private:
  Ads& ads_;
  bool ready_ = false;
  bool testMode_ = false;
  std::string gameId_;
};

// A full-screen ad on the screen.
struct FullScreenAd {
  std::string network;
  std::string kind;  // "interstitial", "rewardedVideo", "video"
};

// The ad services: the three networks, the settings and the full-screen placeholder. The game
// makes them and registers them with the engine (Host::setAds).
class Ads {
 public:
  explicit Ads(Host& host);
  ~Ads();
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  BannerInterstitialNetwork& bannerInterstitial() { return *banner_; }
  LocationNetwork& location() { return *location_; }
  VideoNetwork& video() { return *video_; }
  // Replaces a network (a build with a real network, or a test double).
  void setBannerInterstitial(std::unique_ptr<BannerInterstitialNetwork> n) { banner_ = std::move(n); }
  void setLocation(std::unique_ptr<LocationNetwork> n) { location_ = std::move(n); }
  void setVideo(std::unique_ptr<VideoNetwork> n) { video_ = std::move(n); }

  // Read from the data folder on first use.
  const AdSettings& settings();
  void setSettings(AdSettings s) { settings_ = std::move(s); }

  // The placeholder on screen, if any (windowed runs only: headless ones close it at once).
  const std::optional<FullScreenAd>& fullScreen() const { return fullScreen_; }
  // The player closed the placeholder.
  void closeFullScreen();

  // For the networks: traces one call, with optional detail fields (never an identifier).
  void trace(std::string_view network, std::string_view op, const nlohmann::json& detail = nlohmann::json::object());
  // For the networks: puts a placeholder on the screen.
  void present(std::string_view network, std::string_view kind);

 private:
  Host& engine_;
  std::optional<AdSettings> settings_;
  std::optional<FullScreenAd> fullScreen_;
  std::unique_ptr<BannerInterstitialNetwork> banner_;
  std::unique_ptr<LocationNetwork> location_;
  std::unique_ptr<VideoNetwork> video_;
};

}  // namespace furrow
