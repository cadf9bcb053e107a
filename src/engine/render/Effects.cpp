#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/input/PlayerOptions.h"
#include "engine/scene/Engine.h"

namespace ember {

namespace {

// The effects' own random numbers (splitmix64): cheap to seed once per effect and picture, and the
// same on every platform.
class Stream {
 public:
  explicit Stream(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  int range(int lo, int hi) {  // [lo, hi]
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
  }

 private:
  uint64_t s_;
};

uint64_t mix(uint64_t a, uint64_t b) {
  Stream s(a ^ (b * 0xD6E8FEB86659FD93ull));
  return s.next();
}

constexpr Palette kSparks{{rgb(0xffa030), rgb(0xffe27a), rgb(0xffffff)}};
constexpr Palette kSmoke{{rgb(0x4e4954), rgb(0x6f6976), rgb(0x948e9a)}};
constexpr Palette kGold{{rgb(0xc98b1e), rgb(0xf5c542), rgb(0xfff0a0)}};
constexpr Palette kBlood{{rgb(0xd8413a), rgb(0xff8a80), rgb(0xffffff)}};
constexpr Rgba kGoldOutline = rgb(0x6a4410);
constexpr Rgba kEdgeRed{210, 24, 36, 255};

// A spray of particles thrown from one point: each its own direction, speed, life and size.
struct Spray {
  int count;
  float angle0, angle1;  // directions, degrees (0 right, 90 up)
  float speed0, speed1;  // world units a second
  float life0, life1;    // seconds
  float gravity;         // world units a second squared, downward (negative: rises)
  float drag;            // 1/s: how fast the throw slows
  int size0, size1;      // art pixels
  float delay1 = 0;      // each starts after up to this many seconds
  Vec2 area{};           // and from up to this far from the point (world units)
  bool shaded = false;   // chunks: lit on the top left, shaded on the bottom right
};

// Hit mark: a white four-pointed star that shrinks away.
constexpr float kMarkSeconds = 0.1f;

uint8_t fade(float u, float from) {  // opaque until `from` of the way, then out to 0
  if (u <= from) return 255;
  return static_cast<uint8_t>(std::lround(255 * std::clamp((1 - u) / (1 - from), 0.0f, 1.0f)));
}

// A 3x5 pixel font for a pop's "+N": rows top to bottom, '#' lit.
constexpr const char* kGlyphs[11][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
    {"...", ".#.", "###", ".#.", "..."},  // '+'
};
constexpr int kPlusGlyph = 10;
// Coins collected this close together count up on one pop ("+2", "+3"...) instead of stacking.
constexpr float kComboSeconds = 0.45f;
constexpr int kMaxCombo = 99;

}  // namespace

// Appends one effect's squares to the list, in output pixels.
struct Effects::Painter {
  const DrawView& view;
  DrawList& out;
  float artPx;  // output pixels per art pixel
  ClipRect clip;

  void square(Vec2 world, float sizeArt, Rgba c) {
    if (c.a == 0 || sizeArt <= 0) return;
    const Vec2 p = view.worldToOutput(world);
    const float side = std::max(1.0f, std::round(sizeArt * artPx));
    rect(std::round(p.x - side / 2), std::round(p.y - side / 2), side, side, c);
  }
  void rect(float x, float y, float w, float h, Rgba c) {
    if (x + w < clip.x || y + h < clip.y || x > clip.x + clip.w || y > clip.y + clip.h) return;
    DrawItem f;
    f.kind = DrawKind::Fill;
    f.clip = view.viewClip;
    f.dst = {x, y, w, h};
    f.color = c;
    out.items.push_back(f);
  }

  void spray(Stream& rng, const Spray& s, Vec2 at, float age, const Palette& pal) {
    for (int i = 0; i < s.count; ++i) {
      // Every particle draws all its numbers, shown or not: the others keep theirs.
      const float a = degToRad(rng.range(s.angle0, s.angle1));
      const float v = rng.range(s.speed0, s.speed1), life = rng.range(s.life0, s.life1);
      const int size = rng.range(s.size0, s.size1);
      const Rgba c = pal.colors[static_cast<size_t>(rng.range(s.shaded ? 1 : 0, 2))];
      const float delay = rng.range(0.0f, s.delay1);
      const Vec2 from = at + Vec2{rng.range(-s.area.x, s.area.x), rng.range(-s.area.y, s.area.y)};
      const float t = age - delay;
      if (t < 0 || t >= life) continue;
      const float u = t / life;
      // Thrown and slowed by drag: distance v (1 - e^-kt) / k; gravity on top.
      const float d = s.drag > 0 ? v * (1 - std::exp(-s.drag * t)) / s.drag : v * t;
      const Vec2 p = from + Vec2{std::cos(a) * d, std::sin(a) * d - 0.5f * s.gravity * t * t};
      // Shrinks by whole art pixels as it ages; fades over its last third.
      const float shown = std::ceil(static_cast<float>(size) * (1 - 0.6f * u));
      Rgba col = c;
      col.a = fade(u, 0.65f);
      if (s.shaded && shown >= 2)
        chunk(p, shown, col, pal);
      else
        square(p, shown, col);
    }
  }

