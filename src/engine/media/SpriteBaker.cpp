/*
 * Draws a JSON recipe into a Bitmap. bakeSprite checks the recipe and turns JSON exceptions into
 * an error; bakeChecked sizes the bitmap, runs drawShape over the shapes in list order and adds
 * the outline last. Shapes paint through a Canvas that refers to the output bitmap, so each one
 * blends with, cuts or speckles what earlier ones left, and changing their order changes the
 * picture.
 */
#include "engine/media/SpriteBaker.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Recipes.h"

namespace ember {

namespace {

using json = nlohmann::json;

// Borrows the bitmap, whose px must already hold w * h pixels before anything is painted.
struct Canvas {
  Bitmap& b;
  float dy = 0;  // y_offset: shifts every shape down

  // Paints pixel (x, y) with `c`: alpha 0 cuts, otherwise source-over.
  void put(int x, int y, uint32_t c) {
    // Clipping here lets shapes reach past the canvas.
    if (x < 0 || y < 0 || x >= b.w || y >= b.h) return;
    uint32_t& d = b.px[static_cast<size_t>(y) * b.w + x];
    const uint32_t sa = c & 0xff;
    if (sa == 0) {
      d = 0;
      return;
    }
    if (sa == 255) {
      d = c;
      return;
    }
    // Colours are stored without alpha multiplied in, hence the division by oa. Red at alpha 128
    // over opaque blue gives 0x80007fff; over an empty pixel the source comes out unchanged.
    const float a = sa / 255.0f, da = (d & 0xff) / 255.0f;
    const float oa = a + da * (1 - a);
    auto ch = [&](int shift) {
      const float s = ((c >> shift) & 0xff) / 255.0f, t = ((d >> shift) & 0xff) / 255.0f;
      const float v = oa > 0 ? (s * a + t * da * (1 - a)) / oa : 0;
      return static_cast<uint32_t>(std::lround(v * 255)) << shift;
    };
    d = ch(24) | ch(16) | ch(8) | static_cast<uint32_t>(std::lround(oa * 255));
  }

