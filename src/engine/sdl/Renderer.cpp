#include "engine/sdl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Notices.h"
#include "engine/content/Assets.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteBaker.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember::sdl {

namespace {

Uint8 u8(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Color times(Color c, float rgb, float a = 1) {
  return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a};
}

// The outermost canvas above `o`, or null.
const GameObject* screenRoot(const GameObject& o) {
  const GameObject* found = nullptr;
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->canvas) found = p;
  return found;
}

}  // namespace

Renderer::~Renderer() {
  for (auto& [_, t] : textures_) SDL_DestroyTexture(t.tex);
  for (auto& [_, t] : texts_) SDL_DestroyTexture(t.tex);
  for (auto& [_, f] : fonts_) TTF_CloseFont(f);
}

bool Renderer::init(const Assets& assets, const std::string& contentDir, std::string& error,
                    std::string& warning) {
  for (const auto& [name, def] : assets.all("sprite")) {
    Bitmap b;
    std::string why;
    if (!bakeSprite(def, b, why)) {
      error = contentDir + "/art/sprites.json: sprite '" + name + "': " + why;
      return false;
    }
    SDL_Texture* t =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, b.w, b.h);
    if (!t) {
      error = std::string("cannot make a texture for sprite '") + name + "': " + SDL_GetError();
      return false;
    }
    SDL_UpdateTexture(t, nullptr, b.px.data(), b.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // crisp pixel art
    textures_[name] = {t, b.w, b.h, b.slice};
  }
  fontPath_ = contentDir + "/fonts/DejaVuSans-Bold.ttf";
  notices_.setFont(fontPath_);
  if (!TTF_WasInit() && TTF_Init() != 0) {
    warning = std::string("no text: SDL_ttf does not start (") + TTF_GetError() + ")";
  } else if (TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), 24)) {
    fonts_[24] = f;
    fontOk_ = true;
  } else {
    warning = "no text: cannot open the font " + fontPath_ + " (" + TTF_GetError() + ")";
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  return true;
}

const Renderer::Tex* Renderer::texture(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = textures_.find(name);
  if (it != textures_.end()) return &it->second;
  if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
    missing_.push_back(name);
    SDL_Log("emberstone: no art for sprite '%s'; it is not drawn", name.c_str());
  }
  return nullptr;
}

SDL_FRect Renderer::toOutput(Vec2 c, Vec2 size) const {
  const Vec2 px = lay_.toOutput(c);
  const float w = size.x * lay_.scale(), h = size.y * lay_.scale();
  return {px.x - w / 2, px.y - h / 2, w, h};
}

void Renderer::draw(Engine& world, int outW, int outH) {
  ++frame_;
  spritesDrawn_ = 0;
  ScreenMetrics m = world.ui().screen().metrics();
  m.width = static_cast<float>(outW), m.height = static_cast<float>(outH);
  if (outputIsTheScreen) {
    world.ui().setScreen(m);
    lay_ = world.ui().screen();
  } else {
    lay_ = ScreenLayout(m);  // a replay's game keeps the recorded screen; this only draws
  }
  SDL_RenderSetClipRect(r_, nullptr);
  if (lay_.portrait()) {
    drawTurnScreen(outW, outH);
  } else {
    const ScreenLayout::PixelRect v = lay_.viewPixels();
    const int x0 = static_cast<int>(std::lround(v.x)), y0 = static_cast<int>(std::lround(v.y));
    const SDL_Rect view{x0, y0, static_cast<int>(std::lround(v.x + v.w)) - x0,
                        static_cast<int>(std::lround(v.y + v.h)) - y0};
    // Black bars around the picture's ground colour; without bars one clear does both (a second
    // full-screen fill costs a software GL driver about a millisecond a picture).
    const bool bars = view.x > 0 || view.y > 0 || view.w < outW || view.h < outH;
    SDL_SetRenderDrawColor(r_, bars ? 0 : 20, bars ? 0 : 16, bars ? 0 : 24, 255);
    SDL_RenderClear(r_);
    if (bars) {
      SDL_SetRenderDrawColor(r_, 20, 16, 24, 255);
      SDL_RenderFillRect(r_, &view);
    }
    SDL_RenderSetClipRect(r_, &view);
    drawWorld(world);
    drawScreen(world);
    if (debugColliders) drawColliders(world);
    SDL_RenderSetClipRect(r_, nullptr);
  }
  notices_.draw(world.notices(), outW, outH);  // over the bars (and the upright screen) too
  if (frame_ % 120 == 0) evictText();
}

