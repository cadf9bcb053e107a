/*
 * Turns the engine's callbacks into effects. A started sequence or played cue spawns at once if a
 * rule says so, while rules about destruction leave a note in hits_ or cues_ that objectDestroyed
 * looks up in the same frame. Notes belong to one frame number, and newFrame drops them when it
 * changes.
 */
#include "engine/render/Feedback.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

Feedback::Feedback(Engine& world, std::vector<FeedbackRule> rules)
    : world_(world), rules_(std::move(rules)), effects_(world) {
  for (const FeedbackRule& r : rules_) {
    // A rule's name goes into just one of the two filter lists, chosen by what it listens to, and
    // only once even if several rules share it.
    const bool cue =
        r.on == FeedbackRule::On::CuePlayed || r.on == FeedbackRule::On::DestroyedWithCue;
    std::vector<std::string>& names = cue ? cueNames_ : sequences_;
    if (std::find(names.begin(), names.end(), r.name) == names.end()) names.push_back(r.name);
  }
  world_.scheduler().setWatcher(this);
  world_.audio().setWatcher(this);
  world_.addListener(this);
}

Feedback::~Feedback() {
  // The slot is cleared only while it still points here, so a watcher set later by someone else
  // stays hooked.
  if (world_.scheduler().watcher() == this) world_.scheduler().setWatcher(nullptr);
  if (world_.audio().watcher() == this) world_.audio().setWatcher(nullptr);
  world_.removeListener(this);
}

// Runs before a note is added and before notes are read, so none outlives its frame. Between
// frames with frame() at 41, notes are filed under 42, and a removal inside frame 42 also computes
// 42 and finds them.
void Feedback::newFrame() {
  // A moment between frames (a script's call) meets the removals at the end of the next one.
  const uint64_t f = world_.time().frame() + (world_.inFrame() ? 0 : 1);
  if (f == frame_) return;
  frame_ = f;
  hits_.clear();
  cues_.clear();
}

bool Feedback::hasType(const GameObject& o, const std::vector<std::string>& types) {
  for (const auto& c : o.components())
    if (const TypeInfo* t = c->registeredType())
      if (std::find(types.begin(), types.end(), t->name) != types.end()) return true;
  return false;
}

void Feedback::sequenceStarted(const Component& owner, std::string_view name) {
  const TypeInfo* type = owner.registeredType();
  if (!type || std::find(sequences_.begin(), sequences_.end(), name) == sequences_.end()) return;
  auto matches = [&](const FeedbackRule& r, FeedbackRule::On on) {
    return r.on == on && r.name == name &&
           std::find(r.types.begin(), r.types.end(), type->name) != r.types.end();
  };
  GameObject& o = owner.gameObject();
  uint64_t spawned = 0;
  for (const FeedbackRule& r : rules_)
    if (matches(r, FeedbackRule::On::Started))
      spawned = effects_.spawn(r.effect, o.transform.position().xy(), r.palette);
  // Runs after the Started rules because each hit carries the id they left in `spawned`: the last
  // one's if several matched, 0 if none did.
  for (size_t i = 0; i < rules_.size(); ++i)
    if (matches(rules_[i], FeedbackRule::On::BrokenAfter)) {
      newFrame();
      hits_.push_back({o.id(), i, spawned});
    }
}

void Feedback::cueAction(const AudioSource& src, std::string_view action) {
  if (action != "play" || !src.owner_) return;
  const std::string& cue = src.owner_->name();
  if (std::find(cueNames_.begin(), cueNames_.end(), cue) == cueNames_.end()) return;
  for (const FeedbackRule& r : rules_) {
    if (r.name != cue) continue;
    if (r.on == FeedbackRule::On::CuePlayed) {
      effects_.spawn(r.effect, src.owner_->transform.position().xy(), r.palette);
    } else if (r.on == FeedbackRule::On::DestroyedWithCue) {
      newFrame();
      // Noting a cue once is enough: objectDestroyed walks the rules, not the plays, so two plays
      // still give one effect per matching rule.
      if (std::find(cues_.begin(), cues_.end(), cue) == cues_.end()) cues_.push_back(cue);
    }
  }
}

void Feedback::objectDestroyed(GameObject& o) {
  newFrame();
  if (hits_.empty() && cues_.empty()) return;
  const Vec2 at = o.transform.position().xy();
  for (const Hit& h : hits_)
    if (h.object == o.id()) {
      const FeedbackRule& r = rules_[h.rule];
      // The effect the hit already started is turned into the breaking one instead of drawing
      // both.
      if (h.effect)
        effects_.become(h.effect, r.effect, at, r.palette);
      else
        effects_.spawn(r.effect, at, r.palette);
    }
  if (cues_.empty()) return;
  for (const FeedbackRule& r : rules_)
    if (r.on == FeedbackRule::On::DestroyedWithCue &&
        std::find(cues_.begin(), cues_.end(), r.name) != cues_.end() && hasType(o, r.types))
      effects_.spawn(r.effect, at, r.palette);
}

}  // namespace ember
