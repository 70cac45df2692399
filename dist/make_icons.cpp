// furrow_icons SIZE FILE [SIZE FILE ...]: writes the game's icon at each SIZE (pixels square) as the
// PNG file FILE. The build runs it for the icons it installs; the picture is the one the window
// shows (content::assets::paintIcon), painted afresh at each size rather than scaled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/assets/Assets.h"
#include "engine/assets.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: furrow_icons SIZE FILE [SIZE FILE ...]\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    char* end = nullptr;
    long size = std::strtol(argv[i], &end, 10);
    if (*end || size < 8 || size > 1024) {
      std::fprintf(stderr, "furrow_icons: a size is a number of pixels from 8 to 1024, not '%s'\n", argv[i]);
      return 2;
    }
    furrow::Image8 icon = furrow::content::assets::paintIcon(static_cast<int>(size));
    if (!stbi_write_png(argv[i + 1], icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4)) {
      std::fprintf(stderr, "furrow_icons: cannot write '%s'\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