  // Calls put for every pixel whose centre passes `inside`, within the box [x0,x1) x [y0,y1).
  template <class F>
  void fill(float x0, float y0, float x1, float y1, uint32_t c, F inside) {
    // The box only limits which pixels are tested, so it may be a little too large but not too
    // small. Rows are shifted by dy and shifted back for the test: with dy = 2, row 5 is tested at
    // y = 3.5, in the shape's own coordinates.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
              iy0 = std::max(0, static_cast<int>(std::floor(y0 + dy)));
    const int ix1 = std::min(b.w, static_cast<int>(std::ceil(x1)) + 1),
              iy1 = std::min(b.h, static_cast<int>(std::ceil(y1 + dy)) + 1);
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x)
        if (inside(x + 0.5f, y + 0.5f - dy)) put(x, y, c);
  }
};

// Distance from a point to a segment. Clamping t to the ends gives lines round caps, and a segment
// of length 0 counts as a point. From (0, 0) to (10, 0), the point (13, 4) clamps to t = 1 and is
// 5 away.
float segDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  float t = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = px - (x0 + t * vx), dy = py - (y0 + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// Reads exactly n numbers, or any non-empty list when n is 0. On failure out may be partly filled.
bool numbers(const json& j, size_t n, std::vector<float>& out) {
  if (!j.is_array() || (n && j.size() != n) || j.empty()) return false;
  out.clear();
  for (auto& v : j) {
    if (!v.is_number()) return false;
    out.push_back(v.get<float>());
  }
  return true;
}

// Depends only on position and seed, not on drawing order. The casts to unsigned make the products
// wrap, where signed overflow would be undefined.
uint32_t hashNoise(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Blends each 8-bit channel by itself, alpha included. t must lie in 0..1, or a channel could
// spill into its neighbours. Halfway from 0x000000ff to 0xffffffff is 0x808080ff.
uint32_t lerpColor(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float va = (a >> shift) & 0xff, vb = (b >> shift) & 0xff;
    out |= static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << shift;
  }
  return out;
}

// The polygon of x, y pairs `v`, filled by the even-odd rule.
void fillPolygon(Canvas& cv, const std::vector<float>& v, uint32_t c) {
  // Needs whole pairs and at least one of them; drawShape turns away odd counts and fewer than
  // three pairs.
  float x0 = v[0], x1 = v[0], y0 = v[1], y1 = v[1];
  for (size_t i = 0; i < v.size(); i += 2) {
    x0 = std::min(x0, v[i]), x1 = std::max(x1, v[i]);
    y0 = std::min(y0, v[i + 1]), y1 = std::max(y1, v[i + 1]);
  }
  const size_t n = v.size() / 2;
  cv.fill(x0, y0, x1, y1, c, [&](float px, float py) {
    // Counts the edges crossed to the right of the point; an odd count is inside. j trails i, so
    // the first pass takes the closing edge. The two y tests differ only when yi and yj differ, so
    // the division is never by 0, and a vertex shared by two edges isn't counted twice.
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  });
}

// Speckles of `c` over what is drawn in the box `v` (x, y, w, h): `density` of its pixels (0..1),
// the same ones for the same `seed`.
void speckle(Canvas& cv, const std::vector<float>& v, float density, int seed, uint32_t c) {
  // Density as a threshold for the hash's low 16 bits: 0.1 gives 6553, which about a tenth of the
  // values fall below.
  const uint32_t limit = static_cast<uint32_t>(std::clamp(density, 0.0f, 1.0f) * 65535);
  const int dy = static_cast<int>(cv.dy);
  // Rows are counted before the shift and cut to those that land on the canvas: with dy = -3 the
  // first possible row is 3, painted at 0. The hash takes the unshifted row, so the pattern moves
  // along with y_offset.
  const int y0 = std::max(static_cast<int>(v[1]), -dy),
            y1 = std::min(static_cast<int>(v[1] + v[3]), cv.b.h - dy);
  const int x0 = std::max(static_cast<int>(v[0]), 0),
            x1 = std::min(static_cast<int>(v[0] + v[2]), cv.b.w);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      const int y = py + static_cast<int>(cv.dy);
      if (px < 0 || y < 0 || px >= cv.b.w || y >= cv.b.h) continue;
      if ((cv.b.at(px, y) & 0xff) == 0) continue;  // speckles only on what is drawn
      if ((hashNoise(px, py, seed) & 0xffff) < limit) cv.put(px, y, c);
    }
}

// Draws one shape, chosen by the first key found in the order tested below. Without "color" it is
// opaque white. The get and value calls throw on a wrong type, which bakeSprite catches.
bool drawShape(Canvas& cv, const json& s, std::string& error) {
  uint32_t c = 0xffffffff;
  if (s.contains("color") && !parseColor(s["color"].get<std::string>(), c)) {
    error = "bad colour '" + s["color"].dump() + "'";
    return false;
  }
  std::vector<float> v;
  auto need = [&](const char* key, size_t n) {
    if (numbers(s[key], n, v)) return true;
    error =
        std::string("'") + key + "' needs " + (n ? std::to_string(n) : "a list of") + " numbers";
    return false;
  };
  if (s.contains("rect")) {
    if (!need("rect", 4)) return false;
    const float x = v[0], y = v[1], w = v[2], h = v[3];
    // Far edges are left out, so rects that share an edge share no pixels.
    cv.fill(x, y, x + w, y + h, c,
            [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
  } else if (s.contains("circle")) {
    if (!need("circle", 3)) return false;
    const float cx = v[0], cy = v[1], r = v[2];
    cv.fill(cx - r, cy - r, cx + r, cy + r, c, [&](float px, float py) {
      return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    });
  } else if (s.contains("ellipse")) {
    if (!need("ellipse", 4)) return false;
    // The lower limit on the radii keeps the test below from dividing by 0.
    const float cx = v[0], cy = v[1], rx = std::max(v[2], 0.01f), ry = std::max(v[3], 0.01f);
    cv.fill(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float px, float py) {
      const float a = (px - cx) / rx, b = (py - cy) / ry;
      return a * a + b * b <= 1;
    });
  } else if (s.contains("ring")) {
    if (!need("ring", 4)) return false;
    // The width straddles the radius: r = 5 with width 2 covers distances 4 to 6.
    const float cx = v[0], cy = v[1], r = v[2], hw = v[3] / 2;
    cv.fill(cx - r - hw, cy - r - hw, cx + r + hw, cy + r + hw, c,
            [&](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) <= hw; });
  } else if (s.contains("line")) {
    if (!need("line", 4)) return false;
    const float hw = s.value("width", 1.0f) / 2;
    const float x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3];
    cv.fill(std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw,
            std::max(y0, y1) + hw, c,
            [&](float px, float py) { return segDistance(px, py, x0, y0, x1, y1) <= hw; });
  } else if (s.contains("poly")) {
    if (!need("poly", 0)) return false;
    if (v.size() < 6 || v.size() % 2) {
      error = "'poly' needs at least three x, y pairs";
      return false;
    }
    fillPolygon(cv, v, c);
  } else if (s.contains("gradient")) {
    if (!need("gradient", 4)) return false;
    uint32_t a = 0, b = 0;
    if (!parseColor(s.value("from", std::string()), a) ||
        !parseColor(s.value("to", std::string()), b)) {
      error = "'gradient' needs colours 'from' and 'to'";
      return false;
    }
    const float x = v[0], y = v[1], w = v[2], h = v[3];
    const int dy = static_cast<int>(cv.dy);
    // Only the rows and columns on the canvas (the recipe check keeps these within ints).
    const int y0 = std::max(static_cast<int>(y), -dy),
              y1 = std::min(static_cast<int>(y + h), cv.b.h - dy);
    const int x0 = std::max(static_cast<int>(x), 0), x1 = std::min(static_cast<int>(x + w), cv.b.w);
    // Dividing by h - 1 makes the last row reach "to" in full: with y = 0 and h = 5 the rows get
    // 0, 0.25, 0.5, 0.75 and 1. A height of 1 or less is all "from".
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px)
        cv.put(px, py + dy, lerpColor(a, b, h > 1 ? (py - y) / (h - 1) : 0));
  } else if (s.contains("noise")) {
    if (!need("noise", 4)) return false;
    speckle(cv, v, s.value("density", 0.1f), s.value("seed", 1), c);
  } else {
    error = "unknown shape " + s.dump().substr(0, 40);
    return false;
  }
  return true;
}