  // A square of `n` art pixels in `c` with a shadow along its bottom and right edges (the
  // palette's darkest) and a lit corner (its lightest), as the sprites shade.
  void chunk(Vec2 world, float n, Rgba c, const Palette& pal) {
    const Vec2 p = view.worldToOutput(world);
    const float px = std::max(1.0f, std::round(artPx)), side = n * px;
    const float x = std::round(p.x - side / 2), y = std::round(p.y - side / 2);
    Rgba dark = pal.colors[0], light = pal.colors[2];
    dark.a = light.a = c.a;
    rect(x, y, side, side, dark);
    rect(x, y, side - px, side - px, c);
    rect(x, y, px, px, light);
  }

  void mark(Vec2 at, float age, int arms) {
    if (age >= kMarkSeconds) return;
    const float u = age / kMarkSeconds;
    const int reach = std::max(1, static_cast<int>(std::lround(arms * (1 - u))));
    const Rgba white{255, 255, 255, 255};
    square(at, u < 0.5f ? 3 : 2, white);
    for (int k = 1; k <= reach; ++k) {
      const float d = (static_cast<float>(k) + 0.5f) * kArtPixel;
      for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
        square(at + dir * d, 1, white);
    }
  }

  // `count` squares on an ellipse widening from r0 to r1 (world units; y stretched by `tall`).
  void ring(Vec2 at, float age, float seconds, int count, float r0, float r1, float tall,
            const Palette& pal) {
    if (age < 0 || age >= seconds) return;
    const float u = age / seconds;
    const float r = r0 + (r1 - r0) * (1 - (1 - u) * (1 - u));  // fast, then slowing
    for (int i = 0; i < count; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
      Rgba c = pal.colors[i % 2 ? 1 : 2];
      c.a = fade(u, 0.4f);
      square(at + Vec2{std::cos(a) * r, std::sin(a) * r * tall}, u < 0.5f ? 2 : 1, c);
    }
  }

  // "+N" rising from `at` and fading: gold cells on the art grid, outlined in dark gold.
  void count(Vec2 at, float age, float seconds, int n) {
    const float u = age / seconds;
    const float rise = 0.9f * (1 - (1 - u) * (1 - u) * (1 - u));  // world units, easing out
    int glyphs[3] = {kPlusGlyph, n % 10, 0}, g = 2;
    if (n >= 10) glyphs[1] = n / 10, glyphs[2] = n % 10, g = 3;
    // Lit cells on a grid with a one-cell margin for the outline.
    constexpr int kRows = 7, kCols = 1 + 3 * 4 + 2 + 1;
    char grid[kRows][kCols] = {};
    const int cols = 1 + 3 * g + (g - 1) + 1;
    for (int k = 0; k < g; ++k)
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
          if (kGlyphs[glyphs[k]][r][c] == '#') grid[r + 1][1 + 4 * k + c] = '#';
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (grid[r][c] == '#') continue;
        const bool edge =
            (r > 0 && grid[r - 1][c] == '#') || (r + 1 < kRows && grid[r + 1][c] == '#') ||
            (c > 0 && grid[r][c - 1] == '#') || (c + 1 < cols && grid[r][c + 1] == '#');
        if (edge) grid[r][c] = 'o';
      }
    const Vec2 centre = view.worldToOutput(at + Vec2{0, 0.9f + rise});  // from head height
    const float cell = std::max(1.0f, std::round(2 * artPx));
    const float x0 = std::round(centre.x - static_cast<float>(cols) * cell / 2);
    const float y0 = std::round(centre.y - static_cast<float>(kRows) * cell / 2);
    const uint8_t a = fade(u, 0.7f);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < cols;) {
        const char k = grid[r][c];
        int j = c;
        while (j < cols && grid[r][j] == k) ++j;
        if (k) {
          Rgba col = k == 'o' ? kGoldOutline : (r <= 2 ? kGold.colors[2] : kGold.colors[1]);
          col.a = a;
          rect(x0 + static_cast<float>(c) * cell, y0 + static_cast<float>(r) * cell,
               static_cast<float>(j - c) * cell, cell, col);
        }
        c = j;
      }
  }

