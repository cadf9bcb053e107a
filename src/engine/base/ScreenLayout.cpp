/*
 * Fits the reference picture to an output of a given size and works out where anchored objects go
 * on it and how large touch controls must be. The constructor does the fitting once: it cleans the
 * metrics, picks the view and scale, then derives the safe area from them. The class's other
 * methods read that stored result or the anchor table.
 */
#include "engine/base/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace ember {

namespace {

struct AnchorInfo {
  Anchor anchor;
  const char* name;
  int x, y;  // -1 left / bottom, 0 centre, 1 right / top
};
constexpr AnchorInfo kAnchors[] = {
    {Anchor::None, "none", 0, 0},      {Anchor::TopLeft, "top-left", -1, 1},
    {Anchor::Top, "top", 0, 1},        {Anchor::TopRight, "top-right", 1, 1},
    {Anchor::Left, "left", -1, 0},     {Anchor::Centre, "centre", 0, 0},
    {Anchor::Right, "right", 1, 0},    {Anchor::BottomLeft, "bottom-left", -1, -1},
    {Anchor::Bottom, "bottom", 0, -1}, {Anchor::BottomRight, "bottom-right", 1, -1},
    {Anchor::Fill, "fill", 0, 0},
};

const AnchorInfo& info(Anchor a) {
  for (const AnchorInfo& i : kAnchors)
    if (i.anchor == a) return i;
  return kAnchors[0];
}

float finiteOr(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

bool parseAnchor(std::string_view name, Anchor& out) {
  for (const AnchorInfo& i : kAnchors)
    if (i.anchor != Anchor::None && name == i.name) return out = i.anchor, true;
  return false;
}

const char* anchorName(Anchor a) {
  return info(a).name;
}

ScreenLayout::ScreenLayout(const ScreenMetrics& metrics) : m_(metrics) {
  const float w = std::max(1.0f, finiteOr(m_.width, 1)), h = std::max(1.0f, finiteOr(m_.height, 1));
  m_.width = w, m_.height = h;
  portrait_ = h > w;
  const float aspect = std::clamp(w / h, kMinAspect, kMaxAspect);
  // The whole reference picture stays in view; the longer side sees more.
  const Vec2 view =
      aspect >= kRefW / kRefH ? Vec2{kRefH * aspect, kRefH} : Vec2{kRefW, kRefW / aspect};
  // At 3000x1000 the aspect of 3 is held to 21:9, so the view is 1680x720 and the smaller ratio,
  // 1000/720 or about 1.39, leaves bars of about 333 pixels left and right.
  scale_ = std::min(w / view.x, h / view.y);
  viewHalf_ = view * 0.5f;
  dpi_ = m_.dpi > 0 && std::isfinite(m_.dpi) ? m_.dpi : kFallbackDpi;

  // The safe area: the output less its insets, within the view. Insets that leave nothing are
  // ignored rather than squeezing the layout to a point.
  Insets in = m_.safeArea;
  for (float* v : {&in.left, &in.top, &in.right, &in.bottom}) *v = std::max(0.0f, finiteOr(*v, 0));
  if (in.left + in.right >= w * 0.5f) in.left = in.right = 0;
  if (in.top + in.bottom >= h * 0.5f) in.top = in.bottom = 0;
  // toScreen reads m_ and scale_, so both must be set by now. It flips y: a, the top-left corner,
  // gives the upper bound and b the lower.
  const Vec2 a = toScreen({in.left, in.top}), b = toScreen({w - in.right, h - in.bottom});
  safeMin_ = {std::max(-viewHalf_.x, a.x), std::max(-viewHalf_.y, b.y)};
  safeMax_ = {std::min(viewHalf_.x, b.x), std::min(viewHalf_.y, a.y)};
}

Vec2 ScreenLayout::toScreen(Vec2 px) const {
  return {(px.x - m_.width / 2) / scale_, (m_.height / 2 - px.y) / scale_};
}

Vec2 ScreenLayout::toOutput(Vec2 s) const {
  return {m_.width / 2 + s.x * scale_, m_.height / 2 - s.y * scale_};
}

ScreenLayout::PixelRect ScreenLayout::viewPixels() const {
  const Vec2 tl = toOutput({-viewHalf_.x, viewHalf_.y});
  return {tl.x, tl.y, viewHalf_.x * 2 * scale_, viewHalf_.y * 2 * scale_};
}

Vec2 ScreenLayout::referencePoint(Anchor a) {
  const AnchorInfo& i = info(a);
  return {i.x * kRefW / 2, i.y * kRefH / 2};
}

Vec2 ScreenLayout::anchorShift(Anchor a) const {
  if (a == Anchor::None || a == Anchor::Fill) return {};
  const AnchorInfo& i = info(a);
  // At 2340x1080 with a 90-pixel left inset the safe area runs from -720 to 780, so left anchors
  // move by -720 + 640 = -80, right ones by 140 and centred ones by 30.
  auto axis = [](int side, float lo, float hi, float refHalf) {
    if (side < 0) return lo + refHalf;
    if (side > 0) return hi - refHalf;
    return (lo + hi) / 2;
  };
  return {axis(i.x, safeMin_.x, safeMax_.x, kRefW / 2),
          axis(i.y, safeMin_.y, safeMax_.y, kRefH / 2)};
}

float ScreenLayout::fillFactor() const {
  // The larger ratio covers both axes: at 1024x768 the ratios are 1 and 480/360, so the factor is
  // about 1.33.
  return std::max(viewHalf_.x / (kRefW / 2), viewHalf_.y / (kRefH / 2));
}

float ScreenLayout::touchGrowth(float units) const {
  return std::max(1.0f, touchNeed(units));
}

float ScreenLayout::touchNeed(float units) const {
  // Written so that NaN, like zero and negative sizes, gives 1 and never reaches the division.
  if (!(units > 0)) return 1;
  const float needed = kMinTouchMm * pixelsPerMm() / scale_;  // screen units
  return needed / units;
}

}  // namespace ember
