// A scene file is read once per process and every later load is built from what was read: such a
// build must give the scene that reading the text gives, and a changed file, or a type registered
// since, must be read again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/registry.h"
#include "support/SceneFixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Everything a load sets: each object's place, name, tag, activation and pose, and each component's
// type, enabling and fields as its type writes them.
void dump(const GameObject& o, Json& out) {
  Json j = {{"path", o.path()}, {"tag", o.tag()}, {"active", o.activeSelf()}};
  detail::Codec<Vec3>::write(o.transform().localPosition(), j["position"]);
  detail::Codec<Vec3>::write(o.transform().localEulerAngles(), j["rotation"]);
  detail::Codec<Vec3>::write(o.transform().localScale(), j["scale"]);
  for (auto& c : o.components()) {
    Json cj = {{"type", c->typeName()}, {"enabled", c->enabled()}};
    if (c->type())
      for (auto& f : c->type()->fields) f.write(*c, cj[f.name]);
    j["components"].push_back(cj);
  }
  out.push_back(j);
  for (auto& child : o.children()) dump(*child, out);
}
Json dump(const Scene& s) {
  Json out = Json::array();
  for (auto& r : s.roots()) dump(*r, out);
  return out;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LateType : public Component {
 public:
  static void describe(Type<LateType>&) {}
};

TEST(SceneForm, LoadsBuiltFromWhatWasReadMatchALoadFromTheText) {
  for (auto [file, scene] : {std::pair{"gameplay.json", "Gameplay"}, std::pair{"mainmenu.json", "MainMenu"}}) {
    SCOPED_TRACE(file);
    std::string text = readText(std::string(FURROW_SCENES_DIR) + "/" + file);
    ASSERT_FALSE(text.empty());
    test::SceneFixture fresh;
    // A name no other load uses, so this one reads the text.
    fresh.load(text, std::string("FromText-") + file);
    Json expected = dump(fresh.scene());
    ASSERT_GT(expected.size(), 10u);

    // The shipped file twice: the second build (at least) comes from what the first read.
    for (int load = 0; load < 2; ++load) {
      test::SceneFixture shipped;
      shipped.loadShipped(scene);
      EXPECT_EQ(dump(shipped.scene()), expected) << "load " << load;
    }
  }
}

TEST(SceneForm, AChangedFileOrATypeRegisteredSinceIsReadAgain) {
  char pattern[] = "/tmp/furrow-scene-form-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "build") << "a.json A\n";
  auto write = [&](const char* root, const char* type) {
    std::ofstream(dir / "a.json") << R"({"objects": [{"name": ")" << root << R"(", "components": [{"type": ")" << type
                                  << R"("}]}]})";
  };
  test::SceneFixture world;
  std::string error;
  ASSERT_TRUE(world.engine().buildList().load((dir / "build").string(), error)) << error;

  // The same length of text, so that only its contents tell the files apart.
  write("Alpha", "Camera");
  ASSERT_TRUE(world.engine().loadSceneNow("A"));
  EXPECT_EQ(world.scene().roots().at(0)->name(), "Alpha");
  write("Bravo", "Camera");
  ASSERT_TRUE(world.engine().loadSceneNow("A"));
  EXPECT_EQ(world.scene().roots().at(0)->name(), "Bravo");

  // A type the file names but nobody registered fails the same way every time, until it is.
  write("Bravo", "FormLateType");
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(world.engine().loadSceneNow("A"));
    EXPECT_EQ(world.linesWith("/Bravo: unknown component type 'FormLateType'"), attempt + 1);
  }
  registry().add<LateType>("FormLateType");
  ASSERT_TRUE(world.engine().loadSceneNow("A"));
  EXPECT_NE(world.scene().roots().at(0)->getComponent<LateType>(), nullptr);

  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace furrow
