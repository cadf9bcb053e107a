/*
 * Builds the picture of a world as a draw list, compares it with the list last drawn, and
 * rasterises it with SDL. Sprite textures are kept by art id and text textures by a key of their
 * content, and both are made on demand, whether by prepare(), by the builder's measuring or by
 * drawing. Two counters serve as clocks for letting them go: prepare() calls for sprites and texts
 * of past scenes, builds for texts that fell out of use. A build must come before each
 * rasterise(), which swaps the two lists.
 */
#include "engine/sdl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/content/Assets.h"
#include "engine/media/AnimationController.h"
#include "engine/media/Animator.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteBaker.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember::sdl {

// Must run while the SDL renderer still exists, because destroying that frees its textures too.
// The renderer itself is not destroyed here.
Renderer::~Renderer() {
  for (Tex& t : textures_) SDL_DestroyTexture(t.tex);
  for (auto& [_, t] : texts_) SDL_DestroyTexture(t.tex);
  if (font_) TTF_CloseFont(font_);
}

// Old textures go before the pointer changes, as a texture works only with the renderer that made
// it. The font stays open, since it is not tied to a renderer, and sprites and texts are made
// again when next asked for.
void Renderer::rebind(SDL_Renderer* r) {
  for (Tex& t : textures_) {
    if (t.tex) SDL_DestroyTexture(t.tex);
    t = Tex{};
  }
  for (auto& [_, t] : texts_) SDL_DestroyTexture(t.tex);
  texts_.clear();
  bytes_ = 0;
  r_ = r;
  invalidate();
}

bool Renderer::init(const Assets& assets, const std::string& contentDir, std::string&,
                    std::string& warning) {
  art_.load(assets);
  textures_.assign(art_.size(), Tex{});
  fontPath_ = contentDir + "/fonts/DejaVuSans-Bold.ttf";
  if (!TTF_WasInit() && TTF_Init() != 0) {
    warning = std::string("no text: SDL_ttf does not start (") + TTF_GetError() + ")";
  } else if ((font_ = TTF_OpenFont(fontPath_.c_str(), 24))) {
    // Just the size the face is opened at; font() changes it as text runs ask for others.
    fontPx_ = 24;
    fontOk_ = true;
  } else {
    warning = "no text: cannot open the font " + fontPath_ + " (" + TTF_GetError() + ")";
  }
  // Applies to fills and lines, so that their alpha counts; textures get their own blend mode as
  // they are made.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  return true;
}

bool Renderer::build(Engine& world, int outW, int outH, const Motion* motion) {
  ++builds_;
  ScreenMetrics m = world.ui().screen().metrics();
  m.width = static_cast<float>(outW), m.height = static_cast<float>(outH);
  ScreenLayout lay(m);
  // The world's screen is set before the list is built, and the layout is read back from it, so
  // that drawing and pointer positions share one layout.
  if (outputIsTheScreen) {
    world.ui().setScreen(m);
    lay = world.ui().screen();
  }  // else a replay's game keeps the recorded screen; this only draws
  DrawOptions opt;
  opt.debugColliders = debugColliders;
  opt.hideTouchControls = hideTouchControls;
  opt.showKeyboardHints = showKeyboardHints;
  builder_.build(world, lay, opt, motion, DrawListBuilder::Clock::now(), next_);
  // The sweep runs on every 120th build, so a text outlives its limit by a while: one last used at
  // build 130 is kept at 240 (110 builds unused) and goes at 360.
  if (builds_ % kTextFrames == 0) evictText();
  return !(next_ == drawn_);
}

bool Renderer::buildUnder(Engine& under, Engine& world, const char* overTag, int outW, int outH) {
  ++builds_;
  ScreenMetrics m = under.ui().screen().metrics();
  m.width = static_cast<float>(outW), m.height = static_cast<float>(outH);
  DrawOptions opt;
  opt.hideTouchControls = true;  // the run as it went, not the fingers on it
  opt.showKeyboardHints = false;
  opt.layers = false;
  const auto now = DrawListBuilder::Clock::now();
  builder_.build(under, ScreenLayout(m), opt, nullptr, now, next_);
  ScreenMetrics own = world.ui().screen().metrics();
  own.width = m.width, own.height = m.height;
  if (outputIsTheScreen) world.ui().setScreen(own);
  DrawOptions top;
  top.onlyTag = overTag;
  builder_.build(world, ScreenLayout(own), top, nullptr, now, over_);
  // Appended after the watched run's items, so the tagged objects are drawn on top. Both lists
  // were built for the same moment, `now`.
  next_.append(over_);
  if (builds_ % kTextFrames == 0) evictText();
  return !(next_ == drawn_);
}

// --- textures

