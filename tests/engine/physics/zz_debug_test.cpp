/*
 * Drives a tractor in a weaving line among 300 posts for 160 simulated seconds and prints its
 * position, speed and collision count to stderr for someone to read.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cmath>
#include "PhysicsWorld.h"
namespace furrow::test {
TEST(Debug, Drive) {
  std::vector<std::string> out;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 15; ++j) {
      // Posts stand 14 m apart, from x = -133 to 133 and z = -91 to 105.
      float x = -133 + 14.0f * i, z = -98 + 14.0f * j + 7;
      out.push_back(R"({"name": "Post", "position": [)" + std::to_string(x) + ", 1, " + std::to_string(z) +
                    R"(], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]})");
    }
  std::string s;
  // Joined with commas, all posts pass as one scene entry.
  for (size_t k = 0; k < out.size(); ++k) s += (k ? "," : "") + out[k];
  PhysicsWorld w;
  w.load(scene({ground(400), vehicle("Tractor", 30, 0, -5), s}));
  EventLog& log = w.watch("Tractor");
  for (int f = 0; f < 160 * 60; ++f) {
    float t = f / 60.0f;
    w.drive(1, 0, 0.6f * std::sin(t * 0.4f));
    w.engine.frame(1.0f / 60);
    if (f % 300 == 0) { Vec3 p = w.position("Tractor"); fprintf(stderr, "t=%.0f p=%.1f %.2f %.1f v=%.1f hits=%d\n", t, p.x, p.y, p.z, w.component<VehicleController>("Tractor").currentSpeed(), log.count("collision enter")); }
  }
}
}
