// The animation clips of the on-foot bodies. A clip turns (and for a few moves shifts) the animated
// object's descendants named "torso", "head", "arm_l", "arm_r", "leg_l" and "leg_r", relative to the
// pose each part had when a clip first moved it; a body without such parts is left alone. The camel
// names its front legs "arm_l" and "arm_r", so a walk swings its legs in diagonal pairs.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>

#include "content/assets/Assets.h"
#include "engine/assets.h"
#include "engine/object.h"

namespace furrow::content::assets {

namespace {

enum Part { kTorso, kHead, kArmL, kArmR, kLegL, kLegR, kParts };
const std::array<const char*, kParts> kPartNames = {"torso", "head", "arm_l", "arm_r", "leg_l", "leg_r"};

struct Move {
  Vec3 turn{0};    // Euler degrees about the part's own axes, after its rest rotation
  Vec3 shift{0};   // metres, added to its rest position
  float sink = 0;  // a share of its rest height taken off (lying down works for any body size)
};
using Pose = std::array<Move, kParts>;

// The pose a part had before any clip moved it. Kept per object; an entry whose object has died is
// replaced when another object takes its address.
struct Rest {
  std::weak_ptr<char> alive;
  Vec3 position;
  Quat rotation;
};

const Rest& restOf(GameObject& part) {
  static std::unordered_map<const GameObject*, Rest> rests;
  auto it = rests.find(&part);
  if (it != rests.end() && !it->second.alive.expired()) return it->second;
  if (rests.size() > 4096) std::erase_if(rests, [](const auto& e) { return e.second.alive.expired(); });
  Rest r{part.aliveToken(), part.transform().localPosition(), part.transform().localRotation()};
  return rests.insert_or_assign(&part, r).first->second;
}

GameObject* findPart(const GameObject& root, const char* name) {
  for (const auto& child : root.children()) {
    if (child->name() == name) return child.get();
    if (GameObject* deeper = findPart(*child, name)) return deeper;
  }
  return nullptr;
}

void apply(GameObject& root, const Pose& pose, float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  for (int i = 0; i < kParts; ++i) {
    GameObject* part = findPart(root, kPartNames[i]);
    if (!part) continue;
    const Rest& rest = restOf(*part);
    const Move& m = pose[i];
    Quat rotation = rest.rotation * fromEuler(m.turn);
    Vec3 position = rest.position + m.shift - Vec3(0, rest.position.y * m.sink, 0);
    Transform& t = part->transform();
    t.setLocalRotation(glm::slerp(t.localRotation(), rotation, weight));
    t.setLocalPosition(glm::mix(t.localPosition(), position, weight));
  }
}

// A value through keys (share of the clip, value), eased between neighbours.
float keys(float p, std::initializer_list<std::pair<float, float>> k) {
  auto prev = *k.begin();
  for (const auto& next : k) {
    if (p <= next.first) {
      float span = next.first - prev.first;
      float u = span > 0 ? (p - prev.first) / span : 1.0f;
      u = u * u * (3 - 2 * u);
      return prev.second + (next.second - prev.second) * u;
    }
    prev = next;
  }
  return prev.second;
}

float wave(float p, float cycles = 1) { return std::sin(2 * kPi * p * cycles); }

Pose walk(float p) {
  Pose s;
  float w = wave(p);
  s[kLegL].turn.x = 30 * w;
  s[kLegR].turn.x = -30 * w;
  s[kArmL].turn.x = -25 * w;
  s[kArmR].turn.x = 25 * w;
  s[kTorso].shift.y = 0.025f * std::cos(4 * kPi * p);
  s[kTorso].turn.y = 5 * w;
  s[kHead].turn.x = 3 * wave(p, 2);
  return s;
}

Pose idle(float p) {
  Pose s;
  float w = wave(p);
  s[kTorso].shift.y = 0.006f * w;
  s[kArmL].turn.z = -4 - 1.5f * w;
  s[kArmR].turn.z = 4 + 1.5f * w;
  s[kHead].turn.y = 4 * wave(p);
  return s;
}

Pose lookAround(float p) {
  Pose s = idle(p);
  s[kHead].turn.y = 35 * wave(p);
  s[kTorso].turn.y = 8 * wave(p);
  return s;
}

Pose lieDown(float p) {
  Pose s;
  float k = keys(p, {{0, 0}, {1, 1}});
  s[kTorso].sink = 0.75f * k;
  s[kLegL].turn.x = s[kLegR].turn.x = -90 * k;  // legs forward (a camel's hind legs fold under it)
  s[kArmL].turn.x = s[kArmR].turn.x = 80 * k;   // arms back (its front legs fold under it)
  s[kHead].turn.x = 15 * k;
  return s;
}

Pose swingAttack(float p) {
  Pose s;
  s[kArmR].turn.x = keys(p, {{0, 0}, {0.35f, -150}, {0.55f, -20}, {1, 0}});
  s[kTorso].turn.y = keys(p, {{0, 0}, {0.35f, 15}, {0.55f, -20}, {1, 0}});
  s[kArmL].turn.x = keys(p, {{0, 0}, {0.35f, -20}, {0.55f, 10}, {1, 0}});
  return s;
}

Pose jumpUp(float p) {
  Pose s;
  s[kTorso].shift.y = keys(p, {{0, 0}, {0.2f, -0.08f}, {0.45f, 0.05f}, {1, 0}});
  float arms = keys(p, {{0, 0}, {0.2f, 40}, {0.45f, -160}, {1, 0}});
  s[kArmL].turn.x = s[kArmR].turn.x = arms;
  s[kLegL].turn.x = keys(p, {{0, 0}, {0.2f, -10}, {0.45f, -20}, {1, 0}});
  s[kLegR].turn.x = keys(p, {{0, 0}, {0.2f, -10}, {0.45f, 15}, {1, 0}});
  return s;
}

Pose punch(float p) {
  Pose s;
  s[kArmR].turn.x = keys(p, {{0, 0}, {0.3f, -90}, {0.45f, -85}, {1, 0}});
  s[kArmR].turn.z = keys(p, {{0, 0}, {0.3f, -10}, {1, 0}});
  s[kTorso].turn.y = keys(p, {{0, 0}, {0.3f, -20}, {1, 0}});
  s[kArmL].turn.x = keys(p, {{0, -50}, {0.3f, -60}, {1, -50}});
  return s;
}

struct ClipSpec {
  const char* name;
  float length;
  bool loops;  // repeats with time; otherwise plays once and holds its last pose
  Pose (*at)(float share);
};

const ClipSpec kClips[] = {
    {"Walk", 1.0f, true, walk},
    {"Idle", 2.0f, true, idle},
    {"idle2", 2.0f, true, lookAround},
    {"Rest Lying", 1.0f, false, lieDown},
    {"1h_attack2", 0.8f, true, swingAttack},
    {"jump", 1.0f, false, jumpUp},
    {"H2H_punch", 0.6f, true, punch},
};

}  // namespace

void makeAnimations(Assets& out) {
  for (const ClipSpec& c : kClips) {
    AnimationClip clip;
    clip.length = c.length;
    clip.pose = [shape = c](GameObject& root, float t, float weight) {
      float share = shape.loops ? std::fmod(std::max(t, 0.0f), shape.length) / shape.length
                                : std::clamp(t / shape.length, 0.0f, 1.0f);
      apply(root, shape.at(share), weight);
    };
    out.addAnimation(c.name, std::move(clip));
  }
  // A gentle beat of the whole object's size, for a button that asks to be pressed (the newest
  // unlocked level). It scales the animated object itself about its natural size of 1.
  AnimationClip pulse;
  pulse.length = 1.2f;
  pulse.pose = [length = pulse.length](GameObject& root, float t, float weight) {
    const float share = std::fmod(std::max(t, 0.0f), length) / length;
    const float beat = 0.5f - 0.5f * std::cos(2 * kPi * share);
    root.transform().setLocalScale(Vec3(1 + 0.12f * beat * std::clamp(weight, 0.0f, 1.0f)));
  };
  out.addAnimation("Pulse", std::move(pulse));
}

}  // namespace furrow::content::assets
