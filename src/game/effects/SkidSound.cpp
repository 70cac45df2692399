/*
 * Lays skid marks as a strip of quads while the sideways slip is at least `skidAt`. With
 * `skidding` other than 1, a step only records the edge under the wheel. At 1 it makes a new
 * object whose quad joins the recorded edge to a next one, which is then recorded in turn.
 * `recordedBack_` remembers how far along the wheel's z axis the edge was taken, so that later
 * steps can compare like with like.
 */
#include "game/effects/SkidSound.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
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
  std::array<Vec3, 2> next = edgeAt(contact, -1);
  if (edgeRecorded_) {
    // The recorded edge against the same place on the wheel now: how far the wheel went since.
    std::array<Vec3, 2> now = edgeAt(contact, recordedBack_);
    // This is the shift of the edge's midpoint: ends that move 0.2 and 0.4 the same way give 0.3.
    Vec3 travel = (now[0] + now[1] - lastPosiotn[0] - lastPosiotn[1]) * 0.5f;
    // Past this length the old edge is given up, or one quad would stretch across ground where no
    // mark was laid; the strip restarts at the contact.
    if (glm::length(travel) > kBridge) edgeRecorded_ = false;
  }
  if (!edgeRecorded_) lastPosiotn = edgeAt(contact, 0);

  GameObject& object = scene().createObject(kMarkName);
  auto& quad = object.addComponent<MarkQuad>();
  quad.corners = {lastPosiotn[1], lastPosiotn[0], next[0], next[1]};
  quad.setMaterial(skidMaterial);
  mark = &object;

  lastPosiotn = next;  // the next mark starts where this one ends
  edgeRecorded_ = true;
  recordedBack_ = -1;
}

}  // namespace furrow::game
