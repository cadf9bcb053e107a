/*
 * Runs a one-time hint through three states: waiting, up and done. While waiting, onUpdate looks
 * for an active trigger object and an active ninja, then fills in the label, shows the hint and
 * notes the time and the ninja's position. While up, it counts down and compares the ninja with
 * that position until hide ends it. The text helpers turn the stored key bindings into words for
 * the label.
 */
#include "progress/LevelHint.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Tags.h"
#include "engine/input/KeyBindings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"

namespace emberstone {

namespace {
constexpr float kMoved = 0.4f;  // units the ninja walks (or rises) before it counts as a use
constexpr std::string_view kUses[] = {"move", "jump", "fire", "enter"};

// Goes by tag alone, not by who threw the weapon. Templates and inactive objects are passed over,
// as they are not in flight.
bool thrown(const ember::World& w) {
  for (std::string_view tag : {tags::kShoot, tags::kShoot2, tags::kShoot3, tags::kShoot4})
    for (const ember::GameObject* o : w.findAllWithTag(tag))
      if (o->activeInHierarchy() && !o->isTemplate()) return true;
  return false;
}
// A key as the hint shows it: the arrow keys as arrows, the others by their names.
std::string keyText(const std::string& name) {
  static constexpr std::pair<const char*, const char*> kArrows[] = {
      {"Left", "\u2190"}, {"Right", "\u2192"}, {"Up", "\u2191"}, {"Down", "\u2193"}};
  for (const auto& a : kArrows)
    if (name == a.first) return a.second;
  return ember::displayName(ember::KeyDevice::Keyboard, name);
}

// An unknown id gives an empty list, and the placeholder is then replaced by nothing.
std::vector<std::string> keysOf(const ember::Prefs& store, std::string_view id) {
  std::vector<std::string> out;
  if (const ember::BindableKey* b = ember::findBindable(id))
    for (const std::string& n : ember::boundNames(store, ember::KeyDevice::Keyboard, *b))
      out.push_back(keyText(n));
  return out;
}

// "A", "A or B", "A, B or C".
std::string either(const std::vector<std::string>& names) {
  std::string out;
  // The separator goes before each name but the first: of three names the second gets a comma and
  // the last gets \" or \".
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return out;
}

// The move keys in pairs when left and right have as many ("← → or A D"), else each
// side's ("J / L").
std::string moveText(const ember::Prefs& store) {
  const std::vector<std::string> l = keysOf(store, "left"), r = keysOf(store, "right");
  // Pairing goes by position, so it needs lists of equal length. With J on the left and two keys
  // on the right, the sides are listed apart, as in \"J / → or D\".
  if (l.size() != r.size()) return either(l) + " / " + either(r);
  std::vector<std::string> pairs;
  for (size_t i = 0; i < l.size(); ++i) pairs.push_back(l[i] + " " + r[i]);
  return either(pairs);
}

}  // namespace

std::string boundKeysText(const ember::Prefs& store, std::string_view format) {
  std::string out(format);
  const std::pair<const char*, std::string> fields[] = {{"{move}", moveText(store)},
                                                        {"{jump}", either(keysOf(store, "jump"))},
                                                        {"{fire}", either(keysOf(store, "fire"))}};
  // The search resumes behind the inserted text, so a replacement is not searched again for its
  // own placeholder. In \"Press {jump}\" the match is at 6; after putting in \"W\" the search goes
  // on at 7.
  for (const auto& f : fields)
    for (size_t at = out.find(f.first); at != std::string::npos;
         at = out.find(f.first, at + f.second.size()))
      out.replace(at, std::string_view(f.first).size(), f.second);
  return out;
}

// With both ninjas active the first reference wins; null means neither is in play.
ember::GameObject* LevelHint::ninja() const {
  for (const ember::ObjectRef* r : {&player, &player2})
    if (ember::GameObject* o = r->get(); o && o->activeInHierarchy()) return o;
  return nullptr;
}

bool LevelHint::used(const ember::GameObject& n) const {
  const ember::Vec3 p = n.transform.position();
  // Walking counts in both directions, rising only upwards: from x = 2, both 2.5 and 1.5 end the
  // hint, 2.3 does not.
  if (until == "move") return std::fabs(p.x - from_.x) > kMoved;
  if (until == "jump") return p.y - from_.y > kMoved;
  if (until == "fire") return thrown(world());
  return false;  // "enter": only the ninja's going ends it
}

void LevelHint::hide() {
  if (ember::GameObject* h = hint.get()) h->setActive(false);
  up_ = false;
  done_ = true;
}

void LevelHint::onStart() {
  // An unknown use is only logged. The hint still comes up, and then ends by time or when the
  // ninja is gone.
  for (std::string_view u : kUses) known_ = known_ || until == u;
  if (!known_)
    world().log().once("LevelHint on '" + gameObject().path() + "': no use '" + until +
                       "' (move, jump, fire, enter); it ends after its seconds only");
}

void LevelHint::onUpdate() {
  if (done_) return;
  ember::GameObject* n = ninja();
  if (!up_) {
    const ember::GameObject* s = show.get();
    // Without a ninja there is no starting position to measure from, so the hint keeps waiting and
    // tries again on the next update.
    if (!s || !s->activeInHierarchy() || !n) return;
    ember::GameObject* h = hint.get();
    if (!h) {
      world().log().once("LevelHint on '" + gameObject().path() + "' has no hint to show");
      // Giving up for good spares later updates the same search. A missing label is milder: it is
      // logged and the hint shows anyway.
      done_ = true;
      return;
    }
    if (!keys.empty()) {
      ember::GameObject* l = label.get();
      if (l && l->label)
        l->label->text = boundKeysText(world().prefs(), keys);
      else
        world().log().once("LevelHint on '" + gameObject().path() + "' has no label for its keys");
    }
    h->setActive(true);
    up_ = true;
    left_ = seconds;
    // Measured from this moment, so distance covered before the hint came up does not count as a
    // use.
    from_ = n->transform.position();
    return;
  }
  left_ -= world().time().deltaTime();
  // The null test must stay first, since used() takes the ninja by reference. It is also what ends
  // an \"enter\" hint early.
  if (!n || left_ <= 0 || (known_ && used(*n))) hide();
}

}  // namespace emberstone

using emberstone::LevelHint;

EMBER_COMPONENT(LevelHint, t) {
  t.field("show", &LevelHint::show)
      .field("hint", &LevelHint::hint)
      .field("player", &LevelHint::player)
      .field("player2", &LevelHint::player2)
      .field("until", &LevelHint::until)
      .field("seconds", &LevelHint::seconds)
      .field("keys", &LevelHint::keys)
      .field("label", &LevelHint::label);
}
