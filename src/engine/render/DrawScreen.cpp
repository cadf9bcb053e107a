// The builder's on-screen part: every canvas's controls, in canvas sort order, then scene order.
#include <algorithm>
#include <cmath>

#include "engine/media/Animator.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember {

namespace {

// Alpha is left alone, so shading darkens a control without making it see-through.
Color times(Color c, float rgb) {
  return {c.r * rgb, c.g * rgb, c.b * rgb, c.a};
}

// The clamp comes first because the narrowing cast would wrap: 1.2 would give 306 and be stored as
// 50. In range, 0.5 becomes 128.
uint8_t u8(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The outermost canvas above `o`, or null.
const GameObject* screenRoot(const GameObject& o) {
  // The walk begins at the object itself and goes on past the first canvas, so under nested
  // canvases the top one wins.
  const GameObject* found = nullptr;
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->canvas) found = p;
  return found;
}

// A canvas made for another reference resolution is fitted into ours.
float canvasFit(const GameObject& root) {
  // The smaller ratio keeps the whole reference picture inside ours: against 1280x720, a canvas
  // made for 800x600 gets min(1.6, 1.2) = 1.2. A zero or negative reference size falls back to 1
  // instead of dividing by it.
  const Vec2 ref = root.canvas->referenceResolution;
  return (ref.x > 0 && ref.y > 0)
             ? std::min(ScreenLayout::kRefW / ref.x, ScreenLayout::kRefH / ref.y)
             : 1;
}

// The explicit rect wins, then the collider's box, then the sprite's; with none of these the
// default RectBox size is used.
Vec2 boxSize(const GameObject& o) {
  return o.rect ? o.rect->size
                : (o.collider ? o.collider->size : (o.sprite ? o.sprite->size : RectBox{}.size));
}

}  // namespace

// Checks the object and every ancestor, so a tag on a parent covers its children. The two hiding
// tags return at once and therefore win over onlyTag.
bool DrawListBuilder::hidden(const GameObject& o) const {
  bool tagged = !opt_.onlyTag;
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (opt_.hideTouchControls && p->tag() == kTouchControlTag) return true;
    if (!opt_.showKeyboardHints && p->tag() == kKeyboardHintTag) return true;
    // With no onlyTag, tagged starts true and the short circuit keeps the null pointer out of the
    // comparison.
    tagged = tagged || p->tag() == opt_.onlyTag;
  }
  return !tagged;
}

bool DrawListBuilder::place(const Ui& ui, const GameObject& o, Vec2 size, Placed& out) const {
  Ui::Placement pl;
  if (!ui.placement(o, pl)) return false;
  const float k = canvasFit(*pl.canvas);
  out.centre = pl.position * k;
  // Sizes use the absolute scale so that a mirrored object keeps a positive box; the mirroring
  // travels separately in flipX and flipY.
  out.size = {size.x * std::fabs(pl.scale.x) * pl.boxScale.x * k,
              size.y * std::fabs(pl.scale.y) * pl.boxScale.y * k};
  // Placed counts degrees clockwise, hence the change of sign.
  out.angle = -pl.rotation;
  out.flipX = pl.scale.x < 0;
  out.flipY = pl.scale.y < 0;
  out.opacity = pl.touch ? ui.touchStyle().opacity : 1;
  return true;
}

void DrawListBuilder::screen(Engine& world) {
  const auto& order = world.sceneOrder();
  screenItems_.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    const GameObject* o = order[i];
    if (o->canvas || !o->activeInHierarchy() || o->destroyed() || !o->onScreen()) continue;
    if (!(o->image || o->sprite || o->label || o->button || o->slider)) continue;
    if (hidden(*o)) continue;
    screenItems_.push_back({world.ui().canvasSortOrder(*o), i});
  }
  // Only the canvas order is compared; stability is what keeps scene order among controls of equal
  // canvas order.
  std::stable_sort(screenItems_.begin(), screenItems_.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [_, i] : screenItems_) screenObject(world, *order[i]);
}

