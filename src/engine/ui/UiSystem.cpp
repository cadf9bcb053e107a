#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RecordSink.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

Ui::Ui(World& world) : world_(world) {}

// --- pointers on controls

namespace {
bool live(const GameObject& o) {
  return o.activeInHierarchy() && !o.destroyed();
}
}  // namespace

void Ui::pointerPressing(GameObject& o, float screenX, bool atPointer) {
  if (o.button && o.button->pressable) o.button->pressedLook = true;
  if (o.slider && atPointer) setSliderValue(o, sliderValueAt(o, screenX));
}

void Ui::pointerPressed(GameObject& o) {
  if (live(o) && o.button) invokeAll(o.button->onPress);
}

void Ui::pointerDragged(GameObject& o, float screenX) {
  if (live(o) && o.slider) setSliderValue(o, sliderValueAt(o, screenX));
}

void Ui::pointerLetGo(GameObject& o, bool heldByAnother) {
  if (o.button) o.button->pressedLook = heldByAnother && live(o) && o.button->pressable;
}

void Ui::pointerReleased(GameObject& o, bool over) {
  if (!live(o) || !o.button) return;
  invokeAll(o.button->onRelease);
  if (over && live(o)) click(o);
}

bool Ui::followsThumb(const GameObject& o) const {
  for (const GameObject* p = &o; p && !p->canvas; p = p->parent())
    if (p->tag() == kTouchControlTag) return true;
  return false;
}

// --- bindings

void Ui::invoke(const Binding& b, const Value& dynamicArg) {
  GameObject* t = b.target.get();
  if (!t || t->destroyed()) {
    world_.log().once("control binding '" + b.operation + "': its target object is gone");
    return;
  }
  const Value& arg = std::holds_alternative<std::monostate>(b.argument) ? dynamicArg : b.argument;
  bool called = false;
  for (size_t i = 0; i < t->components().size(); ++i) {
    Component& c = *t->components()[i];
    if (!b.component.empty() && c.type().name != b.component) continue;
    if (TypeRegistry::call(c, b.operation, arg)) {
      called = true;
      if (!b.component.empty()) break;  // a named component type: its first instance only
    }
  }
  if (!called)
    world_.log().once("control binding: '" + t->path() + "' has no component with an operation '" +
                      b.operation + "'");
}

void Ui::invokeAll(const std::vector<Binding>& bindings, const Value& dynamicArg) {
  // A handler may change the list (a copy made, a listener added): run the list as it stood.
  const std::vector<Binding> copy = bindings;
  for (const auto& b : copy) invoke(b, dynamicArg);
}

void Ui::setScreen(const ScreenMetrics& metrics) {
  if (metrics == screen_.metrics()) return;
  screen_ = ScreenLayout(metrics);
  // Where on-screen objects are (and so what a finger hits) follows the screen: a replay needs it.
  if (RecordSink* r = engine(world_).recorder()) r->screen(metrics);
}

void Ui::click(GameObject& o) {
  if (!o.button || !o.activeInHierarchy() || o.destroyed()) return;
  if (!o.button->pressable) {
    invokeAll(o.button->onRefused);
    return;
  }
  invokeAll(o.button->onClick);
  if (!o.button) return;
  auto listeners = o.button->listeners;
  for (auto& l : listeners) l();
}

void Ui::setSliderValue(GameObject& o, float v) {
  if (!o.slider || std::isnan(v)) return;
  Slider& s = *o.slider;
  auto clamp = [&](float x) {
    return x < s.minValue ? s.minValue : (x > s.maxValue ? s.maxValue : x);
  };
  v = clamp(v);
  if (s.wholeNumbers) v = clamp(std::round(v));
  if (v == s.value_) return;
  s.value_ = v;
  invokeAll(s.onValueChanged, v);
  if (!o.slider) return;
  auto listeners = o.slider->listeners;
  for (auto& l : listeners) l(v);
}

float Ui::sliderValueAt(const GameObject& o, float screenX) const {
  if (!o.slider) return 0;
  const Slider& s = *o.slider;
  Vec2 c, h;
  if (!screenRect(o, c, h) || h.x <= 0) return s.value();
  float t = (screenX - (c.x - h.x)) / (2 * h.x);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return s.minValue + t * (s.maxValue - s.minValue);
}

