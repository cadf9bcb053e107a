#include "engine/input/Input.h"

#include <cmath>
#include <iterator>
#include <map>

#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RecordSink.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace ember {

bool parseKey(std::string_view name, Key& out) {
  static constexpr std::string_view names[] = {"left", "right", "up", "f", "escape", "p", "back"};
  static_assert(std::size(names) == static_cast<size_t>(Key::Count));
  for (size_t i = 0; i < std::size(names); ++i)
    if (names[i] == name) return out = static_cast<Key>(i), true;
  return false;
}

namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct KeyEvent {
  Key key;  // Key::Count: every key of the source
  bool down;
  KeySource source;
};

struct PointerEventIn {
  PointerOp op;
  int pointer;
  Vec2 screen;
  ObjectId target;  // DownOn, OverOn
  uint64_t phase;   // the input phase that applies it
};

struct PointerState {
  bool down = false;
  bool hasPos = false;    // the mouse once it has been seen; a touch while down
  bool attached = false;  // an automation press: the pointer is on `attachedTo`, wherever it is
  Vec2 pos{};
  ObjectId press;  // what the current press went down on (empty: on nothing, or let go)
  ObjectId hover;
  ObjectId attachedTo;
};

struct Reservation {
  ObjectId target;
  bool releaseQueued = false;
};

using PointerCall = void (Component::*)(const PointerEvent&);
}  // namespace

struct Input::Impl {
  // keys: one bit per source holding the key
  std::array<uint8_t, kKeys> holders{};
  std::array<bool, kKeys> down{}, up{};
  std::vector<KeyEvent> keyQueue;

  std::map<int, PointerState> pointers;  // ordered: held and hover calls go by pointer id
  std::vector<PointerEventIn> queue;
  std::map<int, Reservation> reserved;  // touch ids taken by pressOn / clickOn
  uint64_t phase = 0;                   // input phases run so far
};

Input::Input(World& world) : impl_(std::make_unique<Impl>()), world_(world) {}
Input::~Input() = default;

// --- keys

bool Input::held(Key k) const {
  return k < Key::Count && impl_->holders[size_t(k)] != 0;
}
bool Input::wentDown(Key k) const {
  return k < Key::Count && impl_->down[size_t(k)];
}
bool Input::wentUp(Key k) const {
  return k < Key::Count && impl_->up[size_t(k)];
}

void Input::keyEvent(Key k, bool down, KeySource source) {
  if (k >= Key::Count || source >= KeySource::Count) return;
  impl_->keyQueue.push_back({k, down, source});
  if (RecordSink* r = engine(world_).recorder()) r->key(k, down, source);
}

void Input::captured(KeyDevice d, std::string_view name) {
  capturedQueued_.emplace(d, std::string(name));
  if (RecordSink* r = engine(world_).recorder())
    r->command(std::string("rawkey ") + keyDeviceName(d) + " " + std::string(name));
}

void Input::releaseKeys(KeySource source) {
  if (source >= KeySource::Count) return;
  impl_->keyQueue.push_back({Key::Count, false, source});
  if (RecordSink* r = engine(world_).recorder()) r->key(Key::Count, false, source);
}

void Input::focusChanged(bool focused) {
  focused_ = focused;
  if (RecordSink* r = engine(world_).recorder()) r->focus(focused);
  if (!focused) engine(world_).tellFocusLost();
}

// --- pointer feeding

namespace {
// To 1/16 of a screen unit; positions beyond any screen (or not numbers) stay as they are.
float snap(float v) {
  const float g = v * 16;
  return std::fabs(g) < float(1 << 24) ? std::nearbyint(g) / 16 : v;
}
}  // namespace

void Input::enqueue(PointerOp op, int p, Vec2 s, ObjectId target, unsigned ahead) {
  if (op <= PointerOp::Up) s = {snap(s.x), snap(s.y)};
  impl_->queue.push_back({op, p, s, target, impl_->phase + ahead});
  // Hover and leave come only from automation, which records them as its own commands.
  if (RecordSink* r = engine(world_).recorder(); r && op <= PointerOp::UpOn)
    r->pointer(op, p, s, target, ahead);
}

