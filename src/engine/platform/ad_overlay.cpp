#include "engine/platform/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/texts.h"
#include "engine/ui.h"

namespace furrow::platform {

namespace {
// Layout units: a 720-pixel-high screen is the reference, as for the game's canvases.
float unit(Vec2 screen) { return std::max(screen.y, 1.0f) / 720.0f; }

// The key of the placeholder's title in the text table.
const char* title(const std::string& kind) {
  if (kind == "interstitial") return "ad.interstitial";
  if (kind == "rewardedVideo") return "ad.rewardedVideo";
  return "ad.video";
}
}  // namespace

void AdOverlay::update(double now) {
  static const std::optional<FullScreenAd> kNone;
  const auto& ad = engine_.ads() ? engine_.ads()->fullScreen() : kNone;
  Time& time = engine_.time();
  if (ad && !up_) {
    up_ = true;
    keptTimeScale_ = time.timeScale;
  }
  if (ad && (ad->kind != shownKind_ || ad->network != shownNetwork_)) {
    since_ = now;  // a new ad, or another in its place, starts its own wait
    shownKind_ = ad->kind;
    shownNetwork_ = ad->network;
  }
  if (ad) {
    time.timeScale = 0;
  } else if (up_) {
    up_ = false;
    shownKind_.clear();
    shownNetwork_.clear();
    time.timeScale = keptTimeScale_;
  }
}

void AdOverlay::close(double now) {
  if (Ads* ads = engine_.ads()) ads->closeFullScreen();
  update(now);
}

bool AdOverlay::handlePointer(const PointerEvent& e, Vec2 screen, double now) {
  if (up_) {
    if (e.kind == PointerEvent::Kind::Down && closable(now) && closeButton(screen).contains(e.screen)) close(now);
    return true;
  }
  auto banner = bannerRect(screen);
  return e.kind == PointerEvent::Kind::Down && banner && banner->contains(e.screen);
}

bool AdOverlay::handleKey(const std::string& name, bool down, double now) {
  if (!up_) return false;
  if (down && name == "Escape" && closable(now)) close(now);
  return true;
}

// Within the screen's safe area, as everything the player presses or reads.
Rect AdOverlay::closeButton(Vec2 screen) const {
  float k = unit(screen), size = 64 * k, margin = 24 * k;
  const Rect safe = engine_.ui().safeArea().inside(screen);
  return Rect{{safe.max.x - margin - size, safe.max.y - margin - size}, {safe.max.x - margin, safe.max.y - margin}};
}

std::optional<Rect> AdOverlay::bannerRect(Vec2 screen) const {
  Ads* ads = engine_.ads();
  auto* network = ads ? dynamic_cast<OfflineBannerInterstitialNetwork*>(&ads->bannerInterstitial()) : nullptr;
  if (!network || !network->banner()) return std::nullopt;
  const BannerRequest& b = *network->banner();
  // A standard banner is 320 by 50 device units; a phone's landscape screen is about 360 units high.
  float dp = std::max(screen.y, 1.0f) / 360.0f;
  const Rect safe = engine_.ui().safeArea().inside(screen);
  Vec2 size{std::min(320 * dp, safe.size().x), 50 * dp};
  float margin = std::max(b.verticalMargin, 0.0f) * dp;
  float x = safe.center().x - size.x / 2;
  float y = b.place == ScreenPlace::TopCenter ? safe.max.y - margin - size.y : safe.min.y + margin;
  return Rect{{x, y}, {x + size.x, y + size.y}};
}

void AdOverlay::paint(UiPainter& p, Vec2 screen, double now) const {
  float k = unit(screen);
  if (auto banner = bannerRect(screen)) {
    // The placeholder keeps the banner's place and stays quiet: a pale strip the scene shows a
    // little through, a hairline along its lower edge, and a small "Ad" tag in its corner.
    const Rect& b = *banner;
    p.rect(b, Color{0.95f, 0.94f, 0.90f, 0.55f});
    p.rect(Rect{b.min, {b.max.x, b.min.y + 2 * k}}, Color{0.25f, 0.25f, 0.22f, 0.35f});
    const std::string label = engine_.texts().text("ad.label");
    const auto letters = static_cast<float>(std::count_if(
        label.begin(), label.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
    const float h = std::min(26 * k, b.size().y * 0.5f), size = 0.62f * h;
    const float w = std::min(letters * 0.62f * size + 0.8f * h, b.size().x * 0.5f);
    Rect tag{{b.min.x + 6 * k, b.max.y - 6 * k - h}, {b.min.x + 6 * k + w, b.max.y - 6 * k}};
    p.rect(tag, Color{0.30f, 0.30f, 0.27f, 0.85f});
    p.text(label, size, tag, Text::Align::Center, Color{0.97f, 0.96f, 0.92f, 1});
  }
  if (!up_) return;
  p.rect(Rect{{0, 0}, screen}, Color{0.06f, 0.07f, 0.10f, 0.97f});
  Rect panel{{screen.x * 0.2f, screen.y * 0.3f}, {screen.x * 0.8f, screen.y * 0.7f}};
  p.rect(panel, Color{0.18f, 0.22f, 0.30f, 1});
  Rect top{{panel.min.x, panel.center().y}, panel.max};
  Rect bottom{panel.min, {panel.max.x, panel.center().y}};
  const TextTable& texts = engine_.texts();
  p.text(texts.text(title(shownKind_)), 52 * k, top, Text::Align::Center, Color{1, 1, 1, 1});
  p.text(texts.text("ad.placeholder", {shownNetwork_}), 26 * k, bottom, Text::Align::Center,
         Color{0.8f, 0.85f, 0.95f, 1});
  if (!closable(now)) {
    int left = static_cast<int>(std::ceil(kCloseAfter - (now - since_)));
    Rect note{{0, screen.y * 0.12f}, {screen.x, screen.y * 0.22f}};
    p.text(texts.text("ad.closeIn", {std::to_string(std::max(left, 1))}), 28 * k, note, Text::Align::Center,
           Color{0.8f, 0.8f, 0.8f, 1});
    return;
  }
  Rect close = closeButton(screen);
  p.rect(close, Color{0.95f, 0.95f, 0.95f, 1});
  p.text("\u00d7", 44 * k, close, Text::Align::Center, Color{0.1f, 0.1f, 0.1f, 1});  // a multiplication sign
}

}  // namespace furrow::platform