// Taller than wide: the game would shrink to a strip, so it asks to be turned instead.
void Renderer::drawTurnScreen(int outW, int outH) {
  SDL_SetRenderDrawColor(r_, 20, 16, 24, 255);
  SDL_RenderClear(r_);
  const float side = static_cast<float>(std::min(outW, outH));
  const float cx = outW / 2.0f, cy = outH / 2.0f;
  if (const Tex* t = texture("icon_rotate")) {
    const float s = std::round(side * 0.4f);
    drawTexture(*t, {std::round(cx - s / 2), std::round(cy - s * 0.7f), s, s}, Color{}, 0, false,
                false);
  }
  if (!fontOk_) return;
  const int px = std::max(12, static_cast<int>(std::lround(side / 22)));
  float y = std::round(cy + side * 0.12f);
  for (auto [line, k] :
       {std::pair{"Turn your phone sideways", 1.0f}, std::pair{"to play", 0.75f}}) {
    const Text* t = text(static_cast<int>(std::lround(px * k)), 0, 0, line);
    if (!t || !t->tex) continue;
    const SDL_FRect dst{std::round(cx - t->w / 2.0f), y, static_cast<float>(t->w),
                        static_cast<float>(t->h)};
    SDL_SetTextureColorMod(t->tex, 255, 245, 220);
    SDL_SetTextureAlphaMod(t->tex, 255);
    SDL_RenderCopyF(r_, t->tex, nullptr, &dst);
    y += t->h;
  }
}

// --- world

void Renderer::drawWorld(Engine& world) {
  const auto& order = world.sceneOrder();
  items_.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    GameObject* o = order[i];
    if (!o->sprite || !o->activeInHierarchy() || o->destroyed() || o->onScreen()) continue;
    if (hidden(*o)) continue;
    items_.push_back({o->sprite->sortingLayer, o->sprite->orderInLayer, i, o});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  const Input& in = world.input();
  const float ppu = in.pixelsPerUnit;
  const ScreenLayout::PixelRect view = lay_.viewPixels();
  for (const Item& it : items_) {
    const GameObject& o = *it.obj;
    const Sprite& sp = *o.sprite;
    const Tex* t = nullptr;
    if (o.animator) {
      const std::string frame = o.animator->currentSprite();
      if (!frame.empty()) t = texture(frame);
    }
    if (!t) t = texture(sp.sprite);
    if (!t || sp.tint.a <= 0) continue;
    const Vec3 p = o.transform.position();
    const Vec2 scale = o.transform.lossyScale().xy();
    const Vec2 screen = (p.xy() - in.cameraCenter) * ppu;
    const Vec2 size{sp.size.x * std::fabs(scale.x) * ppu, sp.size.y * std::fabs(scale.y) * ppu};
    const SDL_FRect dst = toOutput(screen, size);
    // Off the picture (allowing for any rotation): skip.
    const float reach = std::hypot(dst.w, dst.h) / 2, cx = dst.x + dst.w / 2,
                cy = dst.y + dst.h / 2;
    if (cx + reach < view.x || cx - reach > view.x + view.w || cy + reach < view.y ||
        cy - reach > view.y + view.h)
      continue;
    if (sp.tiled)
      drawTiled(*t, dst, sp.textureOffset("_MainTex"), sp.tint);
    else
      drawTexture(*t, dst, sp.tint, -o.transform.rotation(), scale.x < 0, scale.y < 0);
    ++spritesDrawn_;
  }
}