// --- hit testing

namespace {
// The outermost canvas above `o` (or `o` itself), null when `o` is not on screen.
const GameObject* outermostCanvas(const GameObject& o) {
  const GameObject* found = nullptr;
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->canvas) found = p;
  return found;
}

// The same edge or corner on the other side.
Anchor mirrored(Anchor a) {
  switch (a) {
    case Anchor::TopLeft:
      return Anchor::TopRight;
    case Anchor::TopRight:
      return Anchor::TopLeft;
    case Anchor::Left:
      return Anchor::Right;
    case Anchor::Right:
      return Anchor::Left;
    case Anchor::BottomLeft:
      return Anchor::BottomRight;
    case Anchor::BottomRight:
      return Anchor::BottomLeft;
    default:
      return a;
  }
}

// Left-handed, a set of touch controls (the siblings kept to one corner or side) moves to the
// other side as it is: its controls keep their order (the left arrow left of the right one) and
// the set its gap from the screen's edge. Returns how far it moves across (screen units): the
// set's extent [a, b] becomes [-b, -a].
float sideSwap(const GameObject& e, float parentX, float parentScaleX) {
  if (!e.parent()) return 0;
  const Anchor anchor = e.rect->anchor;
  float lo = 0, hi = 0;
  bool any = false;
  for (const GameObject* s : e.parent()->children()) {
    if (!s->rect || s->rect->anchor != anchor) continue;
    const float x = s->transform.localPosition().x;
    const float half = s->rect->size.x * std::fabs(s->transform.localScale().x) / 2;
    lo = any ? std::min(lo, x - half) : x - half;
    hi = any ? std::max(hi, x + half) : x + half;
    any = true;
  }
  return -(2 * parentX + (lo + hi) * parentScaleX);
}

bool isControl(const GameObject& o) {
  return o.rect || o.image || o.button || o.slider || o.collider;
}

// Where a grown button anchored to an edge sits from its anchor point (screen units): on each
// axis tied to an edge it keeps its gap to that edge and grows away from it. Its whole offset
// grown instead would carry a button that sits far from its corner (a menu's video offer, 390
// units from the right) over the middle of a small phone's screen.
Vec2 edgeGrownOffset(Vec2 offset, Vec2 half, float grow, Vec2 anchorPoint) {
  auto axis = [grow](float d, float h, float tied) {
    if (tied == 0 || std::fabs(d) <= h) return d * grow;  // centred, or across the edge line
    return d + std::copysign(h * (grow - 1), d);
  };
  return {axis(offset.x, half.x, anchorPoint.x), axis(offset.y, half.y, anchorPoint.y)};
}
}  // namespace

int Ui::canvasSortOrder(const GameObject& o) const {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->canvas) return p->canvas->sortOrder;
  return 0;
}

