// Makes a capture small enough to keep in the repository: a box filter down by a whole factor, the
// colours rounded to fewer levels (flat runs compress far better), and the strongest compression.
//   shrink-png IN OUT FACTOR LEVELS     (LEVELS per channel, 2..256)
// Built and run by scripts/take-screens.sh.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: shrink-png IN OUT FACTOR LEVELS\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* in = stbi_load(argv[1], &w, &h, &n, 3);
  if (!in) {
    std::fprintf(stderr, "shrink-png: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int f = std::max(1, std::atoi(argv[3])), levels = std::min(256, std::max(2, std::atoi(argv[4])));
  int ow = w / f, oh = h / f;
  std::vector<unsigned char> out(static_cast<size_t>(ow) * oh * 3);
  const float step = 255.0f / static_cast<float>(levels - 1);
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < f; ++dy)
          for (int dx = 0; dx < f; ++dx) sum += in[(static_cast<size_t>(y * f + dy) * w + (x * f + dx)) * 3 + c];
        float v = static_cast<float>(sum) / static_cast<float>(f * f);
        out[(static_cast<size_t>(y) * ow + x) * 3 + c] =
            static_cast<unsigned char>(std::lround(std::round(v / step) * step));
      }
  stbi_image_free(in);
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png(argv[2], ow, oh, 3, out.data(), ow * 3)) {
    std::fprintf(stderr, "shrink-png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
