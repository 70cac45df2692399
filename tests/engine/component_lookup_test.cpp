// Finding components by type from the scene's per-type lists must give what a walk over every
// component of the scene gives: the same components in the same order, whatever was added, removed,
// switched off or asked for first.
#include <gtest/gtest.h>

#include <random>

#include "engine/engine.h"
#include "engine/registry.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class Crop : public Component {
 public:
  static void describe(Type<Crop>&) {}
};
class Wheat : public Crop {
 public:
  static void describe(Type<Wheat>&) {}
};
class Barley : public Crop {};  // made in code only, never registered
class Stone : public Component {
 public:
  static void describe(Type<Stone>& t) { t.passive(); }
};

struct Registered {
  Registered() {
    registry().add<Crop>("LookupCrop");
    registry().add<Wheat>("LookupWheat");
    registry().add<Stone>("LookupStone");
  }
};

// What the lookups answered before they had lists: a walk with dynamic_cast.
template <class T>
std::vector<T*> walked(const Scene& scene) {
  std::vector<T*> out;
  for (Component* c : scene.components())
    if (auto* t = c ? dynamic_cast<T*>(c) : nullptr) out.push_back(t);
  return out;
}
template <class T>
T* firstActive(const Scene& scene) {
  for (T* t : walked<T>(scene))
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

class ComponentLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    world.load(R"({"objects": [
      {"name": "Field", "components": [{"type": "LookupCrop"}, {"type": "LookupStone"}],
       "children": [{"name": "Row", "active": false, "components": [{"type": "LookupWheat"}]}]}
    ]})");
  }
  template <class T>
  void expectSameAsWalk(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(world.scene().findComponents<T>(), walked<T>(world.scene()));
    EXPECT_EQ(world.scene().findComponent<T>(), firstActive<T>(world.scene()));
    std::vector<T*> visited;
    world.scene().eachComponent<T>([&](T& t) { visited.push_back(&t); });
    EXPECT_EQ(visited, walked<T>(world.scene()));
  }
  void expectAllSameAsWalk(const char* when) {
    expectSameAsWalk<Crop>(when);
    expectSameAsWalk<Wheat>(when);
    expectSameAsWalk<Barley>(when);
    expectSameAsWalk<Stone>(when);
    size_t live = walked<Component>(world.scene()).size();
    EXPECT_EQ(world.scene().componentCount(), live) << when;
  }
  test::SceneFixture world;
};

TEST_F(ComponentLookup, DerivedTypesMergeInAddOrderAndAListThatEmptiedAndRefilledIsFound) {
  Scene& s = world.scene();
  // Barley is first asked for before the scene has any: the answer must follow when some come.
  EXPECT_TRUE(s.findComponents<Barley>().empty());
  GameObject& a = s.createObject("A");
  Barley& b1 = a.addComponent<Barley>();
  auto* w1 = static_cast<Wheat*>(a.addComponent("LookupWheat"));
  Barley& b2 = s.createObject("B").addComponent<Barley>();
  std::vector<Crop*> crops = s.findComponents<Crop>();
  ASSERT_EQ(crops.size(), 5u);  // the file's crop and wheat, then the three added, in add order
  EXPECT_EQ(crops[2], &b1);
  EXPECT_EQ(crops[3], w1);
  EXPECT_EQ(crops[4], &b2);
  expectAllSameAsWalk("after adding");

  // Every Barley goes, then Stone is asked for for the first time while Barley has none, then a
  // Barley comes back: it must still be found as a Crop.
  s.destroy(a);
  s.destroy(b2.gameObject());
  world.frames(1);
  EXPECT_TRUE(s.findComponents<Barley>().empty());
  s.createObject("Rock").addComponent<Stone>();
  Barley& b3 = s.createObject("C").addComponent<Barley>();
  EXPECT_EQ(s.findComponents<Crop>().back(), &b3);
  expectAllSameAsWalk("after a type emptied and came back");
}