// Writes to a copy while testing the original, or fresh ink would count as solid and spread. Ink
// replaces pixels below alpha 128 that have a solid neighbour beside, above or below, not
// diagonally. The rim lies outside the shape, so a side flush with the canvas edge gets none
// unless it wraps.
void addOutline(Bitmap& b, uint32_t ink) {
  std::vector<uint32_t> out = b.px;
  auto solid = [&](int x, int y) {
    // Wraps sideways only: with w = 16, x = -1 reads column 15.
    if (b.wrap) x = (x + b.w) % b.w;
    return x >= 0 && y >= 0 && x < b.w && y < b.h && (b.at(x, y) & 0xff) >= 128;
  };
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x)
      if ((b.at(x, y) & 0xff) < 128 &&
          (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
        out[static_cast<size_t>(y) * b.w + x] = ink;
  b.px = std::move(out);
}

}  // namespace

bool bakeChecked(const json& def, Bitmap& out, std::string& error);

bool parseColor(const std::string& t, uint32_t& rgba) {
  return recipeColor(t, rgba);
}

// A recipe that fails the check leaves out untouched; a later failure can leave it half drawn.
bool bakeSprite(const json& def, Bitmap& out, std::string& error) {
  // The catalogue was checked when it was read; a recipe from anywhere else is checked here.
  if (!checkSpriteRecipe(def, error)) return false;
  try {
    return bakeChecked(def, out, error);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("wrong value type (") + e.what() + ")";
    return false;
  }
}

bool bakeChecked(const json& def, Bitmap& out, std::string& error) {
  if (!def.is_object() || !def.contains("size") || !def["size"].is_array() ||
      def["size"].size() != 2) {
    error = "a sprite needs \"size\": [width, height] in pixels";
    return false;
  }
  // Starts afresh so that nothing from an earlier bake remains.
  out = Bitmap{};
  out.w = def["size"][0].get<int>();
  out.h = def["size"][1].get<int>();
  // Tested before the pixels are allocated, which limits them to 1024 * 1024 * 4 bytes, or 4 MiB.
  if (out.w <= 0 || out.h <= 0 || out.w > 1024 || out.h > 1024) {
    error = "sprite size must be 1..1024 pixels a side";
    return false;
  }
  out.px.assign(static_cast<size_t>(out.w) * out.h, 0);
  out.slice = def.value("slice", 0);
  out.wrap = def.value("wrap", false);
  Canvas cv{out, def.value("y_offset", 0.0f)};
  if (def.contains("shapes")) {
    if (!def["shapes"].is_array()) {
      error = "\"shapes\" must be a list";
      return false;
    }
    size_t i = 0;
    for (auto& s : def["shapes"]) {
      if (!s.is_object() || !drawShape(cv, s, error)) {
        error = "shape " + std::to_string(i) + ": " + (error.empty() ? "not an object" : error);
        return false;
      }
      ++i;
    }
  }
  // Comes after all shapes so the rim follows their combined outline, holes included. A value that
  // isn't a string means no outline.
  if (def.contains("outline") && def["outline"].is_string()) {
    uint32_t ink;
    if (!parseColor(def["outline"].get<std::string>(), ink)) {
      error = "bad outline colour";
      return false;
    }
    addOutline(out, ink);
  }
  return true;
}

}  // namespace ember