void Renderer::drawTexture(const Tex& t, const SDL_FRect& dst, Color c, float angle, bool flipX,
                           bool flipY) {
  if (t.slice > 0 && angle == 0) {
    drawNineSlice(t, dst, c);
    return;
  }
  SDL_SetTextureColorMod(t.tex, u8(c.r), u8(c.g), u8(c.b));
  SDL_SetTextureAlphaMod(t.tex, u8(c.a));
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r_, t.tex, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::drawTiled(const Tex& t, const SDL_FRect& dst, Vec2 offset, Color c) {
  if (dst.w <= 0 || dst.h <= 0) return;
  // Whole repeats at fractional positions, cut to the box by the clip rectangle: the scroll
  // stays smooth at any speed (no rounding to whole texels).
  SDL_Rect clip, box{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                     static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  SDL_RenderGetClipRect(r_, &clip);
  SDL_Rect both;
  if (!SDL_IntersectRect(&clip, &box, &both)) return;
  SDL_RenderSetClipRect(r_, &both);
  SDL_SetTextureColorMod(t.tex, u8(c.r), u8(c.g), u8(c.b));
  SDL_SetTextureAlphaMod(t.tex, u8(c.a));
  // One repeat is as tall as the box; the offset is in repeats (1 = one whole texture), and a
  // positive offset moves the picture left (and down for y).
  const float rw = dst.h * static_cast<float>(t.w) / static_cast<float>(t.h), rh = dst.h;
  const float ox = offset.x - std::floor(offset.x), oy = offset.y - std::floor(offset.y);
  // Edges snapped to whole pixels, each repeat starting where the last ended: no seams.
  const float x0 = dst.x - ox * rw, y0 = dst.y - (oy > 0 ? (1 - oy) * rh : 0);
  for (int j = 0; y0 + j * rh < dst.y + dst.h; ++j) {
    const float ya = std::round(y0 + j * rh), yb = std::round(y0 + (j + 1) * rh);
    for (int i = 0; x0 + i * rw < dst.x + dst.w; ++i) {
      const float xa = std::round(x0 + i * rw), xb = std::round(x0 + (i + 1) * rw);
      const SDL_FRect d{xa, ya, xb - xa, yb - ya};
      SDL_RenderCopyF(r_, t.tex, nullptr, &d);
    }
  }
  SDL_RenderSetClipRect(r_, &clip);
}

void Renderer::drawNineSlice(const Tex& t, const SDL_FRect& dst, Color c) {
  SDL_SetTextureColorMod(t.tex, u8(c.r), u8(c.g), u8(c.b));
  SDL_SetTextureAlphaMod(t.tex, u8(c.a));
  // Art pixels stay square at the size the box suggests, no larger than 4 logical pixels.
  float px = std::min(dst.w / t.w, dst.h / t.h);
  px = std::clamp(px, 1.0f, 4.0f * lay_.scale());
  const int b = t.slice;
  // Every edge on a whole output pixel: parts that meet at a fraction of a pixel leave a gap (or
  // a sampled neighbour) that reads as a thin dark seam once the picture is scaled down.
  const float x0 = std::round(dst.x), y0 = std::round(dst.y);
  const float x3 = std::round(dst.x + dst.w), y3 = std::round(dst.y + dst.h);
  const float bo = std::floor(std::min({b * px, (x3 - x0) / 2, (y3 - y0) / 2}) + 0.5f);
  const int sx[4] = {0, b, t.w - b, t.w}, sy[4] = {0, b, t.h - b, t.h};
  const float dx[4] = {x0, x0 + bo, x3 - bo, x3};
  const float dy[4] = {y0, y0 + bo, y3 - bo, y3};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      const SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopyF(r_, t.tex, &s, &d);
    }
}

void Renderer::drawBox(const SDL_FRect& dst, Color c) {
  SDL_SetRenderDrawColor(r_, u8(c.r), u8(c.g), u8(c.b), u8(c.a));
  SDL_RenderFillRectF(r_, &dst);
}

// --- screen

bool Renderer::hidden(const GameObject& o) const {
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (hideTouchControls && p->tag() == kTouchControlTag) return true;
    if (!showKeyboardHints && p->tag() == kKeyboardHintTag) return true;
  }
  return false;
}

bool Renderer::place(const Ui& ui, const GameObject& o, Vec2 size, Placed& out) const {
  Ui::Placement pl;
  if (!ui.placement(o, pl)) return false;
  const GameObject* root = pl.canvas;
  const Vec2 pos = pl.position, scale = pl.scale;
  const float rot = pl.rotation;
  // A canvas made for another reference resolution is fitted into ours.
  const Vec2 ref = root->canvas->referenceResolution;
  const float k = (ref.x > 0 && ref.y > 0)
                      ? std::min(ScreenLayout::kRefW / ref.x, ScreenLayout::kRefH / ref.y)
                      : 1;
  out.centre = pos * k;
  out.size = {size.x * std::fabs(scale.x) * pl.boxScale.x * k,
              size.y * std::fabs(scale.y) * pl.boxScale.y * k};
  out.angle = -rot;
  out.flipX = scale.x < 0;
  out.flipY = scale.y < 0;
  return true;
}

