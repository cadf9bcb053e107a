// The bounds that content (scenes, templates, the scene catalogue, animation controllers, art and
// sound recipes) must keep. Whatever the readers accept, the engine, Box2D and the back ends can
// take without overflowing a float, tripping an assertion, running out of stack or memory, or
// running without end. Every reader checks against these, so that the limits live in one place.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace ember::limits {

// --- files
inline constexpr size_t kMaxFileBytes = 16u << 20;  // one content file; real levels are ~40 KB
// Arrays and objects inside each other in one file (a level is 13 deep). The parser itself is
// iterative, but copying, comparing and printing a JSON value recurse.
inline constexpr int kMaxJsonDepth = 100;

// --- objects
inline constexpr int kMaxObjectDepth = 32;    // children inside children, template copies too
inline constexpr size_t kMaxObjects = 50000;  // objects one scene load makes (levels: ~150)
inline constexpr int kMaxTemplateChain = 16;  // a template based on a template based on ...
// JSON values copied from templates into their copies in one load (a level copies ~2000): a
// small template copied many times, or a large one, stays bounded work.
inline constexpr size_t kMaxTemplateCopy = size_t{4} << 20;

// --- numbers
// A closed range, or half-open above `lo` when `aboveLo` (sizes, masses: 0 itself is wrong).
struct Range {
  double lo, hi;
  bool aboveLo = false;
};
inline constexpr Range kCoordinate{-1e5, 1e5};  // positions and offsets, world or screen units
inline constexpr Range kSize{0, 1e5, true};     // sprite, collider and control sizes
inline constexpr Range kScale{-1e3, 1e3};       // local scale per axis (negative mirrors)
inline constexpr Range kRotation{-1e5, 1e5};    // degrees
inline constexpr Range kVelocity{-1e4, 1e4};    // units per second (a step moves 2 at most)
inline constexpr Range kMass{0, 1e6, true};     // kilograms
inline constexpr Range kGravityScale{-1e3, 1e3};
inline constexpr Range kUnit{0, 1};              // colour channels, volumes
inline constexpr Range kFontSize{0, 1e3, true};  // screen units
inline constexpr Range kOrder{-1e6, 1e6};        // sorting layers and orders (whole numbers)
inline constexpr Range kFieldNumber{-1e9, 1e9};  // a game component's number field or argument
// Along one path from a root: the product of the scales and the farthest reach of the positions
// (what the world transform can become), so that no nesting of sane values overflows.
inline constexpr double kMaxWorldScale = 1e4;
inline constexpr double kMaxWorldReach = 1e6;

// --- art recipes (pixels) and sound recipes (seconds, Hz)
inline constexpr int kMaxSpriteSide = 1024;
inline constexpr Range kSpriteCoordinate{-4096, 4096};
inline constexpr size_t kMaxSpriteShapes = 4096;
inline constexpr size_t kMaxPolyPoints = 1024;
inline constexpr size_t kMaxSpriteWork = size_t{1} << 26;  // pixels tested baking one sprite
inline constexpr size_t kMaxArtPixels = size_t{16} << 20;  // the whole art catalogue's bitmaps
inline constexpr size_t kMaxArtWork = size_t{1} << 30;     // pixels tested baking all of it
inline constexpr Range kEffectSeconds{0, 60, true};        // one effect's duration
inline constexpr Range kDelaySeconds{0, 60};
inline constexpr Range kEnvelopeSeconds{0, 60};
inline constexpr Range kFrequency{0, 1e5, true};  // Hz
inline constexpr Range kSemitones{-96, 96};
inline constexpr Range kRate{0, 1e3};  // arpeggio and vibrato rates, Hz
inline constexpr Range kBpm{0, 1000, true};
inline constexpr Range kStepsPerBeat{0, 64, true};
inline constexpr int kMaxLayerDepth = 8;   // layers inside layers
inline constexpr size_t kMaxLayers = 256;  // effects in one clip, all levels together
inline constexpr size_t kMaxTracks = 32;
inline constexpr size_t kMaxNotes = 16384;           // steps in one track
inline constexpr double kMaxClipSeconds = 600;       // the rendered clip, music included
inline constexpr double kMaxRenderedSeconds = 1200;  // all layers or tracks of a clip, summed
inline constexpr size_t kMaxArpSteps = 64;

inline bool inRange(double v, Range r) {
  return std::isfinite(v) && v <= r.hi && (r.aboveLo ? v > r.lo : v >= r.lo);
}

// "a number from -100000 to 100000", "a number above 0, at most 100000".
inline std::string describe(Range r, const char* what = "a number") {
  char buf[96];
  if (r.aboveLo)
    std::snprintf(buf, sizeof buf, "%s above %g, at most %g", what, r.lo, r.hi);
  else
    std::snprintf(buf, sizeof buf, "%s from %g to %g", what, r.lo, r.hi);
  return buf;
}

// A text from the data for a message: cut short (at a whole UTF-8 character) and with control
// characters shown as '?', so that a hostile megabyte or a terminal escape never reaches a log
// line or a terminal.
inline std::string shortText(std::string_view s, size_t max = 80) {
  const bool cut = s.size() > max;
  if (cut)
    while (max > 0 && (static_cast<unsigned char>(s[max]) & 0xC0) == 0x80) --max;
  std::string out(cut ? s.substr(0, max) : s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return cut ? out + "..." : out;
}

}  // namespace ember::limits
