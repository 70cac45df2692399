// The wheel marks of a scene as one growing vertex list per material. Marks are made and rarely
// (if ever) removed, so each frame's walk over the scene only appends the marks it has not seen. A
// mark that went away or was switched off makes its trail be built again from the marks before it
// (then the walk appends the rest): slow, but rare. A mark's corners are read when it is first seen.
//
// A wheel driving straight leaves a row of marks, each starting where the last one of that wheel
// ended and in line with it; such a row is drawn as one long quad (its texture repeating once per
// mark), so a long straight trail costs a few triangles rather than two per mark, whatever the
// order in which the wheels' marks arrive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/marks.h"
#include "engine/scene.h"

namespace furrow::platform {

class MarkTrails {
 public:
  // How far the joints of a row's marks may stray from the sides of the one quad drawn for them,
  // in metres, and the most marks one quad stands for.
  static constexpr float kInLine = 0.01f;
  static constexpr uint32_t kMostMarksPerQuad = 256;

  // An edge by the exact bits of its two ends.
  struct Edge {
    std::array<uint32_t, 6> bits;
    bool operator==(const Edge&) const = default;
  };
  struct EdgeHash {
    size_t operator()(const Edge& e) const;
  };

  // A quad's far edge, where the next mark of its row may lengthen it, and where the marks it
  // stands for meet (left and right corners), nearest first.
  struct Open {
    uint32_t quad = 0;
    uint32_t block = 0;  // the block of marks the quad began in
    std::vector<std::array<Vec3, 2>> joints;
  };

  // A trail's marks as quads, each standing for a row of joined marks.
  struct Quads {
    std::vector<uint32_t> quadMarks;                // how many marks each quad stands for
    std::vector<MarkVertex> vertices;               // four per quad
    std::unordered_map<Edge, Open, EdgeHash> ends;  // each quad's far edge, to be lengthened there
    size_t dirty = 0;                               // quads from here on changed since the GPU got them
    size_t quads() const { return quadMarks.size(); }
  };

  // Besides its own quads (the fine set), a trail keeps coarser sets of the same marks, whose rows
  // are joined where their joints stay within each set's reach (in metres) of the quad: a reach
  // under a pixel from further away than fine ones, for far away.
  static constexpr size_t kSets = 3;
  static constexpr std::array<float, kSets> kReach{kInLine, 0.025f, 0.05f};

  // The marks in the order they came, kBlockMarks at a time, with the first quad of each in every
  // set of quads and the box around them: the renderer leaves out the blocks out of view or in
  // full fog, and draws each of the others from the set that is fine enough at its distance. A
  // block's quads are those that began in it, one run in each set. A row goes on into the next
  // block only where its quad is the same in every set, and then grows in all or in none, so
  // whichever set each block is drawn from, every mark is drawn once.
  static constexpr size_t kBlockMarks = 256;
  struct Block {
    std::array<uint32_t, kSets> first{};  // in each set
    Vec3 lo{0}, hi{0};
  };

  struct Trail : Quads {
    uint32_t material = 0;  // MarkQuad material number
    std::vector<const MarkQuad*> marks;
    std::vector<std::weak_ptr<char>> alive;  // each mark's liveness, to tell a new mark at a freed address
    size_t cursor = 0;                       // marks matched in this frame's walk
    size_t valid = 0;                        // marks before this place were alive when the walk began
    std::array<Quads, kSets - 1> coarse;     // the coarser sets, in the order of kReach
    std::vector<Block> blocks;
    // Set `k` of kReach: the trail's own quads, then the coarse ones.
    Quads& set(size_t k) { return k == 0 ? *this : coarse[k - 1]; }
    const Quads& set(size_t k) const { return k == 0 ? *this : coarse[k - 1]; }
    // Block `b`'s quads in set `k`: [first, last).
    std::pair<size_t, size_t> blockQuads(size_t b, size_t k) const;
  };

  // A frame's walk: begin, then every active mark in scene order, then end.
  void begin();
  void add(const MarkQuad& q);
  void end();
  // The frame's marks of `scene`: when nothing happened to its marks since the last call but new
  // ones being added (the usual case: marks are only ever added, at the end), only the new ones are
  // read, so a frame costs the same however long the trails are. Otherwise it is the walk above.
  void sync(const Scene& scene);

  // Marks drawn another way (painted into what they lie on): such a mark counts in its trail and
  // its block but makes no quad; it is handed over once, through toPaint(), when first seen, and
  // again when its trail is built anew (rebuilds() counts those: what was painted may be stale).
  // Set before the first sync.
  std::function<bool(const MarkQuad&)> takes;
  std::vector<const MarkQuad*>& toPaint() { return toPaint_; }
  uint64_t rebuilds() const { return rebuilds_; }

  std::vector<Trail>& trails() { return trails_; }
  const std::vector<Trail>& trails() const { return trails_; }
  size_t markCount() const;
  // The quads of set `set` of kReach (0: the trails' own), over all trails.
  size_t quadCount(size_t set = 0) const;
  // Marks appended in the last walk.
  size_t written() const { return written_; }

 private:
  void append(Trail& t, const MarkQuad& q);
  // The quads of mark `q` in every set (joined to a row or new), and its block's box.
  void addQuads(Trail& t, const MarkQuad& q);
  static bool fits(const MarkVertex* quad, const Open& open, uint32_t marks, const MarkQuad& q, float within);
  static void join(Quads& set, const MarkQuad& q, float within, uint32_t block);
  static void lengthen(Quads& set, std::unordered_map<Edge, Open, EdgeHash>::iterator end, const MarkQuad& q);
  static void carryTwins(Trail& t);
  void rebuild(Trail& t, size_t keep);
  Trail& trailOf(uint32_t material);
  std::vector<Trail> trails_;
  // What the last sync saw of the scene's list of marks: which list, how far it had read, and the
  // list's counters then (with the enables of the marks it read since).
  uint64_t listId_ = 0;
  size_t listRead_ = 0;
  uint64_t enables_ = 0, disables_ = 0, removals_ = 0;
  std::vector<int> slot_;  // material number -> trail, -1 if none yet
  size_t written_ = 0;
  std::vector<const MarkQuad*> toPaint_;
  uint64_t rebuilds_ = 0;
};

}  // namespace furrow::platform