void Renderer::drawScreen(Engine& world) {
  const auto& order = world.sceneOrder();
  screenItems_.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    const GameObject* o = order[i];
    if (o->canvas || !o->activeInHierarchy() || o->destroyed() || !o->onScreen()) continue;
    if (!(o->image || o->sprite || o->label || o->button || o->slider)) continue;
    if (hidden(*o)) continue;
    screenItems_.push_back({world.ui().canvasSortOrder(*o), i});
  }
  std::stable_sort(screenItems_.begin(), screenItems_.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [_, i] : screenItems_) {
    const GameObject& o = *order[i];
    Vec2 size =
        o.rect ? o.rect->size
               : (o.collider ? o.collider->size : (o.sprite ? o.sprite->size : RectBox{}.size));
    Placed p;
    if (!place(world.ui(), o, size, p)) continue;
    const SDL_FRect dst = toOutput(p.centre, p.size);
    float shade = 1, fade = 1;
    const std::string* imageSprite = o.image ? &o.image->sprite : nullptr;
    const std::string* lockIcon = nullptr;
    if (o.button) {
      // A locked button stays opaque: a see-through one shows the backdrop through it.
      if (!o.button->pressable) {
        if (!o.button->lockedSprite.empty())
          imageSprite = &o.button->lockedSprite;
        else
          shade = 0.7f;
        if (!o.button->lockedIcon.empty()) lockIcon = &o.button->lockedIcon;
      } else if (o.button->pressedLook) {
        shade = 0.72f;
      }
    }
    bool emptyFill = false;  // an empty fill bar: nothing but its label
    if (o.image) {
      const Image& im = *o.image;
      const Color c = times(im.color, shade, fade);
      if (im.filled) {
        if (im.fill() <= 0) emptyFill = true;
      }
      if (emptyFill) {
      } else if (im.filled) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(r_, &clip);
        const SDL_Rect part{
            static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)),
            static_cast<int>(std::ceil(dst.w * im.fill())), static_cast<int>(std::ceil(dst.h)) + 1};
        SDL_Rect both;
        if (SDL_IntersectRect(&clip, &part, &both)) {
          SDL_RenderSetClipRect(r_, &both);
          if (const Tex* t = texture(im.sprite))
            drawTexture(*t, dst, c, p.angle, p.flipX, p.flipY);
          else
            drawBox(dst, c);
          SDL_RenderSetClipRect(r_, &clip);
        }
      } else if (const Tex* t = texture(*imageSprite)) {
        drawTexture(*t, dst, c, p.angle, p.flipX, p.flipY);
      } else {
        drawBox(dst, c);
      }
      ++spritesDrawn_;
    } else if (o.sprite) {
      const Tex* t = nullptr;
      if (o.animator) {
        const std::string frame = o.animator->currentSprite();
        if (!frame.empty()) t = texture(frame);
      }
      if (!t) t = texture(o.sprite->sprite);
      if (t) drawTexture(*t, dst, times(o.sprite->tint, shade, fade), p.angle, p.flipX, p.flipY);
      ++spritesDrawn_;
    } else if (o.button) {
      if (const Tex* t = texture("button"))
        drawTexture(*t, dst, times(Color{}, shade, fade), 0, false, false);
    }
    if (lockIcon) {
      // Along the bottom edge, where a finished level shows its stars.
      const float side = std::min(dst.w, dst.h) * 0.3f;
      const SDL_FRect icon{dst.x + (dst.w - side) / 2, dst.y + dst.h * 0.84f - side / 2, side,
                           side};
      if (const Tex* t = texture(*lockIcon)) drawTexture(*t, icon, Color{}, 0, false, false);
    }
    if (o.slider) {
      const Slider& s = *o.slider;
      const float range = s.maxValue - s.minValue;
      const float f = range > 0 ? std::clamp((s.value() - s.minValue) / range, 0.0f, 1.0f) : 0;
      const SDL_FRect track{dst.x, dst.y + dst.h * 0.3f, dst.w, dst.h * 0.4f};
      if (const Tex* t = texture("slider_track")) drawTexture(*t, track, Color{}, 0, false, false);
      if (const Tex* t = texture("slider_fill"); t && f > 0)
        drawTexture(*t, {track.x, track.y, track.w * f, track.h}, Color{}, 0, false, false);
      const float knob = dst.h;
      if (const Tex* t = texture("slider_knob"))
        drawTexture(*t, {track.x + track.w * f - knob / 2, dst.y, knob, knob}, Color{}, 0, false,
                    false);
    }
    if (o.label && !o.label->text.empty()) {
      const GameObject* root = screenRoot(o);
      const Vec2 ref = root->canvas->referenceResolution;
      const float k = (ref.x > 0 && ref.y > 0)
                          ? std::min(ScreenLayout::kRefW / ref.x, ScreenLayout::kRefH / ref.y)
                          : 1;
      drawLabel(o, p, k * (p.size.y / std::max(size.y * k, 1e-6f)));
    }
  }
}