void DrawListBuilder::screenObject(Engine& world, const GameObject& o) {
  const Vec2 size = boxSize(o);
  Placed p;
  if (!place(world.ui(), o, size, p)) return;
  const DrawRect dst = toOutput(p.centre, p.size);
  float shade = 1;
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
  if (o.image) {
    const Image& im = *o.image;
    Color c = times(im.color, shade);
    c.a *= p.opacity;
    if (im.filled) {
      // An empty bar draws nothing at all, not even the plain colour box.
      if (im.fill() > 0) fillBar(art(im.sprite), dst, im.fill(), c, p);
    } else if (const int32_t id = art(*imageSprite); id >= 0) {
      quad(id, dst, c, p.angle, p.flipX, p.flipY);
    } else {
      fill(dst, c);
    }
    ++spritesDrawn_;
  } else if (o.sprite) {
    const int32_t id = frameOrSprite(o);
    Color c = times(o.sprite->tint, shade);
    c.a *= p.opacity;
    if (id >= 0) quad(id, dst, c, p.angle, p.flipX, p.flipY);
    ++spritesDrawn_;
  } else if (o.button) {
    // A button with neither image nor sprite gets the stock button art, unrotated and unmirrored.
    if (const int32_t id = art("button"); id >= 0)
      quad(id, dst, times(Color{}, shade), 0, false, false);
  }
  if (lockIcon) {
    // Along the bottom edge, where a finished level shows its stars.
    const float side = std::min(dst.w, dst.h) * 0.3f;
    // For a 100x50 box the side is 15 and the icon's centre lies 42 down, so it spans 34.5 to 49.5
    // and stays inside the box.
    const DrawRect icon{dst.x + (dst.w - side) / 2, dst.y + dst.h * 0.84f - side / 2, side, side};
    if (const int32_t id = art(*lockIcon); id >= 0) quad(id, icon, Color{}, 0, false, false);
  }
  if (o.slider) slider(o, dst);
  if (o.label && !o.label->text.empty()) {
    const float k = canvasFit(*screenRoot(o));
    // Dividing by the unscaled height leaves the object's own vertical scale: height 50, k 0.5 and
    // scale 2 give p.size.y 50, so the label gets 0.5 * (50 / 25) = 1. The floor avoids dividing
    // by zero for a box without height.
    label(o, p, k * (p.size.y / std::max(size.y * k, 1e-6f)));
  }
}

// The part of a fill bar from its left edge, cut by a clip rectangle.
void DrawListBuilder::fillBar(int32_t id, const DrawRect& dst, float amount, Color c,
                              const Placed& p) {
  const ClipRect& outer = out_->clips[clip_];
  // Clipping leaves the art at its full size instead of squeezing it. The extra row makes up for
  // rounding the top down: y 10.5 with height 20 ends at 30.5, which 10 + 20 would cut short.
  const ClipRect part{static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)),
                      static_cast<int>(std::ceil(dst.w * amount)),
                      static_cast<int>(std::ceil(dst.h)) + 1};
  const int x0 = std::max(outer.x, part.x), y0 = std::max(outer.y, part.y);
  const int x1 = std::min(outer.x + outer.w, part.x + part.w),
            y1 = std::min(outer.y + outer.h, part.y + part.h);
  if (x1 <= x0 || y1 <= y0 || part.w <= 0 || part.h <= 0) return;
  // The narrowed clip is for this bar alone; without restoring it, later controls would be cut
  // too.
  const uint16_t saved = clip_;
  clip_ = out_->clip({x0, y0, x1 - x0, y1 - y0});
  if (id >= 0)
    quad(id, dst, c, p.angle, p.flipX, p.flipY);
  else
    fill(dst, c);
  clip_ = saved;
}

