// Under the leak checker, the GL driver libraries stay loaded to the end of the program.
//
// Closing the last window shuts SDL's video down, and that unloads the GL driver that opening it had
// loaded. The leak checker runs after that, at exit, and can no longer read the driver's own global
// data: every block only the driver still points to is then reported as a leak of an "<unknown
// module>". So before the first test one hidden window is opened, and every library loaded by then
// is marked never to be unloaded. Only sanitizer builds do this; it changes nothing in the tests.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>

#include "engine/platform/window.h"

namespace furrow::test {
namespace {

class KeepGlLibrariesLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    platform::preferOffscreenVideo();
    platform::Window window;
    platform::WindowConfig config;
    config.width = 64;
    config.height = 64;
    config.hidden = true;
    std::string error;
    if (!window.open(config, error)) return;  // no GL here: the tests skip themselves
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
  }
};

[[maybe_unused]] ::testing::Environment* const kKeep = ::testing::AddGlobalTestEnvironment(new KeepGlLibrariesLoaded);

}  // namespace
}  // namespace furrow::test
#endif
