// A headless engine with the Bullet physics system, for the physics tests and benchmark: scenes from
// JSON text, stepping by whole physics steps, an event recorder and a four-wheeled vehicle rig.
#pragma once

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/types.h"

namespace furrow::test {

// Records the physics events that reach its object, each with the physics step it came in.
class EventLog : public Component {
 public:
  struct Entry {
    std::string what;   // "trigger enter", "trigger stay", ..., "collision exit"
    std::string other;  // the other collider's object
    long step;
  };
  std::vector<Entry> entries;

  void onTriggerEnter(Collider& o) override { note("trigger enter", o); }
  void onTriggerStay(Collider& o) override { note("trigger stay", o); }
  void onTriggerExit(Collider& o) override { note("trigger exit", o); }
  void onCollisionEnter(const Collision& c) override { note("collision enter", *c.collider); }
  void onCollisionStay(const Collision& c) override { note("collision stay", *c.collider); }
  void onCollisionExit(const Collision& c) override { note("collision exit", *c.collider); }

  int count(std::string_view what, std::string_view other = "") const {
    int n = 0;
    for (auto& e : entries)
      if (e.what == what && (other.empty() || e.other == other)) ++n;
    return n;
  }
  int count(std::string_view what, long step) const {
    int n = 0;
    for (auto& e : entries)
      if (e.what == what && e.step == step) ++n;
    return n;
  }
  std::vector<long> steps(std::string_view what) const {
    std::vector<long> out;
    for (auto& e : entries)
      if (e.what == what) out.push_back(e.step);
    return out;
  }

 private:
  void note(const char* what, Collider& other) {
    entries.push_back({what, other.gameObject().name(), engine().time().frameCount});
  }
};

class PhysicsWorld {
 public:
  PhysicsWorld() : engine(EngineConfig{}) {
    registerEngineTypes();
    engine.log().setEcho(false);
    engine.setPhysics(makePhysics(engine));
  }

  // Loads a scene from scene-file text. A scene that does not load, or a lookup that finds nothing,
  // fails the test with the reason (a thrown std::runtime_error that GoogleTest reports).
  void load(std::string_view json) {
    std::string error;
    if (!engine.loadSceneFromText(json, "Physics", error)) throw std::runtime_error("scene did not load: " + error);
  }
  GameObject& object(std::string_view path) {
    GameObject* o = engine.scene().findAny(path);
    if (!o) throw std::runtime_error("no object '" + std::string(path) + "' in the scene");
    return *o;
  }
  template <class T>
  T& component(std::string_view path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on '" + std::string(path) + "'");
    return *c;
  }
  EventLog& watch(std::string_view path) { return object(path).addComponent<EventLog>(); }
  // Frames of exactly one physics step each; the frame count numbers the steps.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
  }
  long step() const { return engine.time().frameCount; }
  void drive(float throttle, float brake = 0, float steer = 0) {
    engine.input().setVehicle(InputSource::Script, VehicleInput{throttle, brake, steer});
  }
  Vec3 position(std::string_view path) { return object(path).transform().position(); }
  // Log lines that contain `part`.
  int logged(std::string_view part) {
    int n = 0;
    for (auto& [level, line] : engine.log().recent())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  Engine engine;
};

// A static ground slab whose top is at y = 0, `half` metres out each way.
inline std::string ground(float half = 200) {
  std::string size = std::to_string(2 * half);
  return R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [)" +
         size + ", 1, " + size + R"(]}]})";
}

// A 1500 kg four-wheeled vehicle standing on y = 0 (it settles on its springs in the first second),
// every wheel driven, the front pair steering.
inline std::string vehicle(std::string_view name = "Tractor", float topSpeed = 30, float x = 0, float z = 0) {
  auto wheel = [](const char* n, float wx, float wz) {
    return std::string(R"({"name": ")") + n + R"(", "position": [)" + std::to_string(wx) + ", 0, " +
           std::to_string(wz) +
           R"(], "components": [{"type": "WheelCollider", "radius": 0.45, "suspensionDistance": 0.3,
             "spring": 35000, "damper": 4500}]})";
  };
  return R"({"name": ")" + std::string(name) + R"(", "tag": "Player", "position": [)" + std::to_string(x) + ", 0.65, " +
         std::to_string(z) + R"(],
    "components": [
      {"type": "RigidBody", "mass": 1500, "centerOfMass": [0, -0.3, 0], "angularDrag": 0.5},
      {"type": "BoxCollider", "size": [1.8, 0.8, 3.2], "center": [0, 0.3, 0]},
      {"type": "VehicleController", "topSpeed": )" +
         std::to_string(topSpeed) + R"(, "maxMotorTorque": 450, "maxBrakeTorque": 1200}
    ],
    "children": [)" +
         wheel("WheelFL", -0.85f, 1.2f) + "," + wheel("WheelFR", 0.85f, 1.2f) + "," + wheel("WheelRL", -0.85f, -1.2f) +
         "," + wheel("WheelRR", 0.85f, -1.2f) + "]}";
}

inline std::string scene(const std::vector<std::string>& objects) {
  std::string s = R"({"objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) s += (i ? "," : "") + objects[i];
  return s + "]}";
}

}  // namespace furrow::test