void DrawListBuilder::slider(const GameObject& o, const DrawRect& dst) {
  const Slider& s = *o.slider;
  const float range = s.maxValue - s.minValue;
  // An empty or reversed range counts as 0, which avoids a division by zero; values outside the
  // range stop at the track's ends.
  const float f = range > 0 ? std::clamp((s.value() - s.minValue) / range, 0.0f, 1.0f) : 0;
  const DrawRect track{dst.x, dst.y + dst.h * 0.3f, dst.w, dst.h * 0.4f};
  if (const int32_t id = art("slider_track"); id >= 0) quad(id, track, Color{}, 0, false, false);
  if (const int32_t id = art("slider_fill"); id >= 0 && f > 0)
    quad(id, {track.x, track.y, track.w * f, track.h}, Color{}, 0, false, false);
  // The knob is a square as tall as the box, centred on the end of the fill, so at either extreme
  // half of it hangs over the track.
  const float knob = dst.h;
  if (const int32_t id = art("slider_knob"); id >= 0)
    quad(id, {track.x + track.w * f - knob / 2, dst.y, knob, knob}, Color{}, 0, false, false);
}

void DrawListBuilder::label(const GameObject& o, const Placed& p, float uiScale) {
  const Label& l = *o.label;
  const int px = static_cast<int>(std::lround(l.fontSize * uiScale * lay_.scale()));
  if (px < 4) return;
  const DrawRect box = toOutput(p.centre, p.size);
  // A rect narrower than one pixel still wraps at 1, since 0 is what a label without a rect
  // passes.
  const int wrap = o.rect ? std::max(1, static_cast<int>(box.w)) : 0;
  const TextRun run{l.text, px, wrap, l.align, 0};
  int tw = 0, th = 0;
  if (!text_ || !text_->measure(run, tw, th)) return;
  const float w = static_cast<float>(tw), h = static_cast<float>(th);
  // Text is centred by default; alignment applies only with a rect, which gives it edges to align
  // to.
  float x = box.x + (box.w - w) / 2;
  if (o.rect && l.align < 0) x = box.x;
  if (o.rect && l.align > 0) x = box.x + box.w - w;
  const DrawRect dst{std::round(x), std::round(box.y + (box.h - h) / 2), w, h};
  // The shadow grows with the text, 2 pixels at size 28 and never under 1, and is drawn first so
  // the text lies over it.
  const float drop = std::max(1.0f, std::round(px / 14.0f));
  text(run, {dst.x + drop, dst.y + drop, w, h}, {20, 14, 28, u8(l.color.a * 0.6f)}, p.angle, true);
  text(run, dst, {u8(l.color.r), u8(l.color.g), u8(l.color.b), u8(l.color.a)}, p.angle, true);
}

// Repeats the sizing of place(), screenObject() and label() without drawing or checking for
// activity or hidden tags. A change to the pixel size or wrap width there is needed here as well,
// or this run stops matching the drawn one.
bool DrawListBuilder::labelRun(Engine& world, const ScreenLayout& lay, const GameObject& o,
                               TextRun& out) const {
  if (!o.label || o.label->text.empty() || !o.onScreen()) return false;
  const GameObject* root = screenRoot(o);
  if (!root) return false;
  Ui::Placement pl;
  if (!world.ui().placement(o, pl)) return false;
  const Vec2 size = boxSize(o);
  const float k = canvasFit(*root);
  const float h = size.y * std::fabs(pl.scale.y) * pl.boxScale.y * k;
  const float uiScale = k * (h / std::max(size.y * k, 1e-6f));
  const int px = static_cast<int>(std::lround(o.label->fontSize * uiScale * lay.scale()));
  if (px < 4) return false;
  const float w = size.x * std::fabs(pl.scale.x) * pl.boxScale.x * k * lay.scale();
  out = {o.label->text, px, o.rect ? std::max(1, static_cast<int>(w)) : 0, o.label->align, 0};
  return true;
}

}  // namespace ember