  // A shaft of light standing on `at` up to the top of the picture, narrowing away: three
  // nested columns, faint outside, bright inside, on whole art pixels.
  void beam(Vec2 at, float age, float seconds, float halfWidth, const Palette& pal) {
    if (age >= seconds) return;
    const float u = age / seconds;
    const Vec2 foot = view.worldToOutput(at);
    const float px = std::max(1.0f, std::round(artPx));
    const float top = static_cast<float>(clip.y);
    constexpr float kWidth[] = {1.0f, 0.62f, 0.3f};
    constexpr float kAlpha[] = {70, 120, 210};
    for (int k = 0; k < 3; ++k) {
      const float half = std::round(halfWidth * (1 - u) * kWidth[k] / kArtPixel) * px;
      if (half < px) continue;
      Rgba c = pal.colors[static_cast<size_t>(k)];
      c.a = static_cast<uint8_t>(std::lround(kAlpha[k] * (1 - u)));
      const float x = std::round(foot.x) - half;
      rect(x, top, 2 * half, std::round(foot.y) - top, c);
    }
  }

  // Red bands along the picture's edges, stronger towards the edge, none overlapping.
  void edges(float age, float seconds) {
    if (age >= seconds) return;
    const float u = age / seconds;
    const float peak = 170 * (1 - u) * (1 - u);
    const float band = std::max(2.0f, std::round(static_cast<float>(clip.h) * 0.016f));
    const float x = static_cast<float>(clip.x), y = static_cast<float>(clip.y);
    const float w = static_cast<float>(clip.w), h = static_cast<float>(clip.h);
    constexpr float kBands[] = {1.0f, 0.62f, 0.36f, 0.16f};
    for (int b = 0; b < 4; ++b) {
      Rgba c = kEdgeRed;
      c.a = static_cast<uint8_t>(std::lround(peak * kBands[b]));
      if (c.a == 0) continue;
      const float in = band * static_cast<float>(b);
      rect(x + in, y + in, w - 2 * in, band, c);                               // top
      rect(x + in, y + h - in - band, w - 2 * in, band, c);                    // bottom
      rect(x + in, y + in + band, band, h - 2 * in - 2 * band, c);             // left
      rect(x + w - in - band, y + in + band, band, h - 2 * in - 2 * band, c);  // right
    }
  }
};

Effects::Effects(Engine& world) : world_(world), scene_(world.scenesLoaded()) {}

double Effects::now() const {
  return world_.time().time();
}

float Effects::seconds(EffectKind kind) {
  // Sparks, Debris, Pop, Burst, Portal, Hurt
  constexpr float kSeconds[] = {0.3f, 0.8f, 0.8f, 0.65f, 1.1f, 0.5f};
  return kSeconds[static_cast<size_t>(kind)];
}

uint64_t Effects::spawn(EffectKind kind, Vec2 at, const Palette& palette) {
  dropEnded();
  const uint64_t frame = world_.time().frame();
  if (frame != frame_) frame_ = frame, inFrame_ = 0;
  if (effects_.size() >= kMaxEffects) effects_.erase(effects_.begin());
  const uint64_t seed = mix(mix(world_.config().seed, frame), inFrame_++);
  Effect e{kind, at, now(), seed, palette, nextId_};
  if (kind == EffectKind::Pop)
    for (auto it = effects_.rbegin(); it != effects_.rend(); ++it)
      if (it->kind == EffectKind::Pop && !it->quiet && e.start - it->start < kComboSeconds) {
        e.count = std::min(it->count + 1, kMaxCombo);
        it->quiet = true;
        break;
      }
  effects_.push_back(e);
  return nextId_++;
}

void Effects::become(uint64_t id, EffectKind kind, Vec2 at, const Palette& palette) {
  for (Effect& e : effects_)
    if (e.id == id && world_.scenesLoaded() == scene_) {
      e.kind = kind, e.at = at, e.palette = palette;
      return;
    }
  spawn(kind, at, palette);
}

void Effects::dropEnded() {
  if (world_.scenesLoaded() != scene_) {
    scene_ = world_.scenesLoaded();
    effects_.clear();
  }
  const double t = now();
  effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                [t](const Effect& e) { return t - e.start >= seconds(e.kind); }),
                 effects_.end());
}