bool Ui::placement(const GameObject& obj, Placement& out) const {
  const GameObject* screen = outermostCanvas(obj);
  if (!screen || screen == &obj) return false;
  // The chain from just below the screen canvas down to the object, composed top-down the way
  // world transforms compose: position through the parents' scale and rotation.
  const GameObject* chain[64];
  size_t n = 0;
  for (const GameObject* p = &obj; p != screen && n < 64; p = p->parent()) chain[n++] = p;
  Vec2 pos{0, 0}, scale{1, 1}, box{1, 1};
  Vec2 moved{0, 0};  // how far the anchors above have moved the current object (screen units)
  float rot = 0;
  bool touch = false, grown = false;
  for (size_t i = n; i-- > 0;) {
    const GameObject& e = *chain[i];
    const Transform& t = e.transform;
    const Vec3 lp = t.localPosition(), ls = t.localScale();
    const Vec2 parentPos = pos, parentScale = scale;
    pos = pos + rotate({lp.x * scale.x, lp.y * scale.y}, rot);
    rot += t.localRotation();
    scale = {scale.x * ls.x, scale.y * ls.y};
    touch = touch || e.tag() == kTouchControlTag || e.tag() == kTouchPreviewTag;
    float grow = 1;
    Anchor anchor = e.rect ? e.rect->anchor : Anchor::None;
    if (touch && touchStyle_.leftHanded && mirrored(anchor) != anchor) {
      pos.x += sideSwap(e, parentPos.x, parentScale.x);
      anchor = mirrored(anchor);
    }
    // An anchored button (the pause button in its corner, a menu's back button) is a finger's
    // size too, however small the screen: it keeps to its edge as it grows.
    const bool edgeButton = e.button && anchor != Anchor::None && anchor != Anchor::Fill;
    if ((touch || edgeButton) && !grown && e.rect) {
      grown = true;
      const float units =
          std::min(std::fabs(e.rect->size.x * scale.x), std::fabs(e.rect->size.y * scale.y));
      grow = screen_.touchGrowth(units);
      // The player's size on top, but never below what a finger needs.
      if (touch) grow = std::max(screen_.touchNeed(units), grow * touchStyle_.size);
    }
    const Vec2 reference = pos - moved;  // where it would sit on the reference screen
    if (anchor == Anchor::Fill) {
      const float f = screen_.fillFactor();
      pos = reference * f;
      if (i == 0) box = {f, f};
    } else if (anchor != Anchor::None) {
      // Its offset from the anchor point is kept, grown with the control if it grows: a touch
      // control's whole offset, so that the gaps between the controls of a corner grow too; an
      // edge button's gap to its edges.
      const Vec2 ref = ScreenLayout::referencePoint(anchor);
      const Vec2 half{std::fabs(e.rect->size.x * scale.x) / 2,
                      std::fabs(e.rect->size.y * scale.y) / 2};
      const Vec2 offset = touch || grow == 1 ? (reference - ref) * grow
                                             : edgeGrownOffset(reference - ref, half, grow, ref);
      pos = ref + screen_.anchorShift(anchor) + offset;
    }
    if (anchor != Anchor::None) moved = pos - reference;
    scale = scale * grow;
  }
  out = {pos, rot, scale, box, screen, touch};
  return true;
}

bool Ui::screenRect(const GameObject& obj, Vec2& centre, Vec2& half) const {
  Placement pl;
  if (!placement(obj, pl)) return false;
  boxOf(obj, pl, centre, half);
  return true;
}

void Ui::boxOf(const GameObject& obj, const Placement& pl, Vec2& centre, Vec2& half) {
  const Vec2 pos = pl.position, scale = pl.scale;
  const float rot = pl.rotation;
  Vec2 size = RectBox{}.size, offset{0, 0};
  if (obj.rect) {
    size = obj.rect->size;
  } else if (obj.collider) {
    size = obj.collider->size;
    offset = obj.collider->offset;
  }
  centre = pos + rotate({offset.x * scale.x, offset.y * scale.y}, rot);
  half = {size.x * std::fabs(scale.x) * pl.boxScale.x / 2,
          size.y * std::fabs(scale.y) * pl.boxScale.y / 2};
}

GameObject* Ui::controlAt(Vec2 screen) const {
  GameObject* best = nullptr;  // the topmost whose own box holds the point
  int bestSort = 0;
  GameObject* near = nullptr;  // else the nearest touch control whose margin holds it
  float nearDist = 0;
  int nearSort = 0;
  for (GameObject* o : world_.sceneOrder()) {
    if (!o->activeInHierarchy() || o->destroyed() || o->canvas || !isControl(*o)) continue;
    if (o->collider && !o->collider->enabled() && !(o->rect || o->image || o->button || o->slider))
      continue;  // only a switched-off collider: nothing to hit
    Placement pl;
    Vec2 c, h;
    if (!placement(*o, pl)) continue;
    boxOf(*o, pl, c, h);
    const float dx = std::fabs(screen.x - c.x), dy = std::fabs(screen.y - c.y);
    const int sort = canvasSortOrder(*o);
    if (dx <= h.x && dy <= h.y) {
      if (!best || sort >= bestSort) best = o, bestSort = sort;  // later in scene order: on top
      continue;
    }
    const float k = 1 + 2 * kTouchMargin;
    if (!pl.touch || dx > h.x * k || dy > h.y * k) continue;
    const float d = dx * dx + dy * dy;
    if (!near || sort > nearSort || (sort == nearSort && d < nearDist))
      near = o, nearDist = d, nearSort = sort;
  }
  return best ? best : near;
}

}  // namespace ember
