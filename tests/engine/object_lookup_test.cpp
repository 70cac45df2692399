// Finding objects by name and by tag from the scene's index must give what a walk of the tree gives
// (depth first, children in order, inactive subtrees skipped unless asked for): the same object, or
// the same objects in the same order, whatever was made, renamed, retagged, moved, switched off or
// destroyed, and also from inside the hooks that run while a subtree is torn down.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

// What the lookups answered before the index: a walk of the tree.
void walkTree(const std::vector<std::unique_ptr<GameObject>>& list, bool activeOnly, std::vector<GameObject*>& out) {
  for (auto& o : list) {
    if (activeOnly && !o->activeInHierarchy()) continue;
    out.push_back(o.get());
    walkTree(o->children(), activeOnly, out);
  }
}
std::vector<GameObject*> walked(const Scene& scene, bool activeOnly) {
  std::vector<GameObject*> out;
  walkTree(scene.roots(), activeOnly, out);
  return out;
}
GameObject* walkFirst(const Scene& scene, bool activeOnly, bool byTag, std::string_view key) {
  for (GameObject* o : walked(scene, activeOnly))
    if ((byTag ? o->tag() : o->name()) == key) return o;
  return nullptr;
}
std::vector<GameObject*> walkAllTagged(const Scene& scene, std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* o : walked(scene, true))
    if (o->tag() == tag) out.push_back(o);
  return out;
}

const char* const kNames[] = {"Tractor", "Wheel", "Arrow", "Main Camera"};
const char* const kTags[] = {"Untagged", "Player", "Destination", "Pivot"};

// Counts the lookups that disagreed with the walk; asked from tests and from hooks alike.
int disagreements(const Scene& scene) {
  int wrong = 0;
  for (const char* name : kNames) {
    wrong += scene.find(name) != walkFirst(scene, true, false, name);
    wrong += scene.findAny(name) != walkFirst(scene, false, false, name);
  }
  for (const char* tag : kTags) {
    wrong += scene.findWithTag(tag) != walkFirst(scene, true, true, tag);
    wrong += scene.findAllWithTag(tag) != walkAllTagged(scene, tag);
  }
  return wrong;
}

// Asks every lookup while its object is switched off or torn down, when its parents may already
// be marked inactive and its children not yet.
int gHookDisagreements = 0;
int gHookChecks = 0;
class LookupInHooks : public Component {
 public:
  static void describe(Type<LookupInHooks>&) {}
  void onDisable() override { check(); }
  void onDestroy() override { check(); }

 private:
  void check() {
    gHookDisagreements += disagreements(scene());
    ++gHookChecks;
  }
};

struct Registered {
  Registered() { registry().add<LookupInHooks>("LookupInHooks"); }
};

class ObjectLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    gHookDisagreements = gHookChecks = 0;
    world.load(R"({"objects": [
      {"name": "Tractor", "tag": "Player", "children": [
        {"name": "Wheel", "active": false, "children": [{"name": "Arrow", "tag": "Pivot"}]},
        {"name": "Wheel", "tag": "Pivot"}]},
      {"name": "Main Camera"},
      {"name": "Arrow", "tag": "Destination"}
    ]})");
  }
  test::SceneFixture world;
};

TEST_F(ObjectLookup, TreeOrderAndInactiveSubtreesAsTheWalk) {
  Scene& s = world.scene();
  // The first Wheel is inactive, so the active Arrow under it is not reached: find skips to the
  // root Arrow; findAny takes the first in tree order.
  GameObject& tractor = world.object("Tractor");
  EXPECT_EQ(s.find("Wheel"), tractor.child(1));
  EXPECT_EQ(s.findAny("Wheel"), tractor.child(0));
  EXPECT_EQ(s.find("Arrow"), s.roots()[2].get());
  EXPECT_EQ(s.findAny("Arrow"), tractor.child(0)->child(0));
  EXPECT_EQ(s.findWithTag("Pivot"), tractor.child(1));
  // A root made later, moved to the front of the tree order by becoming the tractor's first child's
  // sibling, and a child renamed into a name already taken.
  GameObject& late = s.createObject("Late");
  late.setTag("Pivot");
  EXPECT_EQ(s.findAllWithTag("Pivot"), (std::vector<GameObject*>{tractor.child(1), &late}));
  late.setParent(&tractor);
  tractor.child(1)->setParent(nullptr);
  EXPECT_EQ(disagreements(s), 0);
  tractor.child(0)->setActive(true);
  tractor.child(0)->child(0)->setName("Wheel");
  EXPECT_EQ(disagreements(s), 0);
  EXPECT_EQ(s.find("Nobody"), nullptr);
  EXPECT_TRUE(s.findAllWithTag("Nobody").empty());
}

TEST_F(ObjectLookup, RandomChangesMatchAWalkOfTheTree) {
  Scene& s = world.scene();
  std::mt19937 random(19);
  auto pick = [&](auto& list) { return list[random() % std::size(list)]; };
  std::vector<GameObject*> objects;
  for (GameObject* o : walked(s, false)) objects.push_back(o);
  for (int frame = 0; frame < 400; ++frame) {
    for (int op = 0; op < 8; ++op) {
      int what = static_cast<int>(random() % 16);
      if (what < 5 || objects.empty()) {
        GameObject* parent = objects.empty() || random() % 3 == 0 ? nullptr : pick(objects);
        GameObject& o = s.createObject(pick(kNames), parent);
        if (random() % 2) o.setTag(pick(kTags));
        if (random() % 4 == 0) o.addComponent("LookupInHooks");
        objects.push_back(&o);
        continue;
      }
      GameObject* o = pick(objects);
      if (what < 7) {
        // Destroying takes its children too, at the end of the frame; forget them all now.
        s.destroy(*o);
        std::erase_if(objects, [&](GameObject* x) {
          for (GameObject* p = x; p; p = p->parent())
            if (p == o) return true;
          return false;
        });
      } else if (what < 9) {
        o->setActive(!o->activeSelf());
      } else if (what < 11) {
        o->setName(pick(kNames));
      } else if (what < 13) {
        o->setTag(pick(kTags));
      } else {
        // Under another object (a descendant of its own is refused), or back among the roots.
        o->setParent(random() % 3 == 0 ? nullptr : pick(objects), random() % 2 == 0);
      }
    }
    if (frame % 10 == 0) {
      EXPECT_EQ(disagreements(s), 0) << "inside frame " << frame << ", destroyed objects not yet gone";
    }
    world.frames(1);
    EXPECT_EQ(disagreements(s), 0) << "after frame " << frame;
    if (HasFailure()) return;
  }
  EXPECT_GT(gHookChecks, 100);
  EXPECT_EQ(gHookDisagreements, 0) << "lookups asked from the hooks of objects switched off or torn down";
  // The whole scene goes, hooks asking all the way.
  gHookDisagreements = 0;
  world.load(R"({"objects": []})", "Empty");
  EXPECT_EQ(gHookDisagreements, 0) << "lookups asked while the scene unloads";
}

}  // namespace
}  // namespace furrow
