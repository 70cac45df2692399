#include "game/effects/SkidSound.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/host.h"
#include "engine/marks.h"
#include "engine/scene.h"

namespace furrow::game {

void SkidSound::describe(Type<SkidSound>& t) {
  t.field("currentFirctionValue", &SkidSound::currentFirctionValue)
      .field("soundEmition", &SkidSound::soundEmition)
      .field("markWidth", &SkidSound::markWidth)
      .field("skidding", &SkidSound::skidding)
      .custom(FieldInfo{"lastPosiotn", "list",
                        [](Component& c, const Json& j, FieldContext&, std::string& e) {
                          auto& s = static_cast<SkidSound&>(c);
                          if (!j.is_array() || j.size() != 2) return e = "expected a list of 2 points", false;
                          for (size_t i = 0; i < 2; ++i)
                            if (!detail::readFloats(j[i], &s.lastPosiotn[i].x, 3, e)) return false;
                          // A loaded edge counts as recorded, so the first mark can continue from
                          // it.
                          s.edgeRecorded_ = true;
                          return true;
                        },
                        [](const Component& c, Json& out) {
                          Json a = Json::array();
                          for (const Vec3& v : static_cast<const SkidSound&>(c).lastPosiotn)
                            a.push_back({v.x, v.y, v.z});
                          out = a;
                        }})
      .asset("skidMaterial", &SkidSound::skidMaterial, AssetKind::Material)
      .field("soundWait", &SkidSound::soundWait)
      .field("enableSkid", &SkidSound::enableSkid)
      .field("mark", &SkidSound::mark);
}

void SkidSound::awake() { skidding = 0; }

void SkidSound::update() {
  currentFirctionValue = std::fabs(groundHit().sidewaysSlip);
  if (skidAt <= currentFirctionValue) markingStep();
}

// The points lie `markWidth` to either side of the contact, so the strip is twice that wide.
std::array<Vec3, 2> SkidSound::edgeAt(Vec3 contact, float back) const {
  Quat r = transform().rotation();
  return {contact + r * Vec3(-markWidth, 0.01f, back), contact + r * Vec3(markWidth, 0.01f, back)};
}

void SkidSound::markingStep() {
  Vec3 contact = groundHit().point;
  if (skidding != 1) {
    lastPosiotn = edgeAt(contact, 0);
    edgeRecorded_ = true;
    recordedBack_ = 0;
    return;
  }
  // Marks are due by game time: a mark every 1/kMarksPerSecond seconds (a little slack keeps the
  // float sum of a display's frames from falling just short of a mark's time).
  constexpr float kMarkTime = 1 / kMarksPerSecond;
  markClock_ += engine().time().deltaTime;
  auto due = static_cast<int>((markClock_ + kMarkTime * 1e-3f) / kMarkTime);
  if (due <= 0) return;  // the recorded edge stays; the next mark due bridges this frame
  if (due > kMostMarksPerFrame) {
    due = kMostMarksPerFrame;
    markClock_ = 0;
  } else {
    markClock_ = std::max(0.0f, markClock_ - static_cast<float>(due) * kMarkTime);
  }

  std::array<Vec3, 2> next = edgeAt(contact, -1);
  if (edgeRecorded_) {
    // The recorded edge against the same place on the wheel now: how far the wheel went since.
    std::array<Vec3, 2> now = edgeAt(contact, recordedBack_);
    Vec3 travel = (now[0] + now[1] - lastPosiotn[0] - lastPosiotn[1]) * 0.5f;
    if (glm::length(travel) > kBridge) edgeRecorded_ = false;
  }
  if (!edgeRecorded_) lastPosiotn = edgeAt(contact, 0);
  layMarks(due, next);
  lastPosiotn = next;  // the next mark starts where this one ends
  edgeRecorded_ = true;
  recordedBack_ = -1;
}

// `count` marks from the recorded edge to `next`, cut evenly; each starts exactly where the one
// before it ends.
void SkidSound::layMarks(int count, const std::array<Vec3, 2>& next) {
  auto edge = [&](int i) -> std::array<Vec3, 2> {
    if (i == 0) return lastPosiotn;
    if (i == count) return next;
    float t = static_cast<float>(i) / static_cast<float>(count);
    return {glm::mix(lastPosiotn[0], next[0], t), glm::mix(lastPosiotn[1], next[1], t)};
  };
  std::array<Vec3, 2> from = edge(0);
  for (int i = 1; i <= count; ++i) {
    std::array<Vec3, 2> to = edge(i);
    GameObject& object = scene().createObject(kMarkName);
    auto& quad = object.addComponent<MarkQuad>();
    quad.corners = {from[1], from[0], to[0], to[1]};
    quad.setMaterial(skidMaterial);
    mark = &object;
    from = to;
  }
}

}  // namespace furrow::game
