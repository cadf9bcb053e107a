// Drawn-only feedback: sparks, debris, coin pops, bursts, the portal's opening, a screen shake and
// a red edge flash, appended over the world of every picture (a DrawLayer). Feedback.h decides
// when one starts; this file only draws them.
//
// Nothing here is game state: the game, the recording and the dump never see an effect, and an
// effect never reads the game's random numbers. Each effect draws its particles from a stream of
// its own, seeded by the run's seed, the frame it started in and its place in that frame, so the
// same seed and inputs draw the same particles in every run. A particle's path is a function of
// its age (no per-frame simulation), worked out only when a picture is built: a world nobody
// draws pays nothing for effects.
//
// Effects age with the game clock (scaled time): a paused game holds them still, and a picture
// that no longer shows one is the same picture as before it, so a window that presents on change
// stops presenting when the last effect ends. A new scene drops every effect.
//
// Sizes are in art pixels (kArtPixel world units, the grid the sprites are drawn on), each
// particle a square on whole output pixels, so that effects look like the sprites beside them.
// The player's option "ScreenShake" (input/PlayerOptions.h) at 0 turns the screen shake off; the
// rest still shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"

namespace ember {

class Engine;

enum class EffectKind : uint8_t {
  Sparks,  // a struck thing that holds: a white hit mark and a few bright sparks
  Debris,  // a struck thing that breaks: chunks in its colours that fall, sparks and a puff
  Pop,     // a coin collected: a ring of gold glints and a "+1" that rises and fades
  Burst,   // a boss struck: a large spray in its colours, a widening ring, a hit mark
  Portal,  // a portal opening: two rings and glints rising through it
  Hurt,    // the ninja hurt: the screen shakes, its edges flash red, a red puff
};

// An opaque colour from 0xRRGGBB, as the art catalogue writes them.
constexpr Rgba rgb(uint32_t hex) {
  return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
          static_cast<uint8_t>(hex), 255};
}

// An effect's colours, dark to light (debris and bursts take the thing's own).
struct Palette {
  std::array<Rgba, 3> colors{};
};

class Effects final : public DrawLayer {
 public:
  static constexpr float kArtPixel = 1.0f / 24;  // world units
  static constexpr size_t kMaxEffects = 48;      // beyond it the oldest goes
  static constexpr float kShakeSeconds = 0.35f;
  static constexpr float kShakeUnits = 0.14f;  // the shake's largest offset, world units

  explicit Effects(Engine& world);

  // Starts an effect at `at` (world units) at this moment of the game clock; returns its id.
  uint64_t spawn(EffectKind kind, Vec2 at, const Palette& palette = {});
  // The effect `id` becomes one of `kind` at `at`, from its start (the sparks of a hit that
  // turns out to break the thing become its debris); started anew when it is gone.
  void become(uint64_t id, EffectKind kind, Vec2 at, const Palette& palette);
  // The kinds of the effects still drawn now, oldest first (ended ones are dropped as pictures
  // are built, or here), and how many have started since this service began.
  std::vector<EffectKind> showing();
  uint64_t started() const { return nextId_ - 1; }
  // How long an effect of `kind` shows, seconds of game time.
  static float seconds(EffectKind kind);

  Stage stage() const override { return Stage::AfterWorld; }
  void append(const DrawView& view, DrawList& out) override;
  Vec2 cameraOffset() const override;

 private:
  struct Effect {
    EffectKind kind;
    Vec2 at;
    double start;  // game clock, seconds
    uint64_t seed;
    Palette palette;
    uint64_t id;
    int count = 1;       // Pop: the coins it counts
    bool quiet = false;  // Pop: a newer pop carries its count on
  };
  struct Painter;

  double now() const;
  void dropEnded();

  Engine& world_;
  std::vector<Effect> effects_;
  uint64_t scene_ = 0;  // the world's scenesLoaded() the effects belong to
  uint64_t frame_ = 0;  // the frame of the last spawn, and the spawns in it so far
  uint32_t inFrame_ = 0;
  uint64_t nextId_ = 1;
};

}  // namespace ember