std::vector<EffectKind> Effects::showing() {
  dropEnded();
  std::vector<EffectKind> kinds;
  for (const Effect& e : effects_) kinds.push_back(e.kind);
  return kinds;
}

Vec2 Effects::cameraOffset() const {
  if (world_.scenesLoaded() != scene_) return {};
  const double t = now();
  for (auto it = effects_.rbegin(); it != effects_.rend(); ++it) {
    if (it->kind != EffectKind::Hurt) continue;
    const float age = static_cast<float>(t - it->start);
    if (age >= kShakeSeconds || !options::flag(world_.prefs(), options::kScreenShake)) break;
    const float u = age / kShakeSeconds, k = kShakeUnits * (1 - u) * (1 - u);
    const float phase = static_cast<float>(it->seed >> 40) * (1.0f / 16777216.0f) * 2 * kPi;
    return {k * std::sin(2 * kPi * 23 * age + phase),
            0.7f * k * std::sin(2 * kPi * 31 * age + 2 * phase)};
  }
  return {};
}

void Effects::append(const DrawView& view, DrawList& out) {
  dropEnded();
  if (effects_.empty()) return;
  ClipRect clip = out.clips[view.viewClip];
  if (clip.w < 0) clip = {0, 0, out.outW, out.outH};  // no clip: the whole output
  Painter paint{view, out, kArtPixel * view.pixelsPerUnit * view.layout->scale(), clip};
  const double t = now();
  for (const Effect& e : effects_) {
    const float age = static_cast<float>(t - e.start);
    Stream rng(e.seed);
    switch (e.kind) {
      case EffectKind::Sparks:
        paint.mark(e.at, age, 3);
        paint.spray(rng, {8, 0, 360, 3.5f, 7, 0.12f, 0.28f, 8, 6, 1, 2}, e.at, age, kSparks);
        break;
      case EffectKind::Debris:
        paint.mark(e.at, age, 5);
        paint.ring(e.at, age, 0.2f, 10, 0.1f, 0.75f, 1, kSparks);
        paint.spray(rng, {5, 40, 140, 0.3f, 0.9f, 0.4f, 0.6f, -1.2f, 1.5f, 3, 5, 0, {0.2f, 0.12f}},
                    e.at, age, kSmoke);
        paint.spray(rng, {12, 5, 175, 2.5f, 6, 0.4f, 0.65f, 14, 1, 2, 3, 0, {0.1f, 0.05f}, true},
                    e.at, age, e.palette);
        paint.spray(rng, {8, 0, 360, 4, 8, 0.1f, 0.25f, 8, 6, 1, 2}, e.at, age, kSparks);
        break;
      case EffectKind::Pop:
        paint.spray(rng, {8, 0, 360, 2.8f, 3.4f, 0.22f, 0.3f, 0, 5, 1, 2}, e.at, age, kGold);
        if (!e.quiet) paint.count(e.at, age, seconds(e.kind), e.count);
        break;
      case EffectKind::Burst:
        paint.mark(e.at, age, 8);
        paint.ring(e.at, age, 0.4f, 20, 0.4f, 2.1f, 1, e.palette);
        paint.spray(rng, {22, 0, 360, 4, 10, 0.3f, 0.6f, 10, 2, 2, 4, 0, {0.3f, 0.3f}, true}, e.at,
                    age, e.palette);
        paint.spray(rng, {12, 0, 360, 5, 10, 0.12f, 0.3f, 8, 6, 1, 2}, e.at, age, kSparks);
        break;
      case EffectKind::Portal:
        paint.beam(e.at + Vec2{0, -1.2f}, age, 0.6f, 0.75f, e.palette);
        paint.ring(e.at, age, 0.55f, 20, 0.3f, 1.8f, 1.45f, e.palette);
        paint.ring(e.at, age - 0.15f, 0.5f, 14, 0.2f, 1.2f, 1.45f, e.palette);
        paint.spray(rng, {18, 80, 100, 1, 2.2f, 0.45f, 0.8f, -0.6f, 0, 1, 2, 0.35f, {0.6f, 1}},
                    e.at, age, e.palette);
        break;
      case EffectKind::Hurt:
        paint.mark(e.at, age, 4);
        paint.spray(rng, {10, 0, 360, 2.5f, 5, 0.2f, 0.35f, 4, 4, 1, 2}, e.at, age, kBlood);
        paint.edges(age, 0.45f);
        break;
    }
  }
}

}  // namespace ember
