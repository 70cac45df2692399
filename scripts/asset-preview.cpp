// Pictures of the generated assets for a person to look at, not a check. It writes, into the folder
// given (build/asset-preview by default), one PNG per mesh (four orthographic views, with any face
// seen from behind painted magenta, which shows a face wound the wrong way), contact sheets of eight
// meshes each, the vehicles put together as docs/assets.md places their parts, the sprite atlas over
// a checkerboard, and bounds.txt, a table of mesh bounds.
//   cmake --build build --target asset_preview && build/tests/asset_preview [FOLDER]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "content/assets/Assets.h"
#include "content/assets/Catalogue.h"
#include "content/assets/MeshChecks.h"
#include "engine/assets.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace furrow::content::assets {
namespace {

// Every mesh picture and contact sheet goes through this list, so its order also decides which
// sheet and row a mesh lands on.
const std::vector<const char*> kMeshes = catalogueNames(AssetKind::Mesh);

struct View {
  float yaw, pitch;  // degrees: the camera turns about y, then tilts down
};

// Draws `mesh` seen along a direction into a square of `size` pixels at `ox` in `img` (RGB).
void draw(const Mesh& mesh, View v, int size, int ox, std::vector<unsigned char>& img, int imgW) {
  // The inverse of the camera's turn brings the mesh into the camera's frame. There the view runs
  // along +z, so a smaller z is nearer. Yaw 180 therefore looks along the mesh's -z and shows the
  // side that faces +z.
  Quat r = glm::inverse(angleAxis(v.yaw, {0, 1, 0}) * angleAxis(v.pitch, {1, 0, 0}));
  std::vector<Vec3> p(mesh.vertices.size());
  Vec3 lo(1e9f), hi(-1e9f);
  for (size_t i = 0; i < p.size(); ++i) {
    p[i] = r * mesh.vertices[i].position;
    lo = glm::min(lo, p[i]);
    hi = glm::max(hi, p[i]);
  }
  // The larger of the view's width and height fills 90% of the square: at 256 pixels a mesh 4 wide
  // and 2 high gets 57.6 pixels per unit, 230.4 in all. Each view is scaled on its own, so sizes
  // can't be compared between pictures. The 1e-3 floor keeps a mesh with no extent from dividing
  // by zero.
  float scale = 0.9f * static_cast<float>(size) / std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
  Vec3 mid = (lo + hi) * 0.5f;
  std::vector<float> depth(static_cast<size_t>(size) * size, 1e9f);
  // The light is fixed to the mesh, not the camera, so a face has the same brightness in all four
  // views.
  const Vec3 light = glm::normalize(Vec3(0.4f, 0.8f, -0.45f));
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Vec3 s[3];
    for (int k = 0; k < 3; ++k) {
      Vec3 q = p[mesh.indices[t + k]];
      // y is flipped because image rows run downwards; z stays in mesh units, as it is only
      // compared within this one view.
      s[k] = Vec3((q.x - mid.x) * scale + size / 2.0f, (mid.y - q.y) * scale + size / 2.0f, q.z);
    }
    const Vertex& a = mesh.vertices[mesh.indices[t]];
    // Facing is judged by the stored normal of the triangle's first corner, not by the order of
    // its corners. That corner also gives the whole triangle its colour.
    bool back = (r * a.normal).z > 0;
    float lit = 0.35f + 0.65f * std::max(0.0f, glm::dot(a.normal, light));
    Vec3 colour = back ? Vec3(1, 0, 1) : Vec3(a.color.r, a.color.g, a.color.b) * lit;
    // Twice the signed area. Its sign follows the winding, and dividing by it below makes the
    // weights positive inside for either winding, so triangles turned away are drawn too. Edge-on
    // ones are skipped before that division.
    float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (std::fabs(area) < 1e-9f) continue;
    // Clamping the box to the square keeps a view from spilling into its neighbour in the shared
    // image.
    int x0 = std::max(0, static_cast<int>(std::min({s[0].x, s[1].x, s[2].x})));
    int x1 = std::min(size - 1, static_cast<int>(std::max({s[0].x, s[1].x, s[2].x})) + 1);
    int y0 = std::max(0, static_cast<int>(std::min({s[0].y, s[1].y, s[2].y})));
    int y1 = std::min(size - 1, static_cast<int>(std::max({s[0].y, s[1].y, s[2].y})) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Barycentric weights of the pixel's centre, each a third at the centroid; one below zero
        // means the centre lies outside.
        float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
        float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
        float& d = depth[static_cast<size_t>(y) * size + x];
        // At equal depth the triangle drawn first stays.
        if (z >= d) continue;
        d = z;
        unsigned char* o = &img[(static_cast<size_t>(y) * imgW + ox + x) * 3];
        for (int c = 0; c < 3; ++c) o[c] = static_cast<unsigned char>(std::clamp(colour[c], 0.0f, 1.0f) * 255);
      }
  }
}