void Input::pointerDown(int p, Vec2 s) {
  enqueue(PointerOp::Down, p, s, {}, 1);
}
void Input::pointerMove(int p, Vec2 s) {
  enqueue(PointerOp::Move, p, s, {}, 1);
}
void Input::pointerUp(int p, Vec2 s) {
  enqueue(PointerOp::Up, p, s, {}, 1);
}
void Input::pointerDownOn(int p, GameObject& target) {
  enqueue(PointerOp::DownOn, p, {}, target.id(), 1);
}
void Input::pointerUpOn(int p, unsigned phasesAhead) {
  enqueue(PointerOp::UpOn, p, {}, {}, phasesAhead < 2 ? 1 : 2);
}
void Input::pointerOverOn(int p, GameObject& target) {
  enqueue(PointerOp::OverOn, p, {}, target.id(), 1);
}
void Input::pointerLeave(int p) {
  enqueue(PointerOp::Leave, p, {}, {}, 1);
}

int Input::pressOn(GameObject& target) {
  int id = 1;
  for (;; ++id) {
    if (impl_->reserved.count(id)) continue;
    auto it = impl_->pointers.find(id);
    if (it == impl_->pointers.end() || !it->second.down) break;
  }
  impl_->reserved[id] = {target.id(), false};
  pointerDownOn(id, target);
  return id;
}

bool Input::releaseOn(const GameObject& target) {
  for (auto& [id, r] : impl_->reserved)
    if (r.target == target.id() && !r.releaseQueued) {
      r.releaseQueued = true;
      pointerUpOn(id);
      return true;
    }
  return false;
}

int Input::clickOn(GameObject& target) {
  const int id = pressOn(target);
  impl_->reserved[id].releaseQueued = true;
  pointerUpOn(id, 2);
  return id;
}

// --- what is where

namespace {
Vec2 worldScale(const GameObject& o) {
  Vec2 s{1, 1};
  for (const GameObject* p = &o; p; p = p->parent()) {
    const Vec3 l = p->transform.localScale();
    s = {s.x * l.x, s.y * l.y};
  }
  return s;
}

// Centre of an object's collider in world units (its position when it has none).
Vec2 colliderCentre(const GameObject& o) {
  const Vec2 pos = o.transform.position().xy();
  if (!o.collider) return pos;
  const Vec2 s = worldScale(o);
  return pos +
         rotate({o.collider->offset.x * s.x, o.collider->offset.y * s.y}, o.transform.rotation());
}

bool colliderContains(const GameObject& o, Vec2 w) {
  const Vec2 s = worldScale(o);
  const Vec2 local = rotate(w - colliderCentre(o), -o.transform.rotation());
  return std::fabs(local.x) <= o.collider->size.x * std::fabs(s.x) / 2 &&
         std::fabs(local.y) <= o.collider->size.y * std::fabs(s.y) / 2;
}

bool live(const GameObject* o) {
  return o && o->activeInHierarchy() && !o->destroyed();
}

// The object that takes a pointer event hit on `hit`: the first one up the hierarchy that has
// something to react with, short of a canvas.
GameObject* eventTarget(GameObject* hit) {
  for (GameObject* p = hit; p && !p->canvas; p = p->parent())
    if (p->button || p->slider || !p->components().empty()) return p;
  return hit;
}
}  // namespace

