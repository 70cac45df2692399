// Web pages: only http and https addresses reach the system's opener.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/platform/sdl_platform.h"

namespace furrow::test {
namespace {

TEST(SdlPlatformTest, OnlyWebAddressesAreOpened) {
  // The scheme matches in any letter case and a host must follow the two slashes, so a third slash
  // straight after them is refused. Blanks and line breaks are refused wherever they stand.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/game?id=1", true},
      {"http://example.com", true},
      {"HTTPS://Example.com", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"ftp://example.com", false},
      {"example.com", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {" https://example.com", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(platform::isWebAddress(url), ok) << url;
  // Well formed apart from its length: 20 characters plus 3000.
  EXPECT_FALSE(platform::isWebAddress("https://example.com/" + std::string(3000, 'a')));
}

TEST(SdlPlatformTest, RefusalIsLoggedAndNothingIsOpened) {
  Log log;
  // Stops the echo only; recent() still records the line checked below.
  log.setEcho(false);
  platform::SdlPlatform p(log);
  // The line break must come out as '?' in the log, so an address cannot start a log line of its
  // own.
  EXPECT_FALSE(p.openUrl("file:///etc/passwd\nx"));
  ASSERT_EQ(log.recent().size(), 1u);
  EXPECT_EQ(log.recent()[0].second,
            "openUrl: refused 'file:///etc/passwd?x': only http:// and https:// web addresses are opened");
}

}  // namespace
}  // namespace furrow::test
