// One wheel's contact with the ground in a physics step, as the wheel solver works it out.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace furrow {

class Collider;
class WheelCollider;

struct WheelContact {
  WheelCollider* wheel;
  bool hit = false;
  btVector3 top, up, point, normal, forward, side, app;  // app: where the tyre forces act
  float travel = 0;                                      // from the top of the suspension to the wheel centre
  float compression = 0;
  const btCollisionObject* ground = nullptr;
  Collider* collider = nullptr;
  float load = 0;                       // N
  float gripForward = 0, gripSide = 0;  // impulse limits this step
  float brakeLimit = 0;
  float massForward = 0, massSide = 0;  // effective masses at the contact
  float accForward = 0, accSide = 0;    // accumulated impulses
  float sideSlip = 0, forwardSlip = 0;
  bool locked = false;
};

}  // namespace furrow
