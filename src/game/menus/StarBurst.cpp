#include "game/menus/StarBurst.h"

#include <cmath>

#include "engine/host.h"
#include "engine/ui.h"

namespace furrow::game {

void StarBurst::describe(Type<StarBurst>&) {}

float StarBurst::random01() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void StarBurst::burst(GameObject& star) {
  if (sparks_.empty())
    for (auto& child : gameObject().children()) {
      Spark s;
      s.image = child.get();
      if (auto* image = child->getComponent<Image>()) s.alpha = image->alpha();
      sparks_.push_back(s);
    }
  // The sparks lie centred on this object's rectangle: the star's centre in its units, wherever
  // the star sits in the canvas.
  auto* from = star.getComponent<RectTransform>();
  auto* own = gameObject().getComponent<RectTransform>();
  Canvas* canvas = own ? own->canvas() : nullptr;
  if (!from || !canvas || sparks_.empty()) return;
  const Vec2 screen = engine().ui().screen();
  const Vec2 at = (from->screenRect(screen).center() - own->screenRect(screen).center()) / canvas->scaleFor(screen);
  for (int i = 0; i < kPerBurst; ++i) {
    Spark& s = sparks_[next_];
    next_ = (next_ + 1) % sparks_.size();
    GameObject* object = s.image.get();
    auto* rect = object ? object->getComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    // Evenly round the star, each a little off its share of the circle. At most kTopSpeed, gravity
    // stops a spark within about a hundred units above its star: under the ad banner's strip.
    const float angle = (static_cast<float>(i) + random01()) * 2 * kPi / kPerBurst;
    const float speed = kTopSpeed * (0.55f + 0.45f * random01());
    s.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    s.age = 0;
    rect->anchoredPosition = at;
    object->transform().setLocalScale(Vec3(1, 1, 1));
    if (auto* image = object->getComponent<Image>()) image->setAlpha(s.alpha);
    object->setActive(true);
  }
}

void StarBurst::update() {
  const float dt = engine().time().deltaTime;
  for (Spark& s : sparks_) {
    if (s.age >= kLife) continue;
    GameObject* object = s.image.get();
    if (!object) continue;
    s.age += dt;
    if (s.age >= kLife) {
      object->setActive(false);
      continue;
    }
    s.velocity.y += kGravity * dt;
    if (auto* rect = object->getComponent<RectTransform>()) rect->anchoredPosition += s.velocity * dt;
    const float left = 1 - s.age / kLife;
    object->transform().setLocalScale(Vec3(left, left, 1));
    if (auto* image = object->getComponent<Image>()) image->setAlpha(s.alpha * left);
  }
}

int StarBurst::flying() const {
  int n = 0;
  for (const Spark& s : sparks_) n += s.age < kLife ? 1 : 0;
  return n;
}

}  // namespace furrow::game
