// The animation controller runtime: parameters, state switching, clip advance and clip events.
#include "engine/media/Animator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/content/Assets.h"
#include "engine/content/PartReader.h"
#include "engine/media/AnimationController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

namespace {
// Slack on clip times (seconds), far below one frame: 60 steps of 1/60 s must reach 1.0 s.
constexpr double kEps = 1e-4;
// Passes of a looping clip run in one update at most (a very short clip at a high speed).
constexpr int kMaxPasses = 1000;

// A null owner is allowed because bind() can be called on an animator that has none yet.
std::string describe(const GameObject* o) {
  if (!o) return "(no object)";
  // Appended piecewise: g++ 12 at -O3 warns falsely (-Wrestrict) on a chain of operator+.
  std::string s = "'";
  s += o->path();
  s += '\'';
  return s;
}
}  // namespace

// --- Animator

void Animator::warnOnce(const std::string& what) const {
  // The log is reached through the owner's world, so an animator without an owner ignores the bad
  // name without a message.
  if (!owner_) return;
  owner_->world().log().once("animator on " + describe(owner_) + " (controller '" + controller +
                             "'): " + what);
}

// Until a controller is bound, any name is accepted; bind() later drops the ones the controller
// does not declare.
void Animator::setTrigger(std::string_view name) {
  if (asset_ && !asset_->hasTrigger(name))
    return warnOnce("no trigger named '" + std::string(name) + "'; it is ignored");
  // Triggers form a set, so raising one twice before a transition consumes it still allows only
  // one transition.
  triggers_.emplace(name);
}

void Animator::resetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

// Follows the same rule as setTrigger(): names are checked only once bound, and bind() removes
// undeclared ones.
void Animator::setBool(std::string_view name, bool value) {
  if (asset_ && !asset_->hasBool(name))
    return warnOnce("no boolean named '" + std::string(name) + "'; it is ignored");
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

// A name that was never set reads as false, so a transition that wants false also holds for it.
bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Needs asset_ set and an index valid in its states. Parameters are left alone; only the clip
// position and the pass count start over.
void Animator::enter(int index) {
  stateIndex_ = index;
  state_ = asset_->states[static_cast<size_t>(index)].name;
  stateTime_ = 0;
  loops_ = 0;
  fresh_ = true;
  // Changes even when the same state is entered again, which a comparison of stateIndex_ would not
  // show to advance().
  ++entries_;
}

void Animator::play(std::string_view state) {
  if (!asset_) {
    // Not bound yet (asked for on creation): binding enters it instead of the default state.
    pendingPlay_ = std::string(state);
    // Lets stateName() and isInState() answer with the requested state before binding. stateIndex_
    // stays -1, so there is no sprite yet, and bind() falls back to the default state if the name
    // is unknown.
    state_ = pendingPlay_;
    return;
  }
  const int index = asset_->stateIndex(state);
  if (index < 0) return warnOnce("no state named '" + std::string(state) + "'; play() ignored");
  if (index == stateIndex_) return;  // already playing: plays on
  enter(index);
}

bool Animator::isInState(std::string_view state) const {
  return state_ == state;
}

// For a looping clip this turns true at the first wrap and stays true until the next enter()
// resets loops_, so an exitTime transition may leave at any later moment of the loop.
bool Animator::clipFinished() const {
  if (!asset_ || stateIndex_ < 0) return false;
  const AnimState& st = asset_->states[static_cast<size_t>(stateIndex_)];
  return loops_ > 0 || (!st.loop && stateTime_ + kEps >= st.length);
}

std::string Animator::currentSprite() const {
  if (!asset_ || stateIndex_ < 0) return {};
  const AnimState& st = asset_->states[static_cast<size_t>(stateIndex_)];
  if (st.frames.empty()) return {};
  const double n = static_cast<double>(st.frames.size());
  // Slack so that accumulated frame times land on the frame they mean.
  const double f = std::floor((stateTime_ + kEps) / st.length * n);
  // A finished clip that does not loop stands at its full length, where the formula gives n (4 of
  // 4 frames); the clamp keeps it on the last frame.
  const size_t i = static_cast<size_t>(std::clamp(f, 0.0, n - 1));
  return st.frames[i];
}

// --- AnimationSystem

struct AnimationSystem::Impl {
  // Held by pointer so that moving a controller into `retired` does not change the address
  // animators keep in asset_.
  std::unordered_map<std::string, std::unique_ptr<ControllerAsset>> controllers;
  // Controllers replaced by a later load stay alive: animators may still point at them.
  std::vector<std::unique_ptr<ControllerAsset>> retired;
  // Kept between updates only to reuse its memory; update() clears it before filling it.
  std::vector<ObjectId> scratch;
};

AnimationSystem::AnimationSystem(World& world) : impl_(std::make_unique<Impl>()), world_(world) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
AnimationSystem::~AnimationSystem() = default;

// Works in two phases: every file is parsed into `loaded` first, and the shared map is touched
// only when all have succeeded, so a bad file leaves the earlier controllers as they were.
bool AnimationSystem::loadControllers(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return true;
  std::vector<fs::path> files;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) return error = dir + ": cannot be listed (" + ec.message() + ")", false;
  // Directory order is unspecified; sorting makes the first file reported as faulty the same on
  // every run.
  std::sort(files.begin(), files.end());
  std::vector<std::unique_ptr<ControllerAsset>> loaded;
  for (auto& f : files) {
    auto c = loadControllerFile(f.string(), f.stem().string(), engine(world_).assets(), error);
    if (!c) return false;
    loaded.push_back(std::make_unique<ControllerAsset>(std::move(*c)));
  }
  for (auto& c : loaded) {
    auto& slot = impl_->controllers[c->name];
    // The old controller must be moved out before the slot is overwritten, or assigning would free
    // it under the animators bound to it.
    if (slot) impl_->retired.push_back(std::move(slot));
    slot = std::move(c);
  }
  return true;
}

