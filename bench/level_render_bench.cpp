// Drawing a real level: the busiest picture of Level1..Level3 (each run headless to a number of
// frames; the one with the most sprites on screen wins) drawn by our Renderer at 1280x720 with
// the OpenGL renderer, next to a bare SDL2 loop drawing the same sprites (same textures, boxes,
// angles and tints, straight from an array, every one through the rotating copy). Goal: at most
// 1.3x the bare loop (wall time). Needs a display (xvfb-run); each iteration reads one pixel back
// so that the GPU work is counted, not only the queueing.
#ifdef EMBER_HAVE_SDL
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteBaker.h"
#include "engine/scene/Engine.h"
#include "engine/sdl/InputMap.h"
#include "engine/sdl/Renderer.h"
#include "engine/ui/Ui.h"

namespace {

using namespace ember;

struct GlWindow {
  SDL_Window* win = nullptr;
  SDL_Renderer* r = nullptr;
  SDL_RendererInfo info{};
  GlWindow() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    win = SDL_CreateWindow("level render bench", 0, 0, 1280, 720, 0);
    if (win) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);  // no vsync
    if (r) SDL_GetRendererInfo(r, &info);
    TTF_Init();
  }
  ~GlWindow() {
    if (r) SDL_DestroyRenderer(r);
    if (win) SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ok() const { return r != nullptr; }
  void sync() {  // wait for the GPU: read one pixel back
    Uint32 px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA8888, &px, 4);
  }
};

Vec2 worldScale(const GameObject& o) {
  Vec2 s{1, 1};
  for (const GameObject* p = &o; p; p = p->parent())
    s = {s.x * p->transform.localScale().x, s.y * p->transform.localScale().y};
  return s;
}

// One sprite of the level's picture as the bare loop draws it (logical pixels, y down).
struct Shot {
  std::string art;
  SDL_FRect dst;
  float angle;  // degrees clockwise
  SDL_RendererFlip flip;
  Color tint;
};