GameObject* Input::objectAt(Vec2 screen) const {
  if (GameObject* c = world_.ui().controlAt(screen)) return eventTarget(c);
  const Vec2 w = screenToWorld(screen);
  GameObject* best = nullptr;
  int bestLayer = 0, bestOrder = 0;
  for (GameObject* o : world_.sceneOrder()) {
    if (!o->collider || !o->collider->enabled() || !live(o) || o->onScreen()) continue;
    if (!colliderContains(*o, w)) continue;
    const int layer = o->sprite ? o->sprite->sortingLayer : 0;
    const int order = o->sprite ? o->sprite->orderInLayer : 0;
    if (!best || layer > bestLayer || (layer == bestLayer && order >= bestOrder))
      best = o, bestLayer = layer, bestOrder = order;
  }
  return best ? eventTarget(best) : nullptr;
}

GameObject* Input::pressedObject(int pointer) const {
  auto it = impl_->pointers.find(pointer);
  if (it == impl_->pointers.end() || !it->second.down) return nullptr;
  GameObject* o = world_.get(it->second.press);
  return live(o) ? o : nullptr;
}

GameObject* Input::hoveredObject(int pointer) const {
  auto it = impl_->pointers.find(pointer);
  if (it == impl_->pointers.end()) return nullptr;
  GameObject* o = world_.get(it->second.hover);
  return live(o) ? o : nullptr;
}

bool Input::pointerIsDown(int pointer) const {
  auto it = impl_->pointers.find(pointer);
  return it != impl_->pointers.end() && it->second.down;
}

// --- the input phase

namespace {
// Calls `fn` on every component of `o`, enabled or not, while `o` stays active.
void send(GameObject& o, PointerCall fn, const PointerEvent& e) {
  if (!live(&o)) return;
  for (size_t i = 0; i < o.components().size(); ++i) {
    (o.components()[i].get()->*fn)(e);
    if (!live(&o)) return;
  }
}

PointerEvent eventOf(int pointer, const PointerState& s) {
  return {pointer, s.pos.x, s.pos.y};
}
}  // namespace

// Everything the pointer dispatch needs, for one input phase.
class PointerPhase {
 public:
  PointerPhase(Input& in, World& w, Input::Impl& impl) : in_(in), w_(w), impl_(impl) {}

  void apply(const PointerEventIn& e) {
    PointerState& s = impl_.pointers[e.pointer];
    switch (e.op) {
      case PointerOp::Down:
        if (s.down) release(e.pointer, s, over(s));
        s.pos = e.screen, s.hasPos = true, s.attached = false;
        updateHover(e.pointer, s);
        press(e.pointer, s, in_.objectAt(s.pos));
        break;
      case PointerOp::Move:
        if (e.pointer != Input::kMouse && !s.down) break;  // a touch exists only while down
        s.pos = e.screen, s.hasPos = true, s.attached = false;
        updateHover(e.pointer, s);
        if (s.down) {
          slide(e.pointer, s);
          drag(s);
        }
        break;
      case PointerOp::Up:
        if (e.pointer != Input::kMouse && !s.down) break;
        s.pos = e.screen, s.hasPos = true, s.attached = false;
        updateHover(e.pointer, s);
        if (s.down) release(e.pointer, s, over(s));
        lift(e.pointer, s);
        break;
      case PointerOp::DownOn: {
        if (s.down) release(e.pointer, s, over(s));
        GameObject* t = attach(
            s, e.target, "pointer press on an object that is gone or inactive: nothing pressed");
        s.hasPos = true;
        updateHover(e.pointer, s);
        press(e.pointer, s, t);
        break;
      }
      case PointerOp::UpOn:
        impl_.reserved.erase(e.pointer);
        if (!s.down) break;
        release(e.pointer, s, over(s));
        s.attached = false;
        s.hasPos = false;  // lifted: the pointer is nowhere
        updateHover(e.pointer, s);
        break;
      case PointerOp::OverOn:
        if (s.down) break;  // a held pointer stays with its press
        s.hasPos = attach(s, e.target,
                          "pointer moved onto an object that is gone or inactive: over nothing") !=
                   nullptr;
        updateHover(e.pointer, s);
        break;
      case PointerOp::Leave:
        if (s.down) release(e.pointer, s, false);
        s.attached = false;
        s.hasPos = false;
        updateHover(e.pointer, s);
        break;
    }
  }