// The pointer stays valid as long as this system lives, even after a reload, since replaced
// controllers are retired and not freed.
const ControllerAsset* AnimationSystem::find(std::string_view controller) const {
  auto it = impl_->controllers.find(std::string(controller));
  return it == impl_->controllers.end() ? nullptr : it->second.get();
}

bool AnimationSystem::has(std::string_view controller) const {
  return find(controller) != nullptr;
}

std::vector<std::string> AnimationSystem::names() const {
  std::vector<std::string> out;
  for (auto& [n, c] : impl_->controllers) out.push_back(n);
  // The map is unordered, so the names are sorted to give a stable result.
  std::sort(out.begin(), out.end());
  return out;
}

// Lists each operation once, in order of first use; an unknown controller gives an empty list.
std::vector<std::string> AnimationSystem::eventOperations(std::string_view controller) const {
  std::vector<std::string> out;
  if (const ControllerAsset* c = find(controller))
    for (auto& st : c->states)
      for (auto& e : st.events)
        if (std::find(out.begin(), out.end(), e.op) == out.end()) out.push_back(e.op);
  return out;
}

// On failure the animator stays unbound and otherwise unchanged, so update() tries again next
// time.
bool AnimationSystem::bind(Animator& a, std::string& error) {
  const ControllerAsset* c = find(a.controller);
  if (!c) {
    error = "animator on " + describe(a.owner_) + ": no animation controller named '" +
            a.controller + "' under content/anim/";
    return false;
  }
  a.asset_ = c;
  // Parameters set before binding are kept when the controller declares them.
  for (auto it = a.bools_.begin(); it != a.bools_.end();)
    it = c->hasBool(it->first) ? std::next(it) : a.bools_.erase(it);
  for (auto it = a.triggers_.begin(); it != a.triggers_.end();)
    it = c->hasTrigger(*it) ? std::next(it) : a.triggers_.erase(it);
  // emplace leaves existing keys alone, so a value set before binding wins over the declared
  // default: with default false and an earlier setBool(true), the result is true.
  for (auto& [n, v] : c->bools) a.bools_.emplace(n, v);
  int start = c->defaultState;
  if (!a.pendingPlay_.empty()) {
    const int asked = c->stateIndex(a.pendingPlay_);
    if (asked >= 0)
      start = asked;
    else
      world_.log().once("animator on " + describe(a.owner_) + " (controller '" + a.controller +
                        "'): no state named '" + a.pendingPlay_ + "'; play() ignored");
    a.pendingPlay_.clear();
  }
  // Comes last because enter() reads the state name through asset_ and the index must be settled.
  a.enter(start);
  return true;
}