// The level's sprites where the Renderer puts them: world sprites through the camera (those on
// the picture), then on-screen images and sprites (canvases at the origin, 1280x720 reference).
std::vector<Shot> shotsOf(Engine& w) {
  std::vector<std::pair<std::pair<int, int>, Shot>> world;  // by (sorting layer, order)
  std::vector<Shot> screen;
  const Input& in = w.input();
  for (GameObject* o : w.sceneOrder()) {
    if (!o->activeInHierarchy() || o->destroyed()) continue;
    const Vec2 s = worldScale(*o);
    const int flip = (s.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.y < 0 ? SDL_FLIP_VERTICAL : 0);
    const float angle = -o->transform.rotation();
    const Vec3 p = o->transform.position();
    if (!o->onScreen()) {
      if (!o->sprite || o->sprite->tint.a <= 0) continue;
      std::string art = o->animator ? o->animator->currentSprite() : "";
      if (art.empty()) art = o->sprite->sprite;
      const Vec2 centre = sdl::screenToLogical((p.xy() - in.cameraCenter) * in.pixelsPerUnit);
      const Vec2 size{o->sprite->size.x * std::fabs(s.x) * in.pixelsPerUnit,
                      o->sprite->size.y * std::fabs(s.y) * in.pixelsPerUnit};
      const float reach = std::hypot(size.x, size.y) / 2;
      if (centre.x + reach < 0 || centre.x - reach > sdl::kLogicalW || centre.y + reach < 0 ||
          centre.y - reach > sdl::kLogicalH)
        continue;
      world.push_back({{o->sprite->sortingLayer, o->sprite->orderInLayer},
                       {art,
                        {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y},
                        angle,
                        static_cast<SDL_RendererFlip>(flip),
                        o->sprite->tint}});
    } else if ((o->image && !o->image->sprite.empty()) || o->sprite) {
      const std::string art = o->image ? o->image->sprite : o->sprite->sprite;
      const Vec2 base = o->rect ? o->rect->size : o->sprite ? o->sprite->size : Vec2{100, 100};
      const Vec2 size{base.x * std::fabs(s.x), base.y * std::fabs(s.y)};
      const Vec2 centre = sdl::screenToLogical(p.xy());
      screen.push_back({art,
                        {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y},
                        angle,
                        static_cast<SDL_RendererFlip>(flip),
                        o->image ? o->image->color : o->sprite->tint});
    }
  }
  std::stable_sort(world.begin(), world.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Shot> all;
  for (auto& [_, shot] : world) all.push_back(shot);
  all.insert(all.end(), screen.begin(), screen.end());
  return all;
}

// The earth level with the busiest picture: each of Level1..Level3 run headless to every 50th
// frame from 200 to 900, counted by the Renderer (the ninja stands still at the start).
struct Busiest {
  std::string scene;
  int frames = 0, sprites = 0;
};

Busiest findBusiest(GlWindow& win) {
  Busiest best;
  for (const char* scene : {"Level1", "Level2", "Level3"}) {
    Engine w({EMBER_CONTENT_DIR, "", 1});
    std::string err, warn;
    if (!w.loadContent(err) || !w.loadSceneNow(scene, err)) continue;
    sdl::Renderer renderer(win.r);
    if (!renderer.init(w.assets(), EMBER_CONTENT_DIR, err, warn)) continue;
    for (int f = 1; f <= 900; ++f) {
      w.frame();
      if (f < 200 || f % 50 != 0) continue;
      renderer.draw(w, 1280, 720);
      if (renderer.spritesDrawn() > best.sprites) best = {scene, f, renderer.spritesDrawn()};
    }
  }
  return best;
}

// The busiest level, loaded and run to its busiest frame.
std::unique_ptr<Engine> busyLevel(GlWindow& win, Busiest& b, std::string& err) {
  static Busiest found;  // the search draws too: done once for both benchmarks
  if (found.scene.empty()) found = findBusiest(win);
  b = found;
  if (b.scene.empty()) return err = "no level loads", nullptr;
  auto w = std::make_unique<Engine>(WorldConfig{EMBER_CONTENT_DIR, "", 1});
  if (!w->loadContent(err) || !w->loadSceneNow(b.scene, err)) return nullptr;
  for (int f = 0; f < b.frames; ++f) w->frame();
  return w;
}

void BM_LevelRenderer(benchmark::State& state) {
  GlWindow win;
  if (!win.ok()) return state.SkipWithError("no display (run under xvfb-run)");
  Busiest b;
  std::string err, warn;
  auto w = busyLevel(win, b, err);
  if (!w) return state.SkipWithError(err.c_str());
  sdl::Renderer renderer(win.r);
  if (!renderer.init(w->assets(), EMBER_CONTENT_DIR, err, warn))
    return state.SkipWithError(err.c_str());
  for (auto _ : state) {
    renderer.draw(*w, 1280, 720);
    SDL_RenderPresent(win.r);
    win.sync();
  }
  state.counters["sprites"] = renderer.spritesDrawn();
  state.counters["frame"] = b.frames;
  state.SetLabel(b.scene + " " + win.info.name);
}

void BM_BareSdlLevelSprites(benchmark::State& state) {
  GlWindow win;
  if (!win.ok()) return state.SkipWithError("no display (run under xvfb-run)");
  Busiest b;
  std::string err;
  auto w = busyLevel(win, b, err);
  if (!w) return state.SkipWithError(err.c_str());
  const std::vector<Shot> shots = shotsOf(*w);
  std::map<std::string, SDL_Texture*> tex;
  for (const Shot& s : shots) {
    if (tex.count(s.art)) continue;
    nlohmann::json def;
    Bitmap bm;
    if (!w->assets().recipe("sprite", s.art, def) || !bakeSprite(def, bm, err))
      return state.SkipWithError(s.art.c_str());
    SDL_Texture* t =
        SDL_CreateTexture(win.r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, bm.w, bm.h);
    SDL_UpdateTexture(t, nullptr, bm.px.data(), bm.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    tex[s.art] = t;
  }
  std::vector<SDL_Texture*> drawn;
  for (const Shot& s : shots) drawn.push_back(tex[s.art]);
  auto u8 = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  for (auto _ : state) {
    SDL_SetRenderDrawColor(win.r, 20, 16, 24, 255);
    SDL_RenderClear(win.r);
    for (size_t i = 0; i < shots.size(); ++i) {
      const Shot& s = shots[i];
      SDL_SetTextureColorMod(drawn[i], u8(s.tint.r), u8(s.tint.g), u8(s.tint.b));
      SDL_SetTextureAlphaMod(drawn[i], u8(s.tint.a));
      SDL_RenderCopyExF(win.r, drawn[i], nullptr, &s.dst, s.angle, nullptr, s.flip);
    }
    SDL_RenderPresent(win.r);
    win.sync();
  }
  for (auto& [_, t] : tex) SDL_DestroyTexture(t);
  state.counters["sprites"] = static_cast<double>(shots.size());
  state.counters["frame"] = b.frames;
  state.SetLabel(b.scene + " " + win.info.name);
}

}  // namespace

BENCHMARK(BM_BareSdlLevelSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LevelRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
#endif