int writePictures(const std::filesystem::path& dir) {
  Assets assets;
  auto started = std::chrono::steady_clock::now();
  makeAll(assets);
  std::printf("all assets made in %.1f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "asset-preview: cannot make %s: %s\n", dir.string().c_str(), error.message().c_str());
    return 1;
  }
  const View views[4] = {{180, 0}, {90, 0}, {180, 89.9f}, {215, 25}};  // front, right side, top, three-quarter
  const int size = 256, width = size * 4;
  FILE* table = std::fopen((dir / "bounds.txt").string().c_str(), "w");
  if (!table) {
    std::fprintf(stderr, "asset-preview: cannot write %s\n", (dir / "bounds.txt").string().c_str());
    return 1;
  }
  for (const char* name : kMeshes) {
    const Mesh* m = assets.mesh(name);
    // This check also covers the contact sheets below, which look up the same names and
    // dereference the result unchecked.
    if (!m) {
      std::fprintf(stderr, "asset-preview: the catalogue names a mesh '%s' that is not made\n", name);
      return 1;
    }
    std::vector<unsigned char> img(static_cast<size_t>(width) * size * 3, 235);
    for (int v = 0; v < 4; ++v) draw(*m, views[v], size, v * size, img, width);
    stbi_write_png((dir / (std::string(name) + ".png")).string().c_str(), width, size, 3, img.data(), width * 3);
    Vec3 s = m->boundsMax - m->boundsMin;
    std::fprintf(table, "%-20s size %6.2f %6.2f %6.2f  min %6.2f %6.2f %6.2f  triangles %zu\n", name, s.x, s.y, s.z,
                 m->boundsMin.x, m->boundsMin.y, m->boundsMin.z, m->indices.size() / 3);
  }
  std::fclose(table);
  // Contact sheets: eight meshes to a picture, a row each, at half size.
  const int small = 128, perSheet = 8, count = static_cast<int>(std::size(kMeshes));
  for (int first = 0; first < count; first += perSheet) {
    int rows = std::min(perSheet, count - first), sheetW = small * 4;
    std::vector<unsigned char> sheet(static_cast<size_t>(sheetW) * small * rows * 3, 235);
    for (int r = 0; r < rows; ++r) {
      // A row gets its own buffer because draw() can shift a view sideways but not down. The two
      // greys alternate to tell neighbouring rows apart.
      std::vector<unsigned char> row(static_cast<size_t>(sheetW) * small * 3, r % 2 ? 225 : 245);
      for (int v = 0; v < 4; ++v) draw(*assets.mesh(kMeshes[first + r]), views[v], small, v * small, row, sheetW);
      // Rows lie one after another in memory: each takes 512 * 128 * 3 = 196608 bytes, so row 2
      // starts at byte 393216.
      std::copy(row.begin(), row.end(), sheet.begin() + static_cast<long>(r) * sheetW * small * 3);
    }
    // With 19 meshes, first takes 0, 8 and 16, giving sheet_0 to sheet_2, the last with 3 rows.
    std::string file = "sheet_" + std::to_string(first / perSheet) + ".png";
    stbi_write_png((dir / file).string().c_str(), sheetW, small * rows, 3, sheet.data(), sheetW * 3);
  }
  for (const test::Assembly& a : test::documentedAssemblies()) {
    // Joined into one mesh, the parts share one scale and depth buffer, so they hide each other
    // correctly.
    Mesh m = test::assemble(assets, a);
    std::vector<unsigned char> img(static_cast<size_t>(width) * size * 3, 235);
    for (int v = 0; v < 4; ++v) draw(m, views[v], size, v * size, img, width);
    stbi_write_png((dir / (std::string(a.name) + ".png")).string().c_str(), width, size, 3, img.data(), width * 3);
  }
  // The sprite only serves as the way to the atlas.
  const Sprite* any = assets.sprite("button");
  if (!any) {
    std::fprintf(stderr, "asset-preview: no sprite 'button', so no atlas to show\n");
    return 1;
  }
  const Image8& atlas = *any->atlas;
  // Over a checkerboard, so transparency shows.
  std::vector<unsigned char> img(static_cast<size_t>(atlas.width) * atlas.height * 3);
  for (int y = 0; y < atlas.height; ++y)
    for (int x = 0; x < atlas.width; ++x) {
      const uint8_t* p = &atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4];
      // Squares of 16 pixels alternate between two greys. The blend takes colours not
      // premultiplied by alpha: 200 at alpha 128 over 140 gives 170.
      float a = p[3] / 255.0f, bg = ((x / 16 + y / 16) % 2) ? 90.0f : 140.0f;
      for (int c = 0; c < 3; ++c)
        img[(static_cast<size_t>(y) * atlas.width + x) * 3 + c] = static_cast<unsigned char>(p[c] * a + bg * (1 - a));
    }
  stbi_write_png((dir / "atlas.png").string().c_str(), atlas.width, atlas.height, 3, img.data(), atlas.width * 3);
  std::printf("asset-preview: pictures in %s\n", dir.string().c_str());
  return 0;
}

}  // namespace
}  // namespace furrow::content::assets

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: asset_preview [FOLDER]   (default: asset-preview beside the program)\n");
    return 2;
  }
  // Run as build/tests/asset_preview, this gives build/asset-preview once normalised. If argv[0]
  // has no folder part, it is ../asset-preview from the current directory.
  std::filesystem::path dir = argc == 2 ? std::filesystem::path(argv[1])
                                        : std::filesystem::path(argv[0]).parent_path() / ".." / "asset-preview";
  return furrow::content::assets::writePictures(dir.lexically_normal());
}
