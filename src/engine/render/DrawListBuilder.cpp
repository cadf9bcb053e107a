// The builder's frame, the world's sprites and the items every part shares; the on-screen
// controls are in DrawScreen.cpp.
#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Notices.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/render/Motion.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember {

namespace {

// Clamps first, so values outside 0..1 cannot wrap in eight bits. 0.5 becomes 127.5 and rounds to
// 128.
uint8_t u8(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Rgba rgba(Color c) {
  return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}

constexpr Rgba kGround{20, 16, 24, 255};  // the picture's ground colour

}  // namespace

// Takes out every entry for this layer and keeps the others in order; a layer that is not in the
// list changes nothing.
void DrawListBuilder::removeLayer(DrawLayer* layer) {
  layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

void DrawListBuilder::build(Engine& world, const ScreenLayout& lay, const DrawOptions& options,
                            const Motion* motion, Clock::time_point now, DrawList& out) {
  out.clear();
  // The helpers write through out_, which is set only while a picture is being built: both ways
  // out of this method set it back to null.
  out_ = &out;
  lay_ = lay;
  opt_ = options;
  spritesDrawn_ = 0;
  out.outW = static_cast<int>(std::lround(lay.metrics().width));
  out.outH = static_cast<int>(std::lround(lay.metrics().height));
  clip_ = 0;
  if (lay_.portrait()) {
    turnScreen();
  } else if (opt_.onlyTag) {
    // Only the screen part is drawn here: no Clear, world, layers or notices go into the list.
    clip_ = out.clip(viewClip());
    screen(world);
    clip_ = 0;
    out_ = nullptr;
    return;
  } else {
    const ClipRect view = viewClip();
    // Black bars around the picture's ground colour; without bars one clear does both (a second
    // full-screen fill costs a software GL driver about a millisecond a picture).
    const bool bars = view.x > 0 || view.y > 0 || view.w < out.outW || view.h < out.outH;
    DrawItem clear;
    clear.kind = DrawKind::Clear;
    clear.color = bars ? Rgba{0, 0, 0, 255} : kGround;
    out.items.push_back(clear);
    if (bars) {
      DrawItem f;
      f.color = kGround;
      f.dst = {static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.w),
               static_cast<float>(view.h)};
      out.items.push_back(f);
    }
    clip_ = out.clip(view);
    // The camera is settled before anything is drawn: Motion's camera replaces the input's if
    // there is one, then the layers' offsets are added. World sprites and layers then share one
    // view_.
    view_ = {&lay_, world.input().cameraCenter, world.input().pixelsPerUnit, clip_};
    if (motion) view_.camera = motion->camera(world.input().cameraCenter);
    if (opt_.layers)
      for (const DrawLayer* l : layers_) view_.camera = view_.camera + l->cameraOffset();
    // Items are drawn in list order, so these calls decide what covers what: world, layers after
    // it, screen, collider outlines, then the last layers.
    this->world(world, motion);
    runLayers(DrawLayer::Stage::AfterWorld);
    screen(world);
    if (opt_.debugColliders) colliders(world);
    runLayers(DrawLayer::Stage::AfterScreen);
    clip_ = 0;
  }
  notices(world.notices(), now);  // over the bars (and the upright screen) too
  out_ = nullptr;
}

ClipRect DrawListBuilder::viewClip() const {
  const ScreenLayout::PixelRect v = lay_.viewPixels();
  // Rounds both edges and takes the width from them, so the right edge stays where it belongs.
  // With x 10.4 and w 100.3 the edges are 10 and 111, a width of 101, where rounding w alone would
  // give 100.
  const int x0 = static_cast<int>(std::lround(v.x)), y0 = static_cast<int>(std::lround(v.y));
  return {x0, y0, static_cast<int>(std::lround(v.x + v.w)) - x0,
          static_cast<int>(std::lround(v.y + v.h)) - y0};
}

void DrawListBuilder::runLayers(DrawLayer::Stage stage) {
  if (!opt_.layers) return;
  for (DrawLayer* l : layers_)
    if (l->stage() == stage) l->append(view_, *out_);
}

// An empty name gives -1 silently. An unknown one gives -1 too, and is reported once, since this
// may be asked again for every picture.
int32_t DrawListBuilder::art(const std::string& name) {
  if (name.empty()) return -1;
  const int32_t id = art_.id(name);
  if (id < 0 && std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
    missing_.push_back(name);
    std::fprintf(stderr, "emberstone: no art for sprite '%s'; it is not drawn\n", name.c_str());
  }
  return id;
}

// The animator's frame wins if it has art; otherwise the object's own sprite is used. The object
// must have a sprite.
int32_t DrawListBuilder::frameOrSprite(const GameObject& o) {
  int32_t id = -1;
  if (o.animator) {
    const std::string frame = o.animator->currentSprite();
    if (!frame.empty()) id = art(frame);
  }
  return id >= 0 ? id : art(o.sprite->sprite);
}

// Takes a centre and a size and returns a rectangle by its top left corner. A centre landing on
// output (100, 50) with size 20 by 10 at scale 2 gives 40 by 20 at (80, 40).
DrawRect DrawListBuilder::toOutput(Vec2 c, Vec2 size) const {
  const Vec2 px = lay_.toOutput(c);
  const float w = size.x * lay_.scale(), h = size.y * lay_.scale();
  return {px.x - w / 2, px.y - h / 2, w, h};
}

// Taller than wide: the game would shrink to a strip, so it asks to be turned instead.
void DrawListBuilder::turnScreen() {
  DrawItem clear;
  clear.kind = DrawKind::Clear;
  clear.color = kGround;
  out_->items.push_back(clear);
  const float outW = static_cast<float>(out_->outW), outH = static_cast<float>(out_->outH);
  const float side = std::min(outW, outH);
  const float cx = outW / 2.0f, cy = outH / 2.0f;
  if (const int32_t icon = art("icon_rotate"); icon >= 0) {
    // The icon is 0.4 of the shorter side and 0.3 of its height lies below the centre. That is
    // 0.12 of the side, just where the text starts.
    const float s = std::round(side * 0.4f);
    quad(icon, {std::round(cx - s / 2), std::round(cy - s * 0.7f), s, s}, Color{}, 0, false, false);
  }
  // A shorter side of 720 gives 33 pixels for the first line and 25 for the second.
  const int px = std::max(12, static_cast<int>(std::lround(side / 22)));
  float y = std::round(cy + side * 0.12f);
  for (auto [line, k] :
       {std::pair{"Turn your phone sideways", 1.0f}, std::pair{"to play", 0.75f}}) {
    TextRun run{line, static_cast<int>(std::lround(px * k)), 0, 0, 0};
    int w = 0, h = 0;
    // A line that cannot be measured is left out and takes no height.
    if (!text_ || !text_->measure(run, w, h)) continue;
    text(run, {std::round(cx - w / 2.0f), y, static_cast<float>(w), static_cast<float>(h)},
         {255, 245, 220, 255}, 0);
    y += static_cast<float>(h);
  }
}

// --- world

void DrawListBuilder::world(Engine& world, const Motion* motion) {
  const auto& order = world.sceneOrder();
  items_.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    GameObject* o = order[i];
    // Checks the sprite pointer here, so the loops below can use it freely. On-screen objects are
    // left to the screen pass.
    if (!o->sprite || !o->activeInHierarchy() || o->destroyed() || o->onScreen()) continue;
    if (hidden(*o)) continue;
    items_.push_back({o->sprite->sortingLayer, o->sprite->orderInLayer, i, o});
  }
  // std::sort may reorder equal items, so the scene index breaks ties: the later object in the
  // scene is drawn on top, the same way in each picture.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  const float ppu = view_.pixelsPerUnit;
  const ScreenLayout::PixelRect view = lay_.viewPixels();
  for (const Item& it : items_) {
    const GameObject& o = *it.obj;
    const Sprite& sp = *o.sprite;
    const int32_t id = frameOrSprite(o);
    if (id < 0 || sp.tint.a <= 0) continue;
    Pose pose{o.transform.position().xy(), o.transform.rotation(), sp.textureOffset("_MainTex")};
    if (motion) pose = motion->pose(o, pose);
    const Vec2 scale = o.transform.lossyScale().xy();
    const Vec2 screen = (pose.position - view_.camera) * ppu;
    // Sizes use the scale without its sign, so the rectangle stays positive; the sign only comes
    // back as the flip flags below.
    const Vec2 size{sp.size.x * std::fabs(scale.x) * ppu, sp.size.y * std::fabs(scale.y) * ppu};
    const DrawRect dst = toOutput(screen, size);
    // Off the picture (allowing for any rotation): skip.
    const float reach = std::hypot(dst.w, dst.h) / 2, cx = dst.x + dst.w / 2,
                cy = dst.y + dst.h / 2;
    // reach is half the diagonal, the farthest a corner can swing from the centre: 25 for a box of
    // 30 by 40.
    if (cx + reach < view.x || cx - reach > view.x + view.w || cy + reach < view.y ||
        cy - reach > view.y + view.h)
      continue;
    // Tiled sprites are drawn without rotation or flips, as a scrolling strip. For the others the
    // rotation changes sign, because angles in the list run clockwise.
    if (sp.tiled)
      tiled(id, dst, pose.textureOffset, sp.tint);
    else
      quad(id, dst, sp.tint, -pose.rotation, scale.x < 0, scale.y < 0);
    // Counts sprites, not items: a nine-sliced one adds up to nine items and counts once.
    ++spritesDrawn_;
  }
}

