/*
 * Turns one part's JSON settings into typed values and words the refusals. The readers look a
 * setting up with find(), treat a missing one as success, and send a bad one through fail(), which
 * writes the caller's error text and returns false, so calls can be chained with &&. sprite() and
 * bindings() also check against the loaded world: the art catalogue, the target objects, and the
 * operations their components offer.
 */
#include "engine/content/PartReader.h"

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

// The result ends in a colon and a space, ready for the caller to append what is wrong. Path and
// field pass through shortText() with limits of 200 and 120, as both can carry text from scene
// data; the file name goes in whole.
std::string loadErrorAt(std::string_view file, std::string_view path, std::string_view field) {
  std::string s(file);
  s += ": object '";
  s += limits::shortText(path, 200);
  s += '\'';
  if (!field.empty()) {
    s += ", field '";
    s += limits::shortText(field, 120);
    s += '\'';
  }
  return s + ": ";
}

// Settings that are not an object look as if they were empty, so the readers succeed on them;
// known() is the call that refuses them. The pointer leads into the settings and lasts as long as
// they do.
const Json* PartReader::find(std::string_view f) const {
  if (!j_.is_object()) return nullptr;
  auto it = j_.find(f);
  return it == j_.end() ? nullptr : &*it;
}

bool PartReader::has(std::string_view f) const {
  return find(f) != nullptr;
}

bool PartReader::fail(std::string_view f, std::string_view what) {
  std::string field(key_);
  // With key "body", setting "mass" is reported as "body.mass"; an empty setting leaves just
  // "body".
  if (!f.empty()) (field += '.') += f;
  error_ = loadErrorAt(file_, (inTemplate_ ? "template " : "") + obj_.path(), field);
  error_ += what;
  return false;
}

// Stops at the first key that is not in the list, and the message names the allowed ones.
bool PartReader::known(std::initializer_list<std::string_view> keys) {
  if (!j_.is_object()) return fail("", "expected an object of settings");
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    bool ok = false;
    for (auto k : keys) ok = ok || it.key() == k;
    if (ok) continue;
    std::string list;
    for (auto k : keys) (list += list.empty() ? "" : ", ") += k;
    return fail(it.key(), "unknown setting (a " + std::string(key_) + " has: " + list + ")");
  }
  return true;
}

bool PartReader::number(std::string_view f, float& out, limits::Range r) {
  const Json* v = find(f);
  if (!v) return true;
  if (!readNumber(*v, r, out)) return fail(f, "expected " + limits::describe(r));
  return true;
}

bool PartReader::integer(std::string_view f, int& out, limits::Range r) {
  const Json* v = find(f);
  if (!v) return true;
  if (!readInteger(*v, r, out)) return fail(f, "expected " + limits::describe(r, "a whole number"));
  return true;
}

bool PartReader::flag(std::string_view f, bool& out) {
  const Json* v = find(f);
  if (!v) return true;
  // The numbers 0 and 1 are refused too.
  if (!v->is_boolean()) return fail(f, "expected true or false");
  out = v->get<bool>();
  return true;
}

bool PartReader::text(std::string_view f, std::string& out) {
  const Json* v = find(f);
  if (!v) return true;
  if (!v->is_string()) return fail(f, "expected a text");
  out = v->get<std::string>();
  return true;
}

// The length is tested before a number is read, and `out` must have room for `n`. A bad number
// ends the loop with the earlier slots already written, which is why the callers pass a local
// array.
bool PartReader::floats(const Json& v, float* out, size_t n, limits::Range r) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!readNumber(v[i], r, out[i])) return false;
  return true;
}

bool PartReader::vec2(std::string_view f, Vec2& out, limits::Range r) {
  const Json* v = find(f);
  if (!v) return true;
  float xy[2];  // the fields are set only when both numbers are good
  if (!floats(*v, xy, 2, r)) return fail(f, "expected [x, y], each " + limits::describe(r));
  out = {xy[0], xy[1]};
  return true;
}

