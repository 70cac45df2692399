#include <algorithm>
#include <vector>

#include "engine/host.h"
#include "engine/physics/bullet_physics.h"

// Contact events: the pairs touching after a step, compared with those of the step before, become
// enter, stay and exit events delivered to both sides' components.
namespace furrow {

using namespace physics_glue;

namespace {

Vec3 velocityAt(const btCollisionObject* o, const btVector3& point) {
  if (auto* rb = btRigidBody::upcast(o))
    return fromBt(rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()));
  return {0, 0, 0};
}

}  // namespace

bool BulletPhysics::alive(const Collider* c, uint64_t serial) const {
  auto it = colliderIndex_.find(c);
  return it != colliderIndex_.end() && it->second->serial == serial;
}

void BulletPhysics::forgetPairs(uint64_t serial) {
  std::erase_if(pairs_, [&](const auto& p) { return p.first.first == serial || p.first.second == serial; });
}

void BulletPhysics::collectTouches(std::map<PairKey, Touch>& touches) {
  auto record = [&](Collider* ca, Collider* cb, bool trigger, const btVector3& pa, const btVector3& pb,
                    const btVector3& normalOnB, float distance, Vec3 va, Vec3 vb) {
    ColliderState* sa = colliderIndex_.at(ca);
    ColliderState* sb = colliderIndex_.at(cb);
    Touch t;
    t.trigger = trigger;
    t.depth = -distance;
    t.point = fromBt((pa + pb) * 0.5f);
    if (sa->serial < sb->serial) {
      t.a = ca, t.b = cb, t.normalOnB = fromBt(normalOnB), t.velocityA = va, t.velocityB = vb;
    } else {
      t.a = cb, t.b = ca, t.normalOnB = -fromBt(normalOnB), t.velocityA = vb, t.velocityB = va;
    }
    PairKey key{std::min(sa->serial, sb->serial), std::max(sa->serial, sb->serial)};
    auto it = touches.find(key);
    if (it == touches.end())
      touches.emplace(key, t);
    else if (t.depth > it->second.depth)
      it->second = t;
  };
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    Roles ra = rolesOf(m->getBody0()), rb = rolesOf(m->getBody1());
    bool trigger = ra.trigger() || rb.trigger();
    float limit = trigger ? 0.0f : kTouchDistance;  // a trigger needs a true overlap
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (!(pt.getDistance() < limit)) continue;
      Collider* ca = ra.colliderAt(pt.m_index0);
      Collider* cb = rb.colliderAt(pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      record(ca, cb, trigger, pt.getPositionWorldOnA(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB, pt.getDistance(),
             velocityAt(m->getBody0(), pt.getPositionWorldOnA()), velocityAt(m->getBody1(), pt.getPositionWorldOnB()));
    }
  }
  // Bullet drops a compound's contact as soon as the child's tight bounds part, even when the shapes
  // are still a hair apart (a vehicle pressed against a wall). A pair that touched in the last
  // step and has no contact now is asked again, with the touch distance.
  for (auto& [key, last] : pairs_) {
    if (last.trigger || touches.count(key) || !alive(last.a, key.first) || !alive(last.b, key.second)) continue;
    const btCollisionObject* oa = objectOf(*colliderIndex_.at(last.a));
    const btCollisionObject* ob = objectOf(*colliderIndex_.at(last.b));
    if (!oa || !ob) continue;
    struct Near : btCollisionWorld::ContactResultCallback {
      Near(Collider* a, Collider* b, const btCollisionObject* oa) : a_(a), b_(b), oa_(oa) {
        m_closestDistanceThreshold = kTouchDistance;
      }
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                               const btCollisionObjectWrapper* w1, int, int i1) override {
        Collider* c0 = rolesOf(w0->getCollisionObject()).colliderAt(i0);
        Collider* c1 = rolesOf(w1->getCollisionObject()).colliderAt(i1);
        bool straight = w0->getCollisionObject() == oa_;
        if (cp.getDistance() < kTouchDistance && (straight ? c0 == a_ && c1 == b_ : c0 == b_ && c1 == a_) &&
            (!found || cp.getDistance() < point.getDistance())) {
          found = true;
          point = cp;
          swapped = !straight;
        }
        return 0;
      }
      Collider *a_, *b_;
      const btCollisionObject* oa_;
      bool found = false, swapped = false;
      btManifoldPoint point;
    } near(last.a, last.b, oa);
    world_->contactPairTest(const_cast<btCollisionObject*>(oa), const_cast<btCollisionObject*>(ob), near);
    if (!near.found) continue;
    const btManifoldPoint& pt = near.point;
    btVector3 onA = near.swapped ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
    btVector3 onB = near.swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
    btVector3 normal = near.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
    record(last.a, last.b, false, onA, onB, normal, pt.getDistance(), velocityAt(oa, onA), velocityAt(ob, onB));
  }
  // A character that walked into a body since the last step touches it, even if the body has been
  // pushed out of contact range since.
  for (const MoveTouch& mt : moveTouches_) {
    if (!alive(mt.character, mt.characterSerial) || !alive(mt.other, mt.otherSerial)) continue;
    record(mt.character, mt.other, false, mt.point, mt.point, mt.normal, 0, Vec3(0), Vec3(0));
  }
  moveTouches_.clear();
}