void DrawListBuilder::quad(int32_t id, const DrawRect& dst, Color c, float angle, bool flipX,
                           bool flipY) {
  // The nine parts carry no angle, so a bordered sprite is sliced only while upright. Once turned
  // it is drawn as one stretched quad.
  if (art_.at(id).slice > 0 && angle == 0) {
    nineSlice(id, dst, c);
    return;
  }
  DrawItem q;
  q.kind = DrawKind::Quad;
  q.image = id;
  q.clip = clip_;
  q.dst = dst;
  q.angle = angle;
  q.flags = static_cast<uint8_t>(kRotating | (flipX ? kFlipX : 0) | (flipY ? kFlipY : 0));
  q.color = rgba(c);
  out_->items.push_back(q);
}

void DrawListBuilder::tiled(int32_t id, const DrawRect& dst, Vec2 offset, Color c) {
  if (dst.w <= 0 || dst.h <= 0) return;
  // Whole repeats at fractional positions, cut to the box by a clip rectangle: the scroll stays
  // smooth at any speed (no rounding to whole texels).
  const ClipRect& outer = out_->clips[clip_];
  const ClipRect box{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                     static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  // An item names a single clip, so the box is cut against the current one here. clip_ must name a
  // real rectangle: clip 0 has width -1, and the cut would come out empty.
  const int x0c = std::max(outer.x, box.x), y0c = std::max(outer.y, box.y);
  const int x1c = std::min(outer.x + outer.w, box.x + box.w),
            y1c = std::min(outer.y + outer.h, box.y + box.h);
  if (x1c <= x0c || y1c <= y0c) return;
  const uint16_t saved = clip_;
  // Adding a clip may move the clips vector, so outer must not be used after this.
  clip_ = out_->clip({x0c, y0c, x1c - x0c, y1c - y0c});
  const ArtTable::Art& a = art_.at(id);
  // One repeat is as tall as the box; the offset is in repeats (1 = one whole texture), and a
  // positive offset moves the picture left (and down for y).
  const float rw = dst.h * static_cast<float>(a.w) / static_cast<float>(a.h), rh = dst.h;
  // floor keeps the fraction in 0..1 for negative offsets too: -0.25 becomes 0.75. With oy 0.25
  // and a box 100 high, rows start 75 above the top and then 25 below it, which shows the picture
  // moved down by 25.
  const float ox = offset.x - std::floor(offset.x), oy = offset.y - std::floor(offset.y);
  // Edges snapped to whole pixels, each repeat starting where the last ended: no seams.
  const float x0 = dst.x - ox * rw, y0 = dst.y - (oy > 0 ? (1 - oy) * rh : 0);
  DrawItem q;
  q.kind = DrawKind::Quad;
  q.image = id;
  q.clip = clip_;
  q.color = rgba(c);
  for (int j = 0; y0 + j * rh < dst.y + dst.h; ++j) {
    const float ya = std::round(y0 + j * rh), yb = std::round(y0 + (j + 1) * rh);
    for (int i = 0; x0 + i * rw < dst.x + dst.w; ++i) {
      const float xa = std::round(x0 + i * rw), xb = std::round(x0 + (i + 1) * rw);
      q.dst = {xa, ya, xb - xa, yb - ya};
      out_->items.push_back(q);
    }
  }
  // Later items must not inherit the strip's clip.
  clip_ = saved;
}

void DrawListBuilder::nineSlice(int32_t id, const DrawRect& dst, Color c) {
  const ArtTable::Art& t = art_.at(id);
  // Art pixels stay square at the size the box suggests, no larger than 4 logical pixels.
  float px = std::min(dst.w / t.w, dst.h / t.h);
  // A texel covers at least one output pixel, even in a box smaller than the art.
  px = std::clamp(px, 1.0f, 4.0f * lay_.scale());
  const int b = t.slice;
  // Every edge on a whole output pixel: parts that meet at a fraction of a pixel leave a gap (or
  // a sampled neighbour) that reads as a thin dark seam once the picture is scaled down.
  const float x0 = std::round(dst.x), y0 = std::round(dst.y);
  const float x3 = std::round(dst.x + dst.w), y3 = std::round(dst.y + dst.h);
  // The border is held to half the box so that opposite sides do not run through each other. Eight
  // texels at 2 pixels make 16, but a box 20 wide allows only 10.
  const float bo = std::floor(std::min({b * px, (x3 - x0) / 2, (y3 - y0) / 2}) + 0.5f);
  const int sx[4] = {0, b, t.w - b, t.w}, sy[4] = {0, b, t.h - b, t.h};
  const float dx[4] = {x0, x0 + bo, x3 - bo, x3};
  const float dy[4] = {y0, y0 + bo, y3 - bo, y3};
  DrawItem q;
  q.kind = DrawKind::Quad;
  q.image = id;
  q.clip = clip_;
  q.color = rgba(c);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      q.src = {static_cast<float>(sx[i]), static_cast<float>(sy[j]),
               static_cast<float>(sx[i + 1] - sx[i]), static_cast<float>(sy[j + 1] - sy[j])};
      q.dst = {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      // Drops parts with nothing to show: a middle of no width or height, in the texture when the
      // borders use it all up, or in the box when they meet.
      if (q.src.w > 0 && q.src.h > 0 && q.dst.w > 0 && q.dst.h > 0) out_->items.push_back(q);
    }
}

void DrawListBuilder::fill(const DrawRect& dst, Color c) {
  DrawItem f;
  f.clip = clip_;
  f.dst = dst;
  f.color = rgba(c);
  out_->items.push_back(f);
}

// Equal runs share one entry in texts. turns marks text that may rotate, so it is drawn the same
// way at angle 0.
void DrawListBuilder::text(const TextRun& run, const DrawRect& dst, Rgba c, float angle,
                           bool turns) {
  DrawItem t;
  t.flags = turns ? kRotating : 0;
  t.kind = DrawKind::Text;
  t.image = out_->text(run);
  t.clip = clip_;
  t.dst = dst;
  t.color = c;
  t.angle = angle;
  out_->items.push_back(t);
}

// --- notices

void DrawListBuilder::notices(const Notices& notices, Clock::time_point now) {
  const int outW = out_->outW, outH = out_->outH;
  const int px = std::max(10, outH / 40);  // 18 px in a 720 px high picture
  const int wrap = std::max(1, outW * 9 / 10);
  float y = static_cast<float>(px) / 2;
  for (const Notices::Notice& n : notices.list()) {
    // Age counts from the later of the notice's own time and noticesSince_, so a notice older than
    // that mark still gets its full time from there.
    const double age = std::chrono::duration<double>(now - std::max(n.at, noticesSince_)).count();
    if (age >= Notices::kShowSeconds) continue;
    // Stays at 1 until the last second, then fades. With half a second left the band's opacity is
    // 115 and the text's 127.
    const float alpha = static_cast<float>(std::clamp(Notices::kShowSeconds - age, 0.0, 1.0));
    const TextRun run{n.text, px, wrap, 0, 0};
    int w = 0, h = 0;
    if (!text_ || !text_->measure(run, w, h)) continue;
    const float pad = static_cast<float>(px) / 2;
    // The text gets a full pad at each side but half a pad above and below, hence h + pad.
    const DrawRect band{(static_cast<float>(outW) - w) / 2 - pad, y, w + 2 * pad, h + pad};
    DrawItem f;
    f.dst = band;
    f.color = {20, 14, 28, static_cast<uint8_t>(230 * alpha)};
    out_->items.push_back(f);
    text(run, {band.x + pad, y + pad / 2, static_cast<float>(w), static_cast<float>(h)},
         {255, 255, 255, static_cast<uint8_t>(255 * alpha)}, 0);
    // Only notices that were drawn move the next one down, so expired ones leave no hole.
    y += band.h + pad / 2;
  }
}

// --- debug outlines

void DrawListBuilder::colliders(Engine& world) {
  // Uses the input's camera and the objects' own transforms, without Motion's poses or the layers'
  // offsets.
  const Input& in = world.input();
  for (GameObject* o : world.sceneOrder()) {
    if (!o->collider || !o->activeInHierarchy() || o->destroyed()) continue;
    const BoxCollider& c = *o->collider;
    DrawItem line;
    line.kind = DrawKind::Lines;
    line.clip = clip_;
    // Taken before the points are added, so it is the index of the first corner. An object skipped
    // below has added neither points nor an item.
    line.first = static_cast<uint32_t>(out_->points.size());
    line.count = 5;
    Vec2 pts[4];
    if (o->onScreen()) {
      Vec2 centre, half;
      if (!world.ui().screenRect(*o, centre, half)) continue;
      const Vec2 corners[4] = {
          {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
      for (int i = 0; i < 4; ++i) pts[i] = lay_.toOutput(centre + corners[i]);
      line.color = {80, 220, 255, 255};
    } else {
      // The offset follows the sign of the scale, so a mirrored object has its box on the other
      // side, while the half size stays positive.
      const Vec2 s = o->transform.lossyScale().xy();
      const float rot = o->transform.rotation();
      const Vec2 centre =
          o->transform.position().xy() + rotate({c.offset.x * s.x, c.offset.y * s.y}, rot);
      const Vec2 h{c.size.x * std::fabs(s.x) / 2, c.size.y * std::fabs(s.y) / 2};
      const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      for (int i = 0; i < 4; ++i)
        pts[i] =
            lay_.toOutput((centre + rotate(corners[i], rot) - in.cameraCenter) * in.pixelsPerUnit);
      // Being disabled is tested first, so a disabled trigger shows grey, not pink.
      line.color = !c.enabled()  ? Rgba{140, 140, 140, 200}
                   : c.isTrigger ? Rgba{255, 80, 220, 255}
                                 : Rgba{90, 255, 90, 255};
    }
    // Five points from four corners: the last repeats the first and closes the outline.
    for (int i = 0; i < 5; ++i) out_->points.push_back({pts[i % 4].x, pts[i % 4].y});
    out_->items.push_back(line);
  }
}

}  // namespace ember