bool PartReader::color(std::string_view f, Color& out) {
  const Json* v = find(f);
  if (!v) return true;
  float rgba[4];  // the fields are set only when all four numbers are good
  if (!floats(*v, rgba, 4, limits::kUnit))
    return fail(f, "expected [r, g, b, a], each " + limits::describe(limits::kUnit));
  out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return true;
}

bool PartReader::sprite(std::string_view f, std::string& out) {
  // text() also succeeds when the setting is absent, so the test below then applies to the value
  // `out` came in with: a default has to be empty or in the catalogue.
  if (!text(f, out)) return false;
  if (!out.empty() && !world_.assets().has("sprite", out))
    return fail(f, "no sprite named '" + limits::shortText(out) +
                       "' in the art catalogue (content/art/sprites.json)");
  return true;
}

// Appends to `out` and never clears it. Bindings are added one by one, so an error in the third
// leaves the first two in the list.
bool PartReader::bindings(std::string_view f, GameObject& self, std::vector<Binding>& out) {
  const Json* list = find(f);
  if (!list) return true;
  if (!list->is_array()) return fail(f, "expected a list of bindings");
  for (size_t i = 0; i < list->size(); ++i) {
    // Gives errors the position in the list: the second entry of "f" is reported as "f[1]".
    const std::string at = std::string(f) + "[" + std::to_string(i) + "]";
    const Json& b = (*list)[i];
    if (!b.is_object() || !b.contains("operation") || !b["operation"].is_string())
      return fail(at,
                  "expected {\"target\": PATH, \"component\": TYPE, \"operation\": NAME, "
                  "\"argument\": VALUE}");
    Binding one;
    GameObject* target = &self;
    if (auto t = b.find("target"); t != b.end()) {
      std::string e;
      if (!refs_.resolveObject(*t, target, e)) return fail(at + ".target", e);
      // A reference can resolve without an error and still yield no object. This stops a null
      // before the component search below uses it.
      if (!target) return fail(at + ".target", "a binding needs a target");
    }
    one.target = ObjectRef(target);
    one.operation = b["operation"].get<std::string>();
    if (auto c = b.find("component"); c != b.end()) {
      if (!c->is_string()) return fail(at + ".component", "expected a component type");
      one.component = c->get<std::string>();
    }
    // The operation must exist on the target (on the named component type, or on any).
    const OpInfo* op = nullptr;
    // Takes the first component that offers the operation. A missing or empty component name
    // matches any type; with a name given, components of other types are passed over.
    for (auto& c : target->components())
      if (one.component.empty() || c->type().name == one.component)
        if ((op = c->type().op(one.operation))) break;
    if (!op)
      return fail(at + ".operation", "'" + limits::shortText(target->path(), 200) +
                                         "' has no component with an operation '" +
                                         limits::shortText(one.operation) + "'");
    if (auto a = b.find("argument"); a != b.end()) {
      // Holds the argument in the type it was written in: 2 becomes an int, 2.0 a float. A whole
      // number out of range matches none of the later branches either and ends in the error.
      Value given;
      int i32 = 0;
      float f32 = 0;
      if (a->is_boolean())
        given = a->get<bool>();
      else if (a->is_number_integer() && readInteger(*a, limits::kFieldNumber, i32))
        given = i32;
      else if (a->is_number_float() && readNumber(*a, limits::kFieldNumber, f32))
        given = f32;
      else if (a->is_string())
        given = a->get<std::string>();
      else
        return fail(at + ".argument",
                    "expected true/false, a text or " + limits::describe(limits::kFieldNumber));
      // The converted value is what the binding keeps, not the one written. An operation of kind
      // None refuses any argument, even one that could be converted.
      Value conv;
      if (op->arg == ArgKind::None || !convertArgument(op->arg, given, conv))
        return fail(at + ".argument",
                    "'" + limits::shortText(one.operation) + "' does not take this argument");
      one.argument = conv;
    }
    out.push_back(std::move(one));
  }
  return true;
}

}  // namespace ember