  // Presses whose object went away end without calls; the rest get their held call.
  void held() {
    for (auto& [id, s] : impl_.pointers) {
      if (!s.down) continue;
      GameObject* t = w_.get(s.press);
      if (!live(t)) {
        if (t) letGo(*t, s);
        s.press = {};
        continue;
      }
      if (s.attached) s.pos = screenOf(*t);
      send(*t, &Component::onPointerHeld, eventOf(id, s));
    }
  }

  void hover() {
    for (auto& [id, s] : impl_.pointers) {
      if (GameObject* t = w_.get(s.attachedTo); s.attached && !s.down && live(t))
        s.pos = screenOf(*t);
      updateHover(id, s);
    }
    for (auto& [id, s] : impl_.pointers)
      if (GameObject* o = w_.get(s.hover); live(o))
        send(*o, &Component::onPointerHover, eventOf(id, s));
  }

 private:
  // The screen point of an object: its control's centre, or its collider's centre on screen.
  Vec2 screenOf(const GameObject& o) const {
    Vec2 c, h;
    if (w_.ui().screenRect(o, c, h)) return c;
    return in_.worldToScreen(colliderCentre(o));
  }

  // Puts the pointer on the object `target` takes its events on (automation): it stays there,
  // wherever the object goes. Null, and the pointer on nothing, when the object is gone or
  // inactive (said once in the log).
  GameObject* attach(PointerState& s, ObjectId target, const char* whenGone) {
    GameObject* t = w_.get(target);
    if (!live(t)) {
      w_.log().once(whenGone);
      t = nullptr;
    }
    if (t) t = eventTarget(t);
    s.attached = t != nullptr;
    s.attachedTo = t ? t->id() : ObjectId{};
    if (t) s.pos = screenOf(*t);
    return t;
  }

  // Whether a release now would be over the object the press went down on.
  bool over(const PointerState& s) const {
    if (s.attached) return true;
    GameObject* t = w_.get(s.press);
    return t && in_.objectAt(s.pos) == t;
  }

  void press(int pointer, PointerState& s, GameObject* t) {
    s.down = true;
    s.press = t ? t->id() : ObjectId{};
    if (!t) return;
    const ObjectId id = t->id();
    w_.ui().pointerPressing(*t, s.pos.x, !s.attached);
    if (GameObject* o = w_.get(id); live(o))
      send(*o, &Component::onPointerDown, eventOf(pointer, s));
    if (GameObject* o = w_.get(id)) w_.ui().pointerPressed(*o);
  }

  // A finger down that moves between controls that follow the thumb (Ui::followsThumb): it lets
  // go of the one it leaves (a release, no click) and presses the one it reaches. A press on
  // anything else (a menu button, a slider, the world) stays where it went down.
  void slide(int pointer, PointerState& s) {
    GameObject* from = w_.get(s.press);
    if (from && !live(from)) from = nullptr;
    if (from && !w_.ui().followsThumb(*from)) return;
    GameObject* to = in_.objectAt(s.pos);
    if (to && !w_.ui().followsThumb(*to)) to = nullptr;
    if (to == from) return;
    if (from) release(pointer, s, false);
    press(pointer, s, to);  // on nothing: still down, pressing nothing
  }

  void drag(PointerState& s) {
    if (GameObject* t = w_.get(s.press)) w_.ui().pointerDragged(*t, s.pos.x);
  }

  void release(int pointer, PointerState& s, bool isOver) {
    GameObject* t = w_.get(s.press);
    s.down = false;
    s.press = {};
    if (!t) return;
    letGo(*t, s);
    if (!live(t)) return;
    const ObjectId id = t->id();
    send(*t, &Component::onPointerUp, eventOf(pointer, s));
    if (GameObject* o = w_.get(id)) w_.ui().pointerReleased(*o, isOver);
  }

