// World conventions: metres, seconds, degrees in the API. Axes: x right, y up, z forward
// (left-handed). Euler angles apply z, then x, then y (roll, pitch, yaw) and read back in 0..360.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace furrow {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // stored as (x, y, z, w)
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }  // glm's constructor takes w first

// Rotation of `deg` degrees about a unit axis.
Quat angleAxis(float deg, Vec3 axis);
// The rotation that turns z, then x, then y by the given degrees.
Quat fromEuler(Vec3 eulerDeg);
// Reads a rotation back as Euler angles in the same order, each in 0..360.
Vec3 toEuler(Quat q);
// Wraps an angle into 0..360.
float wrap360(float deg);
// Wraps the difference b - a into -180..180.
float deltaAngle(float a, float b);
// Interpolation factor clamped to 0..1.
float lerp(float a, float b, float t);
float lerpAngle(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
float clamp01(float v);
// Moves `current` towards `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
// A rotation whose forward (z) looks along `forward`, with `up` kept as near as it can.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

}  // namespace furrow