void AnimationSystem::update(float dt) {
  // Written as a negation so that a NaN is turned away too.
  if (!(dt > 0)) return;  // time scale 0: every clip stands still
  auto& ids = impl_->scratch;
  ids.clear();
  // A snapshot of ids: event handlers may create, destroy or even unload objects.
  for (GameObject* o : world_.sceneOrder())
    if (o->animator && o->activeInHierarchy()) ids.push_back(o->id());
  for (ObjectId id : ids) {
    GameObject* o = world_.get(id);
    // Checked again for each id, because a clip event of an object handled earlier in this loop
    // may have removed or hidden this one.
    if (!o || !o->animator || !o->activeInHierarchy() || o->destroyed()) continue;
    Animator& a = *o->animator;
    a.owner_ = o;
    if (!a.asset_) {
      std::string err;
      if (!bind(a, err)) {
        // The animator is tried again on every update, so the message is logged once only.
        world_.log().once(err);
        continue;
      }
    }
    step(id, *o, a, dt);
  }
}

// Transitions are settled before the clip moves, so a newly entered state receives this whole
// update's time at its own speed.
void AnimationSystem::step(ObjectId id, GameObject& o, Animator& a, double dt) {
  const ControllerAsset& c = *a.asset_;
  // All conditions given must hold together; a transition that gives none holds at once.
  auto holds = [&](const AnimTransition& t) {
    if (!t.trigger.empty() && a.triggers_.find(t.trigger) == a.triggers_.end()) return false;
    for (auto& [n, v] : t.when)
      if (a.getBool(n) != v) return false;
    return !t.exitTime || a.clipFinished();
  };
  auto take = [&](const std::vector<AnimTransition>& list) {
    for (const AnimTransition& t : list) {
      // Only transitions from "any" are held back here; one listed under a state may lead to that
      // same state and restarts it.
      if (t.from < 0 && t.to == a.stateIndex_) continue;  // "any" never re-enters
      if (!holds(t)) continue;
      // Consumed only after every condition held, so a trigger waits while a boolean or exitTime
      // still blocks its transition.
      if (!t.trigger.empty()) a.resetTrigger(t.trigger);
      a.enter(t.to);
      return true;
    }
    return false;
  };
  // The short circuit keeps it to one transition per update: when one from "any" is taken, the new
  // state's own list waits for the next update.
  if (!take(c.anyTransitions) && a.stateIndex_ >= 0)
    take(c.transitionsFrom[static_cast<size_t>(a.stateIndex_)]);
  // Looked up after the transitions, since stateIndex_ may just have changed.
  const AnimState& st = c.states[static_cast<size_t>(a.stateIndex_)];
  advance(id, o, a, dt * st.speed);
}