TTF_Font* Renderer::font(int px) {
  px = std::clamp(px, 6, 256);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), px);
  fonts_[px] = f;
  return f;
}

const Renderer::Text* Renderer::text(int px, int wrap, int align, const std::string& s) {
  std::string key =
      std::to_string(px) + '|' + std::to_string(wrap) + '|' + std::to_string(align) + '|' + s;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* f = font(px);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(
        f, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                     : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(wrap));
    Text t;
    if (surf) {
      t.tex = SDL_CreateTextureFromSurface(r_, surf);
      t.w = surf->w, t.h = surf->h;
      SDL_FreeSurface(surf);
      if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    }
    it = texts_.emplace(std::move(key), t).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void Renderer::drawLabel(const GameObject& o, const Placed& p, float uiScale) {
  if (!fontOk_) return;
  const Label& l = *o.label;
  const int px = static_cast<int>(std::lround(l.fontSize * uiScale * lay_.scale()));
  if (px < 4) return;
  const SDL_FRect box = toOutput(p.centre, p.size);
  const int wrap = o.rect ? std::max(1, static_cast<int>(box.w)) : 0;
  const Text* t = text(px, wrap, l.align, l.text);
  if (!t || !t->tex) return;
  const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
  float x = box.x + (box.w - w) / 2;
  if (o.rect && l.align < 0) x = box.x;
  if (o.rect && l.align > 0) x = box.x + box.w - w;
  const SDL_FRect dst{std::round(x), std::round(box.y + (box.h - h) / 2), w, h};
  const float drop = std::max(1.0f, std::round(px / 14.0f));
  const SDL_FRect shadow{dst.x + drop, dst.y + drop, w, h};
  SDL_SetTextureColorMod(t->tex, 20, 14, 28);
  SDL_SetTextureAlphaMod(t->tex, u8(l.color.a * 0.6f));
  SDL_RenderCopyExF(r_, t->tex, nullptr, &shadow, p.angle, nullptr, SDL_FLIP_NONE);
  SDL_SetTextureColorMod(t->tex, u8(l.color.r), u8(l.color.g), u8(l.color.b));
  SDL_SetTextureAlphaMod(t->tex, u8(l.color.a));
  SDL_RenderCopyExF(r_, t->tex, nullptr, &dst, p.angle, nullptr, SDL_FLIP_NONE);
}

void Renderer::evictText() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- debug outlines

void Renderer::drawColliders(Engine& world) {
  const Input& in = world.input();
  for (GameObject* o : world.sceneOrder()) {
    if (!o->collider || !o->activeInHierarchy() || o->destroyed()) continue;
    const BoxCollider& c = *o->collider;
    SDL_FPoint pts[5];
    if (o->onScreen()) {
      Vec2 centre, half;
      if (!world.ui().screenRect(*o, centre, half)) continue;
      const Vec2 corners[4] = {
          {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
      for (int i = 0; i < 4; ++i) {
        const Vec2 l = lay_.toOutput(centre + corners[i]);
        pts[i] = {l.x, l.y};
      }
      SDL_SetRenderDrawColor(r_, 80, 220, 255, 255);
    } else {
      const Vec2 s = o->transform.lossyScale().xy();
      const float rot = o->transform.rotation();
      const Vec2 centre =
          o->transform.position().xy() + rotate({c.offset.x * s.x, c.offset.y * s.y}, rot);
      const Vec2 h{c.size.x * std::fabs(s.x) / 2, c.size.y * std::fabs(s.y) / 2};
      const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      for (int i = 0; i < 4; ++i) {
        const Vec2 w = centre + rotate(corners[i], rot);
        const Vec2 l = lay_.toOutput((w - in.cameraCenter) * in.pixelsPerUnit);
        pts[i] = {l.x, l.y};
      }
      if (!c.enabled())
        SDL_SetRenderDrawColor(r_, 140, 140, 140, 200);
      else if (c.isTrigger)
        SDL_SetRenderDrawColor(r_, 255, 80, 220, 255);
      else
        SDL_SetRenderDrawColor(r_, 90, 255, 90, 255);
    }
    pts[4] = pts[0];
    SDL_RenderDrawLinesF(r_, pts, 5);
  }
}

}  // namespace ember::sdl