SDL_Texture* Renderer::texture(int32_t id, bool drawing) {
  // An id outside the table gives null, and rasterise() then skips that quad.
  if (id < 0 || static_cast<size_t>(id) >= textures_.size()) return nullptr;
  Tex& t = textures_[static_cast<size_t>(id)];
  if (t.tex) return t.tex;
  Bitmap b;
  std::string why;
  if (!art_.bake(id, b, why)) {
    SDL_Log("emberstone: sprite '%s' does not bake (%s); it is not drawn", art_.at(id).name.c_str(),
            why.c_str());
    return nullptr;
  }
  t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, b.w, b.h);
  if (!t.tex) return nullptr;
  SDL_UpdateTexture(t.tex, nullptr, b.px.data(), b.w * 4);
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeNearest);  // crisp pixel art
  ++made_;
  if (drawing) {
    ++madeWhileDrawing_;
    if (std::getenv("EMBER_PRESENT_STATS"))  // what a scene's preparation missed
      std::fprintf(stderr, "emberstone: sprite '%s' made as it was drawn\n",
                   art_.at(id).name.c_str());
  }
  // Four bytes a pixel: a 16 x 16 sprite adds 1024 to the count that releaseTextures() holds
  // against the budget.
  bytes_ += static_cast<size_t>(b.w) * b.h * 4;
  return t.tex;
}

void Renderer::needSprite(const std::string& name, std::vector<int32_t>& ids) const {
  const int32_t id = art_.id(name);
  // Names without an art id are dropped here, so prepare() can use the collected ids as indexes.
  // Duplicates do no harm: the second finds its texture already made.
  if (id >= 0) ids.push_back(id);
}

void Renderer::prepare(Engine& world) {
  // Counted up first, so marks set from here on differ from those of earlier scenes and from the
  // initial 0.
  ++prepares_;
  // While this is set, text() marks each entry it returns as needed by this scene; releaseTexts()
  // then drops the unmarked ones.
  preparing_ = true;
  std::vector<int32_t> ids;
  for (const char* always : {"button", "slider_track", "slider_fill", "slider_knob", "icon_rotate"})
    needSprite(always, ids);
  std::vector<const GameObject*> stack;
  for (GameObject* o : world.sceneOrder()) stack.push_back(o);
  for (GameObject* t : world.objects().sceneTemplates()) stack.push_back(t);
  for (GameObject* t : world.objects().sharedTemplates()) stack.push_back(t);
  const ScreenLayout& lay = world.ui().screen();
  while (!stack.empty()) {
    const GameObject& o = *stack.back();
    stack.pop_back();
    if (o.isTemplate())
      for (const GameObject* c : o.children()) stack.push_back(c);  // templates: whole trees
    if (o.sprite) needSprite(o.sprite->sprite, ids);
    if (o.image) needSprite(o.image->sprite, ids);
    if (o.button) needSprite(o.button->lockedSprite, ids), needSprite(o.button->lockedIcon, ids);
    // Takes the frames of all the controller's states, not just the current one, so a later change
    // of state finds its textures ready.
    if (o.animator)
      if (const ControllerAsset* c = world.animation().find(o.animator->controller))
        for (const AnimState& s : c->states)
          for (const std::string& f : s.frames) needSprite(f, ids);
    TextRun run;
    if (!o.isTemplate() && fontOk_ && builder_.labelRun(world, lay, o, run)) text(run);
  }
  preparing_ = false;
  releaseTexts();
  for (int32_t id : ids) {
    // Marked before releaseTextures() runs, so this scene's sprites are not candidates even when
    // they exceed the budget by themselves.
    textures_[static_cast<size_t>(id)].needed = prepares_;
    texture(id, false);
  }
  releaseTextures();
}

// Beyond the budget, the textures no scene needed for longest go first.
void Renderer::releaseTextures() {
  if (bytes_ <= kTextureBudget) return;
  std::vector<int32_t> old;
  // A sprite first made while drawing still carries an older mark, or 0, and so is among the first
  // to go.
  for (size_t i = 0; i < textures_.size(); ++i)
    if (textures_[i].tex && textures_[i].needed != prepares_)
      old.push_back(static_cast<int32_t>(i));
  std::sort(old.begin(), old.end(), [&](int32_t a, int32_t b) {
    return textures_[static_cast<size_t>(a)].needed < textures_[static_cast<size_t>(b)].needed;
  });
  for (int32_t id : old) {
    if (bytes_ <= kTextureBudget) break;
    Tex& t = textures_[static_cast<size_t>(id)];
    SDL_DestroyTexture(t.tex);
    t.tex = nullptr;
    // Takes off what texture() added from the baked bitmap; the count stays right as long as the
    // art table's size equals the bitmap's.
    bytes_ -= static_cast<size_t>(art_.at(id).w) * art_.at(id).h * 4;
  }
}

// --- texts

// One face for every size: each open face holds its own tables and glyph cache (about half a
// megabyte), and a text is rendered once and then kept as a texture anyway.
TTF_Font* Renderer::font(int px) {
  px = std::clamp(px, 6, 256);
  if (font_ && px != fontPx_ && TTF_SetFontSize(font_, px) == 0) fontPx_ = px;
  // Null also when the resize failed, so that a text is not rendered at the wrong size and cached
  // under the right one.
  return font_ && fontPx_ == px ? font_ : nullptr;
}