  // This pointer's press on `t` ended; the controls hear whether another pointer still holds it.
  void letGo(GameObject& t, const PointerState& self) {
    bool other = false;
    for (auto& [id, s] : impl_.pointers)
      if (&s != &self && s.down && s.press == t.id()) other = true;
    w_.ui().pointerLetGo(t, other);
  }

  void lift(int pointer, PointerState& s) {
    if (pointer == Input::kMouse) return;  // the mouse stays where it is
    s.hasPos = false;
    updateHover(pointer, s);
  }

  void updateHover(int pointer, PointerState& s) {
    GameObject* now = nullptr;
    if (s.attached)
      now = w_.get(s.attachedTo);
    else if (s.hasPos)  // a touch has a position only while down
      now = in_.objectAt(s.pos);
    if (!live(now)) now = nullptr;
    GameObject* old = w_.get(s.hover);
    if (!live(old)) old = nullptr;
    if (old == now) return;
    s.hover = now ? now->id() : ObjectId{};
    const ObjectId nowId = s.hover;
    if (old) send(*old, &Component::onPointerLeave, eventOf(pointer, s));
    if (GameObject* o = w_.get(nowId); live(o) && s.hover == nowId)
      send(*o, &Component::onPointerEnter, eventOf(pointer, s));
  }

  Input& in_;
  World& w_;
  Input::Impl& impl_;
};

void Input::beginFrame() {
  Impl& m = *impl_;
  ++m.phase;
  capturedNow_ = std::move(capturedQueued_);
  capturedQueued_.reset();
  if (capturedNow_) capturing_.reset();
  m.down.fill(false);
  m.up.fill(false);
  for (const KeyEvent& e : m.keyQueue) {
    const uint8_t bit = uint8_t(1u << static_cast<unsigned>(e.source));
    for (size_t k = 0; k < kKeys; ++k) {
      if (e.key != Key::Count && size_t(e.key) != k) continue;
      const bool was = m.holders[k] != 0;
      m.holders[k] = e.down ? uint8_t(m.holders[k] | bit) : uint8_t(m.holders[k] & ~bit);
      const bool now = m.holders[k] != 0;
      if (now && !was) m.down[k] = true;
      if (!now && was) m.up[k] = true;
    }
  }
  m.keyQueue.clear();
  pressShortcuts();

  // Events for this phase; anything queued by the calls below waits for the next one.
  std::vector<PointerEventIn> due, later;
  for (auto& e : m.queue) (e.phase <= m.phase ? due : later).push_back(e);
  m.queue = std::move(later);
  PointerPhase phase(*this, world_, m);
  for (const auto& e : due) phase.apply(e);
  phase.held();
  phase.hover();
}

// A key that went down clicks the first active button that has it as its shortcut: pressed in
// this phase (after the pointer events already queued), released in the next, on a pointer of
// its own.
void Input::pressShortcuts() {
  Impl& m = *impl_;
  for (size_t k = 0; k < kKeys; ++k) {
    if (!m.down[k]) continue;
    for (GameObject* o : world_.sceneOrder()) {
      if (!o->button || o->button->shortcut != static_cast<Key>(k) || !live(o)) continue;
      const int id = kShortcutPointer + static_cast<int>(k);
      m.queue.push_back({PointerOp::DownOn, id, {}, o->id(), m.phase});
      m.queue.push_back({PointerOp::UpOn, id, {}, {}, m.phase + 1});
      break;
    }
  }
}

// --- objects leaving the scene: let go without calls

void Input::objectDeactivated(GameObject& o) {
  for (auto& [id, s] : impl_->pointers) {
    if (s.press == o.id()) {
      s.press = {};
      world_.ui().pointerLetGo(o, false);
    }
    if (s.hover == o.id()) s.hover = {};
    if (s.attachedTo == o.id()) s.attachedTo = {};
  }
}

void Input::objectDestroyed(GameObject& o) {
  objectDeactivated(o);
}

}  // namespace ember