TEST_F(ComponentLookup, RandomAddsRemovalsAndSwitchesMatchAWalkOverTheScene) {
  Scene& s = world.scene();
  std::mt19937 random(19);
  std::vector<GameObject*> objects;
  for (int frame = 0; frame < 300; ++frame) {
    for (int op = 0; op < 6; ++op) {
      int what = static_cast<int>(random() % 10);
      if (what < 5 || objects.empty()) {
        GameObject& o =
            s.createObject("O", objects.empty() || random() % 3 ? nullptr : objects[random() % objects.size()]);
        switch (random() % 4) {
          case 0: o.addComponent("LookupCrop"); break;
          case 1: o.addComponent("LookupWheat"); break;
          case 2: o.addComponent<Barley>(); break;
          default: o.addComponent<Stone>(); break;
        }
        objects.push_back(&o);
      } else {
        size_t i = random() % objects.size();
        GameObject* o = objects[i];
        if (what < 7) {
          // Destroying takes its children too; forget them all.
          s.destroy(*o);
          std::erase_if(objects, [&](GameObject* x) {
            for (GameObject* p = x; p; p = p->parent())
              if (p == o) return true;
            return false;
          });
        } else if (what < 9) {
          o->setActive(!o->activeSelf());
        } else if (!o->components().empty()) {
          Component& c = *o->components().front();
          c.setEnabled(!c.enabled());
        }
      }
    }
    if (frame % 50 == 0) expectAllSameAsWalk("inside a frame, destroyed objects not yet gone");
    world.frames(1);
    expectAllSameAsWalk("after the frame's end");
    if (HasFailure()) return;
  }
}

// An object's own lookups (getComponent, getComponents) keep what a component's class answers
// after the first cast: they must give what dynamic_cast gives, the first time and every time after,
// for classes that are the type asked for, derive from it, only share a base with it, or reach it
// through a second base.
class Tagged {
 public:
  virtual ~Tagged() = default;
};
class TaggedWheat : public Tagged, public Wheat {};
class Weed : public Component, public Tagged {};

template <class T>
std::vector<T*> castAll(const GameObject& o) {
  std::vector<T*> out;
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

TEST_F(ComponentLookup, AnObjectsLookupsGiveWhatACastGivesEveryTime) {
  Scene& s = world.scene();
  std::vector<GameObject*> objects;
  objects.reserve(6);
  for (int i = 0; i < 6; ++i) objects.push_back(&s.createObject("Mixed"));
  // Each object holds a different run of classes, so each lookup meets classes in another order.
  std::mt19937 random(7);
  for (GameObject* o : objects)
    for (int k = 0; k < 5; ++k) switch (random() % 6) {
        case 0: o->addComponent("LookupCrop"); break;
        case 1: o->addComponent("LookupWheat"); break;
        case 2: o->addComponent<Barley>(); break;
        case 3: o->addComponent<Stone>(); break;
        case 4: o->addComponent<TaggedWheat>(); break;
        default: o->addComponent<Weed>(); break;
      }
  for (int round = 0; round < 3; ++round)
    for (GameObject* o : objects) {
      SCOPED_TRACE("round " + std::to_string(round));
      auto same = [&]<class T>(T*) {
        std::vector<T*> all = castAll<T>(*o);
        EXPECT_EQ(o->getComponent<T>(), all.empty() ? nullptr : all.front());
        EXPECT_EQ(o->getComponents<T>(), all);
      };
      same(static_cast<Component*>(nullptr));
      same(static_cast<Crop*>(nullptr));
      same(static_cast<Wheat*>(nullptr));
      same(static_cast<Barley*>(nullptr));
      same(static_cast<Stone*>(nullptr));
      same(static_cast<TaggedWheat*>(nullptr));
      same(static_cast<Weed*>(nullptr));
      same(static_cast<Tagged*>(nullptr));
    }
}

}  // namespace
}  // namespace furrow