// ---- Events -------------------------------------------------------------------------------------

void BulletPhysics::dispatch(const Event& e) {
  // A handler may take a collider out of the world: the events of its pairs that have not begun
  // are dropped. One that has begun reaches both sides (a deactivated side's components are
  // skipped anyway).
  if (!alive(e.touch.a, e.key.first) || !alive(e.touch.b, e.key.second)) return;
  // Records may go during the first delivery; components and objects live to the end of the frame.
  BodyState* ownerA = colliderIndex_.at(e.touch.a)->owner;
  BodyState* ownerB = colliderIndex_.at(e.touch.b)->owner;
  RigidBody* bodyA = ownerA ? ownerA->rigid : nullptr;
  RigidBody* bodyB = ownerB ? ownerB->rigid : nullptr;
  deliver(*e.touch.a, bodyA, *e.touch.b, bodyB, e, true);
  deliver(*e.touch.b, bodyB, *e.touch.a, bodyA, e, false);
}

void BulletPhysics::deliver(Collider& self, RigidBody* selfBody, Collider& other, RigidBody* otherBody, const Event& e,
                            bool sideA) {
  const Touch& t = e.touch;
  Collision col;
  if (!t.trigger) {
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.rigidbody = otherBody;
    col.point = t.point;
    col.normal = sideA ? t.normalOnB : -t.normalOnB;
    col.relativeVelocity = sideA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
  }
  GameObject* own = &self.gameObject();
  GameObject* bodyObject = selfBody ? &selfBody->gameObject() : nullptr;
  if (bodyObject == own) bodyObject = nullptr;
  for (GameObject* target : {own, bodyObject}) {
    if (!target) continue;
    // A handler may add components: call the ones present when the event began.
    std::vector<Component*> list;
    list.reserve(target->components().size());
    for (auto& c : target->components()) list.push_back(c.get());
    for (Component* c : list) {
      if (!c->isActiveAndEnabled()) continue;
      if (t.trigger) {
        if (e.phase == Event::Enter) c->onTriggerEnter(other);
        if (e.phase == Event::Stay) c->onTriggerStay(other);
        if (e.phase == Event::Exit) c->onTriggerExit(other);
      } else {
        if (e.phase == Event::Enter) c->onCollisionEnter(col);
        if (e.phase == Event::Stay) c->onCollisionStay(col);
        if (e.phase == Event::Exit) c->onCollisionExit(col);
      }
    }
  }
}

}  // namespace furrow
