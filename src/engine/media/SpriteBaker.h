// Turns the art catalogue's drawing recipes (content/art/sprites.json) into pixels. Pure: no SDL,
// so every build (headless, window, browser) can bake and test the art; a back end only uploads
// the pixels to its textures.
//
// A recipe: {"size": [w, h], "shapes": [...], "outline": "#rrggbb", "slice": px, "wrap": bool,
// "y_offset": px}. Shapes are drawn in order on a transparent w x h canvas (y down), each pixel
// taken whole or not at all (tested at its centre), so the result reads as pixel art:
//   rect [x, y, w, h]  circle [cx, cy, r]  ellipse [cx, cy, rx, ry]  ring [cx, cy, r, width]
//   line [x0, y0, x1, y1] + "width"  poly [x, y, x, y, ...]  gradient [x, y, w, h] + "from"/"to"
//   noise [x, y, w, h] + "density" (0..1) + "seed" (speckles on pixels already drawn)
// Colours are "#rrggbb" or "#rrggbbaa"; alpha 00 cuts a hole. "outline" rims every opaque
// shape with one pixel of that colour.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ember {

struct Bitmap {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xRRGGBBAA, row-major from the top
  int slice = 0;             // nine-slice border in pixels (0: stretch whole)
  bool wrap = false;         // meant to repeat (backdrops, ground)
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// False with `error` naming the bad key when the recipe is malformed.
bool bakeSprite(const nlohmann::json& def, Bitmap& out, std::string& error);
// "#rrggbb" / "#rrggbbaa" to 0xRRGGBBAA; false when it is not such a colour.
bool parseColor(const std::string& text, uint32_t& rgba);

}  // namespace ember
