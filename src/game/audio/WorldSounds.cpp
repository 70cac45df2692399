/*
 * Plays footsteps, a lying-down sound and occasional calls, with pitch and gaps varied by a seeded
 * generator. StepSound makes its sources in awake, gathers the roads in start, then adds up ground
 * distance each update and plays a step whenever a stride is full. CallSound counts down a random
 * wait on an existing source. Both correct unusable settings in start, before an update relies on
 * them.
 */
#include "game/audio/WorldSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/host.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/ObjectiveState.h"

namespace furrow::game {

float Dice::next() {
  // A xorshift step: a nonzero state never becomes zero, while zero would stay zero for good,
  // which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The low 24 bits over 2^24 give 0 up to, but not including, 1, and a float holds them exactly.
  return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x1000000);
}

namespace {
// "Farm Road" counts and "Railroad" does not; the size test rules out a bare " Road".
bool isRoad(const std::string& name) { return name == "Road" || (name.size() > 5 && name.ends_with(" Road")); }

void findRoads(GameObject& o, std::vector<Weak<GameObject>>& out) {
  if (isRoad(o.name())) out.emplace_back(&o);
  for (auto& c : o.children()) findRoads(*c, out);
}

AudioSource& addSource(GameObject& o, float volume) {
  AudioSource& s = o.addComponent<AudioSource>();
  s.playOnAwake = false;
  s.loop = false;
  s.spatial = true;
  s.minDistance = 2;
  s.maxDistance = 40;
  s.volume = volume;
  return s;
}
}  // namespace

void StepSound::describe(Type<StepSound>& t) {
  t.asset("grassClip", &StepSound::grassClip, AssetKind::Clip)
      .asset("roadClip", &StepSound::roadClip, AssetKind::Clip)
      .field("restClip", &StepSound::restClip)
      .field("stride", &StepSound::stride)
      .field("volume", &StepSound::volume);
}

void StepSound::awake() {
  // The volume is copied here once; changing the field afterwards does not reach the sources.
  steps_ = &addSource(gameObject(), volume);
  if (!restClip.empty()) {
    rest_ = &addSource(gameObject(), volume);
    rest_->clip = restClip;
  }
}

void StepSound::start() {
  // A stride of zero would count as full every frame and make the fmod in update return NaN.
  if (!(stride >= kShortestStride)) {  // NaN too
    log().warning("StepSound: '" + gameObject().path() + "' has a stride of " + std::to_string(stride) + " m; using " +
                  std::to_string(kShortestStride) + " m");
    stride = kShortestStride;
  }
  body_ = gameObject().getComponent<CharacterController>();
  // Collected once, so a road added or renamed later is not noticed; one that is destroyed is
  // skipped in onRoad.
  for (auto& root : scene().roots()) findRoads(*root, roads_);
  // Without this the first update would measure from the origin. The lying state is likewise taken
  // now, so a body that starts out lying makes no sound.
  last_ = transform().position();
  lying_ = ObjectiveState::of(*this).isSitting;
}

bool StepSound::onRoad(Vec3 p) const {
  for (const auto& r : roads_) {
    const GameObject* road = r.get();
    if (!road) continue;
    // The road mesh is a unit square about its origin, scaled to its size: its own space tells.
    Vec3 local = road->transform().inverseTransformPoint(p);
    // Height is ignored: a point above or below the road counts as on it.
    if (std::fabs(local.x) <= 0.5f && std::fabs(local.z) <= 0.5f) return true;
  }
  return false;
}

void StepSound::update() {
  Vec3 now = transform().position();
  Vec3 moved = now - last_;
  // Updated even off the ground, so distance covered in the air is not added on landing.
  last_ = now;
  moved.y = 0;
  const bool grounded = !body_ || body_->isGrounded();
  // A jump in place (a respawn, a hand-over) is not a walk.
  const float distance = glm::length(moved);
  if (grounded && distance < 2.0f) walked_ += distance;
  if (walked_ >= stride && steps_) {
    // Keeps the remainder for an even rhythm: 0.8 m at a stride of 0.75 leaves 0.05. Several
    // strides in one frame still make one step.
    walked_ = std::fmod(walked_, stride);
    steps_->clip = onRoad(now) ? roadClip : grassClip;
    steps_->pitch = 0.92f + 0.16f * dice_.next();
    steps_->play();
  }
  const bool lying = ObjectiveState::of(*this).isSitting;
  // Only the change from up to lying plays the sound, not each frame spent lying.
  if (lying && !lying_ && rest_) rest_->play();
  lying_ = lying;
}

void CallSound::describe(Type<CallSound>& t) {
  t.field("minGap", &CallSound::minGap)
      .field("maxGap", &CallSound::maxGap)
      .field("pitchSpread", &CallSound::pitchSpread);
}

void CallSound::start() {
  // Written as negated comparisons so that NaN fails them too.
  if (!(minGap >= kShortestGap) || !(maxGap >= minGap)) {
    log().warning("CallSound: '" + gameObject().path() + "' has gaps of " + std::to_string(minGap) + " to " +
                  std::to_string(maxGap) + " s; using " + std::to_string(kShortestGap) + " s and up");
    minGap = std::isfinite(minGap) ? std::max(minGap, kShortestGap) : kShortestGap;
    // Uses the minimum just corrected: gaps of 10 to 4 become 10 to 10.
    maxGap = std::isfinite(maxGap) ? std::max(maxGap, minGap) : minGap;
  }
  source_ = gameObject().getComponent<AudioSource>();
  if (!source_) log().warning("CallSound: '" + gameObject().path() + "' has no AudioSource; it stays silent");
  wait_ = minGap * dice_.next();  // the first call comes soon, but not with the scene's first frame
}

void CallSound::update() {
  if (!source_) return;
  wait_ -= engine().time().deltaTime;
  if (wait_ > 0) return;
  wait_ = minGap + (maxGap - minGap) * dice_.next();
  // Maps the draw to -1..1, so the default spread gives pitches from 0.92 to 1.08.
  source_->pitch = 1.0f + pitchSpread * (2 * dice_.next() - 1);
  source_->play();
}

}  // namespace furrow::game
