#include "engine/ads.h"

#include <filesystem>
#include <variant>

#include "engine/data_folder.h"
#include "engine/host.h"
#include "engine/log.h"

namespace furrow {

// ---- Settings ---------------------------------------------------------------------------------

namespace {

// An ad settings file holds a few identifiers; anything much larger is not one.
constexpr size_t kMaxFileBytes = size_t{64} * 1024;

using SettingField = std::variant<bool AdSettings::*, std::string AdSettings::*>;

// Maps each JSON key to the member it sets; the variant's alternative also tells parse which JSON
// type to accept. A new bool or string setting needs only a row here, and knownKeys then lists it
// in the warning too. The table is static, so parse can keep a pointer to an entry after its
// search loop ends.
const std::vector<std::pair<const char*, SettingField>>& settingFields() {
  static const std::vector<std::pair<const char*, SettingField>> fields = {
      {"testMode", &AdSettings::testMode},
      {"testBannerId", &AdSettings::testBannerId},
      {"testInterstitialId", &AdSettings::testInterstitialId},
      {"bannerId", &AdSettings::bannerId},
      {"interstitialId", &AdSettings::interstitialId},
      {"rewardedVideoId", &AdSettings::rewardedVideoId},
      {"videoGameId", &AdSettings::videoGameId},
      {"iosBannerId", &AdSettings::iosBannerId},
      {"iosInterstitialId", &AdSettings::iosInterstitialId},
      {"iosVideoGameId", &AdSettings::iosVideoGameId},
  };
  return fields;
}

std::string knownKeys() {
  std::string out;
  for (auto& [name, field] : settingFields()) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

}  // namespace

AdSettings AdSettings::parse(std::string_view text, const std::string& where, Log& log) {
  AdSettings s;
  nlohmann::json root;
  try {
    // The parse_error handler has to come before the one for its base class, which would otherwise
    // catch syntax errors as well. Both return s while it still holds nothing but defaults.
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own message may quote the text near the fault, which can be an identifier.
    log.warning("ADS: " + where + ": not valid JSON (at byte " + std::to_string(e.byte) +
                "); using the default ad settings");
    return s;
  } catch (const nlohmann::json::exception&) {  // a number beyond the range of a double
    log.warning("ADS: " + where + ": not valid JSON (a number is out of range); using the default ad settings");
    return s;
  }
  if (!root.is_object()) {
    log.warning("ADS: " + where + ": expected an object of settings; using the default ad settings");
    return s;
  }
  for (auto& [key, value] : root.items()) {
    const SettingField* field = nullptr;
    for (auto& [name, f] : settingFields())
      if (key == name) field = &f;
    // An unknown key costs only itself: the loop goes on and the other settings still apply.
    if (!field) {
      log.warning("ADS: " + where + ": unknown setting '" + printable(key, 60) + "' ignored (known: " + knownKeys() +
                  ")");
      continue;
    }
    // Types are matched strictly, without conversion: for testMode, the number 1 or the text
    // "true" gets the warning and the default stays.
    if (auto* b = std::get_if<bool AdSettings::*>(field)) {
      if (value.is_boolean())
        s.*(*b) = value.get<bool>();
      else
        log.warning("ADS: " + where + ": '" + key + "' must be true or false; keeping the default");
    } else {
      // std::get throws on the wrong alternative; it can't here because the variant has just two
      // and bool was ruled out above. A third type would need its own branch.
      auto t = std::get<std::string AdSettings::*>(*field);
      if (value.is_string())
        s.*t = value.get<std::string>();
      else
        log.warning("ADS: " + where + ": '" + key + "' must be a text; keeping the default");
    }
  }
  return s;
}

AdSettings AdSettings::load(const DataFolder& folder, Log& log) {
  const std::string path = folder.pathOf("ads.json");
  FileRead read = folder.read("ads.json", kMaxFileBytes);
  // Having no file is a normal setup, so this case gives the defaults without a warning, unlike
  // the failures below.
  if (read.status == ReadStatus::Missing) return {};
  if (read.status == ReadStatus::Refused || read.status == ReadStatus::Failed) {
    log.warning("ADS: " + read.error + "; using the default ad settings");
    return {};
  }
  if (read.status == ReadStatus::TooLarge) {
    log.warning("ADS: " + path + ": over " + std::to_string(kMaxFileBytes / 1024) +
                " KiB is too large for an ad settings file; using the default ad settings");
    return {};
  }
  return parse(read.text, path, log);
}

// ---- Banner and interstitial network ----------------------------------------------------------

namespace {
// These names go into the trace events and into FullScreenAd::network, so the "closed" event
// carries the same name as the "show" event before it.
constexpr const char* kBannerNet = "bannerInterstitial";
constexpr const char* kLocationNet = "location";
constexpr const char* kVideoNet = "video";
}  // namespace

void OfflineBannerInterstitialNetwork::initialise(const std::string& bannerUnitId,
                                                  const std::string& interstitialUnitId) {
  ads_.trace(kBannerNet, "initialise");
  // Compared before the new identifier is stored below. A changed unit drops the loaded
  // interstitial, while repeating initialise with the same one keeps it.
  if (interstitialUnitId != interstitialUnitId_) interstitialReady_ = false;
  initialised_ = true;
  bannerUnitId_ = bannerUnitId;
  interstitialUnitId_ = interstitialUnitId;
}

void OfflineBannerInterstitialNetwork::loadInterstitial() {
  // Worked out afresh on each call, so a load made before initialise leaves the interstitial not
  // ready and has to be repeated afterwards.
  interstitialReady_ = initialised_ && !interstitialUnitId_.empty();
  ads_.trace(kBannerNet, "loadInterstitial", {{"ready", interstitialReady_}});
}

void OfflineBannerInterstitialNetwork::loadRewardedVideo(const std::string& unitId) {
  rewardedUnitId_ = unitId;
  rewardedReady_ = initialised_ && !unitId.empty();
  ads_.trace(kBannerNet, "loadRewardedVideo", {{"ready", rewardedReady_}});
}

void OfflineBannerInterstitialNetwork::showBanner(const BannerRequest& request) {
  // A banner isn't a full-screen ad, so it never goes through Ads::present. A refused request
  // leaves the earlier banner_ as it was.
  const bool shown = initialised_ && !bannerUnitId_.empty();
  if (shown) banner_ = request;
  ads_.trace(kBannerNet, "showBanner", {{"name", request.instanceName}, {"shown", shown}});
}

bool OfflineBannerInterstitialNetwork::isInterstitialReady() {
  ads_.trace(kBannerNet, "isInterstitialReady", {{"ready", interstitialReady_}});
  return interstitialReady_;
}

void OfflineBannerInterstitialNetwork::showInterstitial() {
  const bool shown = interstitialReady_;
  // Traced before present, because a headless run closes the ad inside that call and "closed" must
  // follow "showInterstitial" in the trace.
  ads_.trace(kBannerNet, "showInterstitial", {{"shown", shown}});
  if (!shown) return;
  interstitialReady_ = false;  // one load serves one showing
  ads_.present(kBannerNet, "interstitial");
}

// Only recorded and traced; readiness and showing don't depend on it.
void OfflineBannerInterstitialNetwork::setTesting(bool on) {
  testing_ = on;
  ads_.trace(kBannerNet, "setTesting", {{"on", on}});
}

// ---- Location network -------------------------------------------------------------------------

bool OfflineLocationNetwork::cached(std::string_view kind, const std::string& location) const {
  return cached_.count(std::make_pair(std::string(kind), location)) > 0;
}

void OfflineLocationNetwork::cache(const char* op, const char* kind, const std::string& location) {
  // The set holds a pair once, so caching the same location twice still gives one showing.
  cached_.emplace(kind, location);
  ads_.trace(kLocationNet, op, {{"location", location}});
}

void OfflineLocationNetwork::show(const char* op, const char* kind, const std::string& location) {
  // erase returns how many entries it removed, so one step both tests for the ad and uses it up.
  // After one cacheInterstitial("Default"), the first show gets 1 and presents; a second gets 0
  // and is only traced.
  const bool shown = cached_.erase(std::make_pair(std::string(kind), location)) > 0;
  ads_.trace(kLocationNet, op, {{"location", location}, {"shown", shown}});
  if (shown) ads_.present(kLocationNet, kind);
}

void OfflineLocationNetwork::cacheInterstitial(const std::string& location) {
  cache("cacheInterstitial", "interstitial", location);
}
void OfflineLocationNetwork::cacheRewardedVideo(const std::string& location) {
  cache("cacheRewardedVideo", "rewardedVideo", location);
}
void OfflineLocationNetwork::showInterstitial(const std::string& location) {
  show("showInterstitial", "interstitial", location);
}
void OfflineLocationNetwork::showRewardedVideo(const std::string& location) {
  show("showRewardedVideo", "rewardedVideo", location);
}

// ---- Video network ----------------------------------------------------------------------------

void OfflineVideoNetwork::initialise(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  testMode_ = testMode;
  // An empty identifier also clears readiness left by an earlier initialise.
  ready_ = !gameId.empty();
  ads_.trace(kVideoNet, "initialise", {{"testMode", testMode}});
}

bool OfflineVideoNetwork::isReady() {
  ads_.trace(kVideoNet, "isReady", {{"ready", ready_}});
  return ready_;
}

void OfflineVideoNetwork::show() {
  const bool shown = ready_;
  ads_.trace(kVideoNet, "show", {{"shown", shown}});
  if (!shown) return;
  ready_ = false;  // the next initialise prepares the placement again
  ads_.present(kVideoNet, "video");
}

// ---- The services -----------------------------------------------------------------------------

Ads::Ads(Host& host)
    : engine_(host),
      banner_(std::make_unique<OfflineBannerInterstitialNetwork>(*this)),
      location_(std::make_unique<OfflineLocationNetwork>(*this)),
      video_(std::make_unique<OfflineVideoNetwork>(*this)) {}

Ads::~Ads() = default;

const AdSettings& Ads::settings() {
  // Loaded at most once: later changes to the file aren't seen, and a setSettings call made first
  // means the file is never read.
  if (!settings_) settings_ = AdSettings::load(engine_.dataFolder(), engine_.log());
  return *settings_;
}

void Ads::trace(std::string_view network, std::string_view op, const nlohmann::json& detail) {
  if (!engine_.tracing()) return;
  nlohmann::json ev = {{"ev", "adnet"}, {"network", network}, {"op", op}};
  // update overwrites equal keys, so a detail field must not be called "ev", "network" or "op".
  ev.update(detail);
  engine_.traceEvent(std::move(ev));
}

void Ads::present(std::string_view network, std::string_view kind) {
  // A placeholder stands in for the ad. Headless runs have nobody to close it, so it closes at once.
  fullScreen_ = FullScreenAd{std::string(network), std::string(kind)};
  if (engine_.config().headless) closeFullScreen();
}

void Ads::closeFullScreen() {
  if (!fullScreen_) return;
  // Traced before the reset, since the event reads its network and kind from the placeholder.
  trace(fullScreen_->network, "closed", {{"kind", fullScreen_->kind}});
  fullScreen_.reset();
}

}  // namespace furrow
