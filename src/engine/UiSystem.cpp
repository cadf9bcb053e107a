/*
 * Runs the handlers of on-screen controls and works out where controls lie on the screen. A click
 * or a slider change goes through invokeAll to invoke, which looks the operation up on the
 * target's components through TypeRegistry; plain listeners follow the bindings. Hit testing and
 * slider positions both rest on screenRect, which takes the composed transform from placement and
 * adds the box size. Handlers run arbitrary game code, so lists are copied before they run and
 * parts are checked again afterwards.
 */
#include "engine/UiSystem.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/TypeRegistry.h"

namespace ember {

Ui::Ui(World& world) : world_(world) {}

// --- bindings

void Ui::invoke(const Binding& b, const Value& dynamicArg) {
  GameObject* t = b.target.get();
  if (!t || t->destroyed()) {
    world_.log().once("control binding '" + b.operation + "': its target object is gone");
    return;
  }
  // The binding's own argument wins; monostate means it has none, and then the caller's value is
  // passed, such as the new slider value.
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

void Ui::click(GameObject& o) {
  if (!o.button || !o.button->pressable || !o.activeInHierarchy() || o.destroyed()) return;
  invokeAll(o.button->onClick);
  // A binding may have removed the button part, so it is checked again before its listeners are
  // read.
  if (!o.button) return;
  auto listeners = o.button->listeners;
  for (auto& l : listeners) l();
}

// Clamps, rounds, stores, then notifies. The value is stored before the handlers run, so they
// already read the new one.
void Ui::setSliderValue(GameObject& o, float v) {
  if (!o.slider || std::isnan(v)) return;
  Slider& s = *o.slider;
  auto clamp = [&](float x) {
    return x < s.minValue ? s.minValue : (x > s.maxValue ? s.maxValue : x);
  };
  v = clamp(v);
  // Rounding can leave the range again when a limit is fractional: with a maximum of 2.5, 2.5
  // rounds to 3 and is clamped back to 2.5.
  if (s.wholeNumbers) v = clamp(std::round(v));
  // An unchanged value raises nothing, which also ends the recursion when a handler sets the same
  // value again.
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
  // Off screen or with zero width there is no position to read, so the current value stands and
  // the division below never sees zero.
  if (!screenRect(o, c, h) || h.x <= 0) return s.value();
  // With centre 100 and half width 50, a press at 75 gives (75 - 50) / 100 = 0.25, so a range of 0
  // to 10 yields 2.5.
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

bool isControl(const GameObject& o) {
  return o.rect || o.image || o.button || o.slider || o.collider;
}
}  // namespace

int Ui::canvasSortOrder(const GameObject& o) const {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->canvas) return p->canvas->sortOrder;
  return 0;
}

bool Ui::placement(const GameObject& obj, Placement& out) {
  const GameObject* screen = outermostCanvas(obj);
  if (!screen || screen == &obj) return false;
  // The chain from just below the screen canvas down to the object, composed top-down the way
  // world transforms compose: position through the parents' scale and rotation.
  const GameObject* chain[64];
  size_t n = 0;
  for (const GameObject* p = &obj; p != screen && n < 64; p = p->parent()) chain[n++] = p;
  Vec2 pos{0, 0}, scale{1, 1};
  float rot = 0;
  // The chain was filled from the object upwards, so it is walked backwards to start at the
  // outermost parent. A parent at (10, 0) with scale 2 puts a child at local (5, 0) at (20, 0).
  for (size_t i = n; i-- > 0;) {
    const Transform& t = chain[i]->transform;
    const Vec3 lp = t.localPosition(), ls = t.localScale();
    pos = pos + rotate({lp.x * scale.x, lp.y * scale.y}, rot);
    rot += t.localRotation();
    scale = {scale.x * ls.x, scale.y * ls.y};
  }
  out = {pos, rot, scale, screen};
  return true;
}

bool Ui::screenRect(const GameObject& obj, Vec2& centre, Vec2& half) const {
  Placement pl;
  if (!placement(obj, pl)) return false;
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
  // The absolute value keeps the box positive for mirrored objects: size 100 at scale -0.5 gives a
  // half of 25.
  half = {size.x * std::fabs(scale.x) / 2, size.y * std::fabs(scale.y) / 2};
  return true;
}

GameObject* Ui::controlAt(Vec2 screen) const {
  GameObject* best = nullptr;
  int bestSort = 0;
  for (GameObject* o : world_.sceneOrder()) {
    if (!o->activeInHierarchy() || o->destroyed() || o->canvas || !isControl(*o)) continue;
    if (o->collider && !o->collider->enabled() && !(o->rect || o->image || o->button || o->slider))
      continue;  // only a switched-off collider: nothing to hit
    Vec2 c, h;
    if (!screenRect(*o, c, h)) continue;
    if (std::fabs(screen.x - c.x) > h.x || std::fabs(screen.y - c.y) > h.y) continue;
    const int sort = canvasSortOrder(*o);
    if (!best || sort >= bestSort) best = o, bestSort = sort;  // later in scene order: on top
  }
  return best;
}

}  // namespace ember
