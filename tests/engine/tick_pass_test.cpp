// The per-frame passes skip components they last found switched off without looking at them again
// until something may have switched them on. Every component that is active and enabled when its
// turn comes must still get its hook once a pass, whatever switched it on (its own enable, its
// object's or a parent's activation, a move under an active parent, being added) and whenever
// (between frames, or earlier in the same pass).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

class Ticker : public Component {
 public:
  static void describe(Type<Ticker>&) {}
  void update() override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  int updates = 0;
  std::function<void()> onUpdate;
};

struct Registered {
  Registered() { registry().add<Ticker>("TickPassTicker"); }
};

class TickPass : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    world.load(R"({"objects": []})");
  }
  Ticker& ticker(GameObject* parent = nullptr) {
    return *static_cast<Ticker*>(world.scene().createObject("T", parent).addComponent("TickPassTicker"));
  }
  test::SceneFixture world;
};

TEST_F(TickPass, AComponentSwitchedOnEarlierInThePassIsUpdatedInItAndOneSwitchedOnLaterIsNot) {
  Ticker& a = ticker();
  Ticker& b = ticker();
  Ticker& c = ticker();
  world.frames(1);  // all started
  a.setEnabled(false);
  b.setEnabled(false);
  world.frames(1);  // both found off
  // c, last in the pass, switches a on: a's turn is over in this pass, and comes in the next one.
  c.onUpdate = [&] { a.setEnabled(true); };
  world.frames(1);
  EXPECT_EQ(a.updates, 1) << "switched on after its turn in this pass";
  // a, first in the pass, switches b on before b's turn: b is updated in the same pass.
  c.onUpdate = nullptr;
  a.onUpdate = [&] { b.setEnabled(true); };
  world.frames(1);
  EXPECT_EQ(a.updates, 2);
  EXPECT_EQ(b.updates, 2) << "switched on before its turn in the same pass";
  EXPECT_EQ(c.updates, 4);
}

TEST_F(TickPass, RandomSwitchesBetweenFramesNeverLoseAnUpdate) {
  Scene& s = world.scene();
  std::mt19937 random(23);
  std::vector<Ticker*> tickers;
  for (int frame = 0; frame < 300; ++frame) {
    for (int op = 0; op < 6; ++op) {
      int what = static_cast<int>(random() % 12);
      if (what < 3 || tickers.empty()) {
        GameObject* parent =
            tickers.empty() || random() % 2 ? nullptr : &tickers[random() % tickers.size()]->gameObject();
        tickers.push_back(&ticker(parent));
        continue;
      }
      Ticker* t = tickers[random() % tickers.size()];
      GameObject& o = t->gameObject();
      if (what < 5) {
        t->setEnabled(!t->enabled());
      } else if (what < 8) {
        o.setActive(!o.activeSelf());
      } else if (what < 10) {
        GameObject* to = random() % 3 == 0 ? nullptr : &tickers[random() % tickers.size()]->gameObject();
        o.setParent(to);
      } else if (what < 11) {
        // Its own component added to an object that may be switched off or on.
        tickers.push_back(static_cast<Ticker*>(o.addComponent("TickPassTicker")));
      } else {
        s.destroy(o);
        std::erase_if(tickers, [&](Ticker* x) {
          for (GameObject* p = &x->gameObject(); p; p = p->parent())
            if (p == &o) return true;
          return false;
        });
      }
    }
    std::vector<int> before, expected;
    for (Ticker* t : tickers) {
      before.push_back(t->updates);
      expected.push_back(t->updates + (t->isActiveAndEnabled() ? 1 : 0));
    }
    world.frames(1);
    for (size_t i = 0; i < tickers.size(); ++i)
      ASSERT_EQ(tickers[i]->updates, expected[i])
          << "frame " << frame << ": a component " << (expected[i] > before[i] ? "on" : "off") << " at its turn";
  }
}

}  // namespace
}  // namespace furrow
