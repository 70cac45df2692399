#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "engine/assets.h"
#include "support/SceneFixture.h"

namespace furrow::content::assets {
namespace {

// The engine made by the test fixture holds every asset, and the catalogue in docs/assets.md names
// each one, so the scene author's list and the store cannot drift apart.
TEST(AssetCatalogue, EveryNameIsMadeAndDocumented) {
  test::SceneFixture fx;
  std::ifstream in(std::string(FURROW_SCENES_DIR) + "/../docs/assets.md");
  ASSERT_TRUE(in) << "docs/assets.md not found";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  for (const Named& group : kCatalogue)
    for (const char* name : group.names) {
      EXPECT_TRUE(fx.engine().assets().has(group.kind, name)) << assetKindName(group.kind) << " " << name;
      EXPECT_NE(doc.find("`" + std::string(name) + "`"), std::string::npos) << name << " is not in docs/assets.md";
    }
}

}  // namespace
}  // namespace furrow::content::assets
