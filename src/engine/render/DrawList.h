// One picture as a back end draws it: the scene after a frame turned into a flat list of items in
// drawing order (DrawListBuilder.h builds it), already sorted, culled, placed on output pixels
// and nine-sliced, so that a back end only rasterises it (sdl/Renderer.h) and two pictures can be
// compared item by item: a window presents only when its list changed.
//
// Coordinates are output pixels (top-left origin, y down), angles degrees clockwise about the
// destination's centre, colours 8-bit RGBA (rgb multiplies the texture, a is opacity; every item
// blends over what is below it). Every item names the clip rectangle it is drawn in.
//
// Items:
//   Clear  the whole output (clip ignored) in `color`
//   Fill   `dst` in `color`
//   Quad   a texture of the art table (ArtTable.h; `image` is its id) or the part `src` of it
//          (texels; w == 0: the whole texture) into `dst`, rotated by `angle`, mirrored by the
//          flags kFlipX, kFlipY
//   Text   the text run `texts[image]` (its white glyphs, rendered at its own size) into `dst`,
//          tinted by `color`, rotated by `angle`: a shadow is a second Text item below it
//   Lines  the polyline `points[first .. first + count)` in `color` (debug outlines)
//
// Adding to a picture: a drawn-only effect (particles, flashes) appends its own Quad or Fill items
// through a DrawLayer (DrawListBuilder.h) at the stage it belongs to; a new kind of item (a text
// outline is TextRun::outline) gets its field here, its rasteriser case in the back end, and is
// compared like the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ember {

struct DrawRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const DrawRect&) const = default;
};

struct ClipRect {  // whole output pixels; w < 0: no clip (the whole output)
  int x = 0, y = 0, w = -1, h = -1;
  bool operator==(const ClipRect&) const = default;
};

struct Rgba {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Rgba&) const = default;
};

enum class DrawKind : uint8_t { Clear, Fill, Quad, Text, Lines };

// kRotating: a quad or text that may turn (a sprite, a label) is drawn through the back end's
// rotating copy at every angle, 0 included, so that it does not shift by a pixel as it starts to
// turn (SDL's plain and rotating copies round edges differently).
enum DrawFlags : uint8_t { kFlipX = 1, kFlipY = 2, kRotating = 4 };

struct DrawItem {
  DrawKind kind = DrawKind::Fill;
  uint8_t flags = 0;              // DrawFlags
  uint16_t clip = 0;              // index into DrawList::clips
  int32_t image = -1;             // Quad: art id; Text: index into DrawList::texts
  uint32_t first = 0, count = 0;  // Lines: points
  DrawRect src, dst;
  float angle = 0;
  Rgba color;
  bool operator==(const DrawItem&) const = default;
};

// A text as the back end renders it once and then reuses: the same run is the same texture.
struct TextRun {
  std::string text;
  int px = 0;       // font size in output pixels
  int wrap = 0;     // wrap width in output pixels; 0: one line
  int align = 0;    // of wrapped lines: -1 left, 0 centre, 1 right
  int outline = 0;  // glyph outline in output pixels (0: none)
  bool operator==(const TextRun&) const = default;
};

struct DrawPoint {
  float x = 0, y = 0;
  bool operator==(const DrawPoint&) const = default;
};

struct DrawList {
  DrawList() { clips.resize(1); }
  std::vector<DrawItem> items;
  std::vector<ClipRect> clips;  // clips[0]: none
  std::vector<TextRun> texts;
  std::vector<DrawPoint> points;
  int outW = 0, outH = 0;

  void clear();
  // The index of `c` in clips (added when new; the last one is checked first).
  uint16_t clip(const ClipRect& c);
  // The index of `t` in texts (added when new).
  int32_t text(TextRun t);
  // Adds `over`'s items after these (its clips, texts and points taken along): `over` drawn on top.
  void append(const DrawList& over);
  // The picture two lists draw is the same exactly when the lists are equal.
  bool operator==(const DrawList&) const = default;
};

}  // namespace ember