const Renderer::Text* Renderer::text(const TextRun& run) {
  // The key holds what shapes the pixels. The text comes last because it may itself contain '|',
  // which the numbers before it cannot. Colour is left out: texts are rendered white and tinted in
  // copy(), so one texture serves every colour.
  std::string key = std::to_string(run.px) + '|' + std::to_string(run.wrap) + '|' +
                    std::to_string(run.align) + '|' + std::to_string(run.outline) + '|' + run.text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* f = font(run.px);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, run.align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : run.align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
    TTF_SetFontOutline(f, run.outline);
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(
        f, run.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(run.wrap));
    // The one face is shared by all texts, so an outline left set would carry over to later use of
    // it.
    TTF_SetFontOutline(f, 0);
    Text t;
    if (surf) {
      t.tex = SDL_CreateTextureFromSurface(r_, surf);
      t.w = surf->w, t.h = surf->h;
      SDL_FreeSurface(surf);
      if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    }
    // Stored even when rendering failed, with a null texture, so the failure is not repeated on
    // each call; callers must check `tex`. The returned pointer stays valid as other texts are
    // added, until this entry is erased.
    it = texts_.emplace(std::move(key), t).first;
  }
  it->second.lastUsed = builds_;
  if (preparing_) it->second.prepared = prepares_;
  return &it->second;
}

bool Renderer::measure(const TextRun& run, int& w, int& h) {
  if (!fontOk_) return false;
  const Text* t = text(run);
  // On false, `w` and `h` are left untouched.
  if (!t || !t->tex) return false;
  w = t->w, h = t->h;
  return true;
}

void Renderer::releaseTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.prepared != prepares_) {
      SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::evictText() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (builds_ - it->second.lastUsed > kTextFrames) {
      SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- rasterising

void Renderer::copy(SDL_Texture* t, const DrawItem& it, const SDL_Rect* src) {
  // The tint and alpha stay with the texture, which several items may share, so they are set for
  // each copy.
  SDL_SetTextureColorMod(t, it.color.r, it.color.g, it.color.b);
  SDL_SetTextureAlphaMod(t, it.color.a);
  const SDL_FRect dst{it.dst.x, it.dst.y, it.dst.w, it.dst.h};
  // The flip flags take effect only together with kRotating. The null centre turns the picture
  // about the middle of its target rectangle.
  if (it.flags & kRotating) {
    const int flip =
        (it.flags & kFlipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flags & kFlipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r_, t, src, &dst, it.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopyF(r_, t, src, &dst);
  }
}

void Renderer::rasterise() {
  // Clip 0 stands for the whole output, matching the reset below, so items with clip 0 at the
  // start need no change. A negative width also means no clipping.
  uint16_t clip = 0;
  SDL_RenderSetClipRect(r_, nullptr);
  for (const DrawItem& it : next_.items) {
    if (it.kind != DrawKind::Clear && it.clip != clip) {
      clip = it.clip;
      const ClipRect& c = next_.clips[clip];
      const SDL_Rect rect{c.x, c.y, c.w, c.h};
      SDL_RenderSetClipRect(r_, c.w < 0 ? nullptr : &rect);
    }
    switch (it.kind) {
      case DrawKind::Clear:
        SDL_SetRenderDrawColor(r_, it.color.r, it.color.g, it.color.b, it.color.a);
        SDL_RenderClear(r_);
        break;
      case DrawKind::Fill: {
        SDL_SetRenderDrawColor(r_, it.color.r, it.color.g, it.color.b, it.color.a);
        const SDL_FRect dst{it.dst.x, it.dst.y, it.dst.w, it.dst.h};
        SDL_RenderFillRectF(r_, &dst);
        break;
      }
      case DrawKind::Quad:
        if (SDL_Texture* t = texture(it.image, true)) {
          const SDL_Rect src{static_cast<int>(it.src.x), static_cast<int>(it.src.y),
                             static_cast<int>(it.src.w), static_cast<int>(it.src.h)};
          // A source without width means the whole texture.
          copy(t, it, it.src.w > 0 ? &src : nullptr);
        }
        break;
      case DrawKind::Text:
        if (const Text* t = text(next_.texts[static_cast<size_t>(it.image)]); t && t->tex)
          copy(t->tex, it, nullptr);
        break;
      case DrawKind::Lines: {
        SDL_SetRenderDrawColor(r_, it.color.r, it.color.g, it.color.b, it.color.a);
        // The points are handed to SDL in place, so both types must have the same layout.
        static_assert(sizeof(DrawPoint) == sizeof(SDL_FPoint));
        SDL_RenderDrawLinesF(r_, reinterpret_cast<const SDL_FPoint*>(&next_.points[it.first]),
                             static_cast<int>(it.count));
        break;
      }
    }
  }
  SDL_RenderSetClipRect(r_, nullptr);
  // The list just drawn becomes the one to compare with, and `next_` now holds the older one until
  // the next build replaces it.
  std::swap(drawn_, next_);
}

}  // namespace ember::sdl
