/*
 * Resolves which device key names work each bindable game key, and guards new bindings against
 * collisions. Nothing is cached: lookups go through boundNames, which reads the store afresh and
 * falls back to the defaults table, so a write by bind or resetBindings shows in the next query.
 * Names are stored as given and matched through sameName, so case never decides whether two of
 * them collide.
 */
#include "engine/input/KeyBindings.h"

#include <algorithm>
#include <cctype>

#include "engine/store/Prefs.h"

namespace ember {

namespace {

constexpr size_t kMaxName = 40;  // bytes; SDL's longest key name is about 20

const char* storeKey(KeyDevice d, const BindableKey& b) {
  return d == KeyDevice::Keyboard ? b.keyboardStoreKey : b.gamepadStoreKey;
}

const std::array<const char*, 3>& defaults(KeyDevice d, const BindableKey& b) {
  return d == KeyDevice::Keyboard ? b.keyboardDefaults : b.gamepadDefaults;
}

// Key names compare as SDL looks them up: without regard to case.
bool sameName(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many characters of b as a has. The casts
  // keep bytes above 127 from reaching tolower as negative values, which is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// `out` is written only on a match, and the match is exact, so "Keyboard" fails.
bool parseKeyDevice(std::string_view name, KeyDevice& out) {
  if (name == "keyboard") return out = KeyDevice::Keyboard, true;
  if (name == "gamepad") return out = KeyDevice::Gamepad, true;
  return false;
}

const char* keyDeviceName(KeyDevice d) {
  return d == KeyDevice::Keyboard ? "keyboard" : "gamepad";
}

const BindableKey* findBindable(std::string_view id) {
  for (const auto& b : kBindableKeys)
    if (id == b.id) return &b;
  return nullptr;
}

const BindableKey* findBindable(Key key) {
  for (const auto& b : kBindableKeys)
    if (key == b.key) return &b;
  return nullptr;
}

std::vector<std::string> boundNames(const Prefs& store, KeyDevice d, const BindableKey& b) {
  std::string own = store.getString(storeKey(d, b));
  // An own binding replaces the whole default list: with "Q" stored for jump, Up, W and Space no
  // longer work it.
  if (!own.empty()) return {std::move(own)};
  std::vector<std::string> out;
  for (const char* n : defaults(d, b))
    if (n) out.emplace_back(n);
  return out;
}

// If two actions hold the same name, the one earlier in kBindableKeys wins.
std::optional<Key> boundKey(const Prefs& store, KeyDevice d, std::string_view name) {
  for (const auto& b : kBindableKeys)
    for (const auto& n : boundNames(store, d, b))
      if (sameName(n, name)) return b.key;
  return std::nullopt;
}

bool reservedName(KeyDevice d, std::string_view name) {
  static constexpr const char* kKeyboard[] = {"Escape", "AC Back", "F11", "F3"};
  static constexpr const char* kGamepad[] = {"back", "guide"};
  if (d == KeyDevice::Keyboard)
    return std::any_of(std::begin(kKeyboard), std::end(kKeyboard),
                       [&](const char* r) { return sameName(r, name); });
  return std::any_of(std::begin(kGamepad), std::end(kGamepad),
                     [&](const char* r) { return sameName(r, name); });
}

// The store is written only when the outcome is Bound, and `holder` only when it is Taken. `b`
// must be the element of kBindableKeys itself, as findBindable returns it, since it is recognised
// by address; a copy would count as another action.
BindOutcome bind(Prefs& store, KeyDevice d, const BindableKey& b, std::string_view name,
                 const BindableKey** holder) {
  if (name.empty() || name.size() > kMaxName) return BindOutcome::Unknown;
  if (reservedName(d, name)) return BindOutcome::Reserved;
  for (const auto& other : kBindableKeys)
    for (const auto& n : boundNames(store, d, other)) {
      if (!sameName(n, name)) continue;
      if (&other == &b) {
        const auto now = boundNames(store, d, b);
        // A sole name is already bound alone. Jump on its defaults has three, so binding "W"
        // leaves the inner loop, checks the remaining actions and then stores "W", which drops Up
        // and Space.
        if (now.size() == 1) return BindOutcome::Unchanged;
        break;  // one of its defaults: bound alone from now on
      }
      if (holder) *holder = &other;
      return BindOutcome::Taken;
    }
  store.setString(storeKey(d, b), name);
  return BindOutcome::Bound;
}

// Keys that were never stored stay absent; boundNames treats absent and empty alike.
void resetBindings(Prefs& store) {
  // Empty means the defaults: the store has no way to remove one key, and the key stays known.
  for (const auto& b : kBindableKeys)
    for (KeyDevice d : {KeyDevice::Keyboard, KeyDevice::Gamepad})
      if (store.hasKey(storeKey(d, b))) store.setString(storeKey(d, b), "");
}

std::string displayName(KeyDevice d, std::string_view name) {
  if (d == KeyDevice::Keyboard) return std::string(name);
  static constexpr std::pair<const char*, const char*> kPad[] = {
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"start", "Start"},
      {"back", "Back"},
      {"guide", "Guide"},
      {"leftstick", "Left stick"},
      {"rightstick", "Right stick"},
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"dpup", "D-pad up"},
      {"dpdown", "D-pad down"},
      {"dpleft", "D-pad left"},
      {"dpright", "D-pad right"},
      {"misc1", "Share"},
      {"paddle1", "Paddle 1"},
      {"paddle2", "Paddle 2"},
      {"paddle3", "Paddle 3"},
      {"paddle4", "Paddle 4"},
      {"touchpad", "Touchpad"},
  };
  // A button without an entry here is shown under its device name.
  for (const auto& p : kPad)
    if (sameName(p.first, name)) return p.second;
  return std::string(name);
}

std::string boundText(const Prefs& store, KeyDevice d, const BindableKey& b) {
  std::string s;
  for (const auto& n : boundNames(store, d, b)) s += (s.empty() ? "" : " / ") + displayName(d, n);
  return s;
}

}  // namespace ember