// Moves the clip on by `d` seconds of clip time and fires the events passed. The event windows
// of successive updates tile the clip exactly, so each event fires once per pass.
void AnimationSystem::advance(ObjectId id, GameObject& o, Animator& a, double d) {
  const AnimState& st = a.asset_->states[static_cast<size_t>(a.stateIndex_)];
  const uint32_t entry = a.entries_;
  bool fresh = a.fresh_;
  // Cleared before any handler runs; clearing it later would wipe the flag that a handler's play()
  // sets for the new state.
  a.fresh_ = false;
  // A fresh state goes on even with no time to pass, so that its events at time 0 fire at speed 0
  // as well.
  if (!(d > 0) && !fresh) return;
  double t = a.stateTime_;
  double remaining = std::max(d, 0.0);
  for (int pass = 0;; ++pass) {
    const double end = t + remaining;
    const bool wraps = st.loop && end + kEps >= st.length;
    const double segEnd = wraps ? st.length : std::min(end, st.length);
    // An event fires when lo < time <= hi, and hi of one update is lo of the next. From 0.5 s, a
    // step of 0.1 covers 0.5001 to 0.6001, so an event at 0.6 fires now and not again. The -1 lets
    // a fresh pass include time 0.
    const double lo = fresh ? -1.0 : t + kEps;
    const double hi = segEnd + kEps;
    // Position and pass count are stored before the events fire, so handlers read the new values
    // and a state entered by a handler is not overwritten afterwards.
    if (wraps) {
      a.stateTime_ = 0;
      ++a.loops_;
    } else {
      a.stateTime_ = segEnd;
    }
    for (const ClipEvent& e : st.events) {
      if (e.time <= lo || e.time > hi) continue;
      if (TypeRegistry::callOnObject(o, e.op, e.arg) == 0)
        world_.log().once("animator on " + describe(&o) + " (controller '" + a.controller +
                          "', state '" + st.name + "'): no component has the operation '" + e.op +
                          "' that a clip event calls; the event is skipped");
      // The handler may have destroyed, hidden or unloaded the object, or switched its state.
      GameObject* now = world_.get(id);
      // The identity test must come first: if the object is gone, `o` and `a` may not be touched.
      // When a handler switched state, the rest of this step is dropped and the new state starts
      // in the next update, still fresh.
      if (now != &o || !o.activeInHierarchy() || o.destroyed() || o.animator.get() != &a ||
          a.entries_ != entry)
        return;
    }
    if (!wraps) return;
    // Time past the end carries into the next pass: at 0.9 of a 1 s clip, a step of 0.3 ends at
    // 1.2 and leaves 0.2. The max covers a wrap taken up to kEps early, where the difference is
    // negative.
    remaining = std::max(end - st.length, 0.0);
    t = 0;
    fresh = true;
    if (pass + 1 >= kMaxPasses) {
      // Passes beyond the limit are skipped with their events and are not counted in loops_; the
      // remainder only keeps the clip at the right place within its pass.
      a.stateTime_ = std::fmod(remaining, st.length);
      return;
    }
  }
}

// --- the part in scene data, template copies and the state dump

namespace {

// Accepts the bare controller name or an object holding it. The object receives the animator only
// after the name is found; binding is left to the first update.
bool readAnimator(PartReader& r, GameObject& o) {
  auto a = std::make_unique<Animator>();
  a->owner_ = &o;
  if (r.settings().is_string())
    a->controller = r.settings().get<std::string>();
  else if (!r.known({"controller"}) || !r.text("controller", a->controller))
    return false;
  if (!r.world().animation().has(a->controller))
    return r.fail("controller", "no animation controller named '" +
                                    limits::shortText(a->controller) + "' under content/anim/");
  o.animator = std::move(a);
  return true;
}

// Clip events call operations by name on the object's components: each must resolve.
bool checkAnimator(PartReader& r, const GameObject& o) {
  for (auto& op : r.world().animation().eventOperations(o.animator->controller)) {
    bool found = false;
    // An operation counts as found if any one component offers it, which spares advance() its
    // warning at run time.
    for (auto& c : o.components()) found = found || c->type().op(op) != nullptr;
    if (!found)
      return r.fail("", "controller '" + o.animator->controller + "' has clip events calling '" +
                            op + "', but no component of this object has that operation");
  }
  return true;
}

// Copies the running state too, so a copy of a bound animator carries on from the same clip time
// without binding again. The controller is shared, but owner_ must be redirected or the copy would
// report as the source.
void copyAnimator(const GameObject& src, GameObject& dst) {
  dst.animator = std::make_unique<Animator>(*src.animator);
  dst.animator->owner_ = &dst;
}

void dumpAnimator(const GameObject& o, nlohmann::json& out) {
  nlohmann::json a;
  a["state"] = o.animator->stateName();
  // Created explicitly so that an animator without booleans dumps an empty object instead of null;
  // the triggers array is treated likewise.
  a["bools"] = nlohmann::json::object();
  for (auto& [k, v] : o.animator->bools()) a["bools"][k] = v;
  a["triggers"] = nlohmann::json::array();
  for (auto& t : o.animator->triggers()) a["triggers"].push_back(t);
  out["animator"] = std::move(a);
}

}  // namespace

// The entries are matched by position, so their order must follow PartOps; a null marks an
// operation this part does not supply.
constinit const PartOps kAnimatorPart{
    "animator",   readAnimator, nullptr,      partPresent<&GameObject::animator>,
    copyAnimator, nullptr,      dumpAnimator, checkAnimator};

}  // namespace ember
