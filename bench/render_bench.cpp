// Drawing cost of the SDL back end: 500 textured, rotated, tinted sprites at 1280x720 through
// our Renderer (reading the World, sorting, camera mapping) next to a bare SDL2 loop drawing the
// same sprites straight from an array. Needs a display (run under xvfb-run); each iteration
// reads one pixel back so that the GPU work is counted, not only the queueing.
#ifdef EMBER_HAVE_SDL
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/content/Assets.h"
#include "engine/input/Input.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteBaker.h"
#include "engine/scene/Engine.h"
#include "engine/sdl/Renderer.h"

namespace {

// Not a multiple of the six names below: 500 = 6 * 83 + 2, so the first two pictures are drawn 84
// times, the others 83.
constexpr int kSprites = 500;
const char* const kArt[] = {"shuriken", "ninja_run_0", "fireball", "stone", "kunai", "coin_0"};

// Both benchmarks open their own, so they measure on the same kind of window and renderer. Check
// ok before using r: it stays false when video, window or renderer fails.
struct Window {
  SDL_Window* win = nullptr;
  SDL_Renderer* r = nullptr;
  bool ok = false;
  SDL_RendererInfo info{};
  Window() {
    // Has to come before SDL_CreateRenderer, which reads the hint. It is only a preference, so the
    // label reports the driver actually obtained.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    win = SDL_CreateWindow("render bench", 0, 0, 1280, 720, 0);
    if (win) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);  // no vsync
    ok = r != nullptr;
    if (ok) SDL_GetRendererInfo(r, &info);
    TTF_Init();
  }
  ~Window() {
    if (r) SDL_DestroyRenderer(r);
    if (win) SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The pixel's value is thrown away; the read matters because it cannot finish before the queued
  // drawing has.
  void sync() {  // wait for the GPU: read one pixel back
    Uint32 px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA8888, &px, 4);
  }
};

struct Placed {
  float x, y, angle;  // logical pixels, degrees
  int art;
};

// The fixed seed gives both benchmarks the same sprites. The 40 pixel margin exceeds a turned 48
// pixel square's half diagonal (about 34), so the window's edge never clips one.
std::vector<Placed> layout() {
  ember::Random rnd(7);
  std::vector<Placed> v;
  for (int i = 0; i < kSprites; ++i)
    v.push_back({rnd.range(40.0f, 1240.0f), rnd.range(40.0f, 680.0f), rnd.range(0.0f, 360.0f),
                 i % static_cast<int>(std::size(kArt))});
  return v;
}

void BM_RendererSprites(benchmark::State& state) {
  Window w;
  if (!w.ok) return state.SkipWithError("no display (run under xvfb-run)");
  ember::Engine world({EMBER_CONTENT_DIR, "", 1});
  std::string err, warn;
  if (!world.assets().load(EMBER_CONTENT_DIR, err)) return state.SkipWithError(err.c_str());
  const float ppu = world.input().pixelsPerUnit;
  for (const Placed& p : layout()) {
    ember::GameObject& o = world.createObject("S");
    // The window's centre becomes the origin and y turns upwards: pixel (40, 40) goes to (-600 /
    // ppu, 320 / ppu).
    o.transform.setPosition({(p.x - 640) / ppu, (360 - p.y) / ppu, 0});
    o.transform.setLocalRotation(p.angle);
    o.sprite = std::make_unique<ember::Sprite>();
    o.sprite->sprite = kArt[p.art];
    o.sprite->size = {48 / ppu, 48 / ppu};
    o.sprite->tint = {1, 1, 1, 0.9f};
  }
  // Declared after w and world, so it is destroyed before both.
  ember::sdl::Renderer renderer(w.r);
  if (!renderer.init(world.assets(), EMBER_CONTENT_DIR, err, warn))
    return state.SkipWithError(err.c_str());
  for (auto _ : state) {
    renderer.draw(world, 1280, 720);
    SDL_RenderPresent(w.r);
    w.sync();
  }
  state.counters["sprites"] = renderer.spritesDrawn();
  state.SetLabel(w.info.name);
}

void BM_BareSdlSprites(benchmark::State& state) {
  Window w;
  if (!w.ok) return state.SkipWithError("no display (run under xvfb-run)");
  ember::Assets assets;
  std::string err;
  if (!assets.load(EMBER_CONTENT_DIR, err)) return state.SkipWithError(err.c_str());
  // Filled in kArt's order, so that Placed::art indexes it directly.
  std::vector<SDL_Texture*> tex;
  for (const char* name : kArt) {
    ember::Bitmap b;
    nlohmann::json def;
    assets.recipe("sprite", name, def);
    ember::bakeSprite(def, b, err);
    SDL_Texture* t =
        SDL_CreateTexture(w.r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, b.w, b.h);
    SDL_UpdateTexture(t, nullptr, b.px.data(), b.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    tex.push_back(t);
  }
  const auto sprites = layout();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(w.r, 0, 0, 0, 255);
    SDL_RenderClear(w.r);
    // Neighbouring sprites never share a picture (art is i % 6), so the texture changes at every
    // copy.
    for (const Placed& p : sprites) {
      SDL_Texture* t = tex[static_cast<size_t>(p.art)];
      SDL_SetTextureColorMod(t, 255, 255, 255);
      // Matches the other benchmark's tint: 0.9 * 255 = 229.5, rounded to 230.
      SDL_SetTextureAlphaMod(t, 230);
      // Placed holds the centre, SDL wants the top left corner: x = 100 covers 76 to 124.
      const SDL_FRect d{p.x - 24, p.y - 24, 48, 48};
      // SDL turns clockwise for positive angles, hence the minus; the null centre turns the sprite
      // about its middle.
      SDL_RenderCopyExF(w.r, t, nullptr, &d, -p.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(w.r);
    w.sync();
  }
  // Must run while w still holds the renderer that owns these textures.
  for (SDL_Texture* t : tex) SDL_DestroyTexture(t);
  state.SetLabel(w.info.name);
}

}  // namespace

BENCHMARK(BM_BareSdlSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RendererSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif
