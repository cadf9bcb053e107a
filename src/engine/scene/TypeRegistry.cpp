/*
 * Registers component types by name and works on their fields and operations as data. addType
 * makes or finds a type's entry, create builds a component and ties it to that entry, and call and
 * callOnObject look operations up through it. convertArgument and parseArgument bring a loosely
 * typed value or a text to the kind an operation takes. The detail functions carry one field
 * between JSON and memory: plain kinds through an untyped pointer, references through a
 * FieldContext that resolves them to objects. Two more point a copied object's references through
 * a Remap.
 */
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/base/JsonFile.h"

namespace ember {

// loadPlain puts these texts after "expected ", so each one has to read as the end of that
// sentence.
const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::Text:
      return "a text";
    case FieldKind::Object:
      return "an object reference (path, {\"template\": name} or null)";
    case FieldKind::ComponentRef:
      return "a reference to an object with that component";
    case FieldKind::Layers:
      return "a layer mask (integer bits or a list of layer numbers)";
    case FieldKind::Vec2:
      return "[x, y]";
    case FieldKind::Vec3:
      return "[x, y, z]";
    case FieldKind::Color:
      return "[r, g, b, a]";
    case FieldKind::Sprite:
      return "a sprite name";
    case FieldKind::IntList:
      return "a list of integers";
    case FieldKind::FloatList:
      return "a list of numbers";
    case FieldKind::TextList:
      return "a list of texts";
    case FieldKind::ObjectList:
      return "a list of object references";
    case FieldKind::ComponentList:
      return "a list of references to objects with that component";
    case FieldKind::SpriteList:
      return "a list of sprite names";
  }
  // The switch has no default, so a compiler can warn when a new kind gets no text; until then
  // such a kind reads as "?".
  return "?";
}

// hearsContacts decides first: without it the tag list is not looked at. With it, an empty list
// means every tag is heard, so removing the last tag widens the filter instead of closing it.
bool TypeInfo::hears(std::string_view otherTag) const {
  if (!hearsContacts) return false;
  if (contactTags.empty()) return true;
  for (const std::string& t : contactTags)
    if (t == otherTag) return true;
  return false;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// Returns the entry itself, not a copy, and the first one if two share a name; null when the type
// has no such operation.
const OpInfo* TypeInfo::op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

// Built at the first call, so code that registers types during static initialisation finds it
// ready whatever order the source files are initialised in.
TypeRegistry& TypeRegistry::global() {
  static TypeRegistry r;
  return r;
}

// For a known name the caller gets the entry as it already stands, filled by the first
// registration, so whatever it then appends adds to what is there.
TypeInfo& TypeRegistry::addType(std::string name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) return *it->second;  // a re-registration replaces nothing
  // Each entry has its own heap allocation: byName_ and the type_ of living components hold its
  // address, which must not change when types_ grows.
  types_.push_back(std::make_unique<TypeInfo>());
  TypeInfo& info = *types_.back();
  // Copied here before the next line moves the string into the map's key; the other way round the
  // entry would get a moved-from name.
  info.name = name;
  byName_.emplace(std::move(name), &info);
  return info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

// In the order of registration, not by name. The registry still owns the entries.
std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
  const TypeInfo* t = find(name);
  if (!t) return nullptr;
  auto c = t->create();
  // Set only once the factory has returned, so a component's constructor runs before its type_ is
  // filled in.
  c->type_ = t;
  return c;
}

// False means only that the type has no operation of that name; the operation itself reports
// nothing back. The argument is handed on as it is, so converting it is up to the caller.
bool TypeRegistry::call(Component& c, std::string_view op, const Value& arg) {
  const OpInfo* o = c.type().op(op);
  if (!o) return false;
  o->call(c, arg);
  return true;
}

// Returns how many components had the operation, 0 when none did. The size is read again on every
// round, so a component appended by one operation gets the call as well.
int TypeRegistry::callOnObject(GameObject& obj, std::string_view op, const Value& arg) {
  int n = 0;
  // By index: an operation may add components to its own object.
  for (size_t i = 0; i < obj.components().size(); ++i)
    if (call(*obj.components()[i], op, arg)) ++n;
  return n;
}

// `out` is written only on success. Numbers convert both ways, but a float does not pass as a
// bool, a bool does not pass as a float, and a text is never parsed here.
bool convertArgument(ArgKind kind, const Value& in, Value& out) {
  switch (kind) {
    case ArgKind::None:
      out = std::monostate{};
      return true;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&in)) return out = *i, true;
      // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
      if (auto* f = std::get_if<float>(&in)) return out = static_cast<int>(*f), true;
      if (auto* b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
      return false;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&in)) return out = *f, true;
      if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
      return false;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
      if (auto* i = std::get_if<int>(&in)) return out = *i != 0, true;
      return false;
    case ArgKind::Text:
      if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
      return false;
  }
  return false;
}

// The caller must look at `ok` before using the result, since a failed parse still returns a
// value: "12x" as an Int gives 12 with ok false.
Value parseArgument(ArgKind kind, std::string_view text, bool& ok) {
  ok = true;
  switch (kind) {
    case ArgKind::None:
      ok = text.empty();
      return std::monostate{};
    case ArgKind::Int: {
      int v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      // The number must reach the end of the text. from_chars skips no spaces and takes no plus
      // sign, so " 5" and "+5" fail too.
      ok = r.ec == std::errc() && r.ptr == text.data() + text.size();
      return v;
    }
    case ArgKind::Float: {
      // stof throws both for a text without a number, the empty one included, and for a number too
      // big for a float; either ends as ok false. `used` catches trailing characters: "1.5x" uses
      // 3 of 4.
      try {
        size_t used = 0;
        float v = std::stof(std::string(text), &used);
        ok = used == text.size();
        return v;
      } catch (...) {
        ok = false;
        return 0.0f;
      }
    }
    case ArgKind::Bool:
      if (text == "true" || text == "1") return true;
      if (text == "false" || text == "0") return false;
      ok = false;
      return false;
    case ArgKind::Text:
      return std::string(text);
  }
  ok = false;
  return {};
}

namespace detail {

namespace {
// Every number of a field is checked against its range before it is converted.
constexpr limits::Range kAnyInt{INT_MIN, INT_MAX};
// The upper end is 2^32 - 1, all 32 bits of a mask set, which a double holds exactly.
constexpr limits::Range kMaskBits{0, 4294967295.0};

bool readFloats(const Json& v, float* out, size_t n, limits::Range r, std::string& error,
                const char* what) {
  if (!v.is_array() || v.size() != n)
    return error = std::string("expected ") + what + ", each " + limits::describe(r), false;
  // Read aside first, so a bad third number does not leave the field with two new values and an
  // old one. The size limits n to 4.
  float tmp[4];
  for (size_t i = 0; i < n; ++i)
    if (!readNumber(v[i], r, tmp[i]))
      return error = std::string("expected ") + what + ", each " + limits::describe(r), false;
  std::copy(tmp, tmp + n, out);
  return true;
}
}  // namespace

// `field` must point to the very type that `k` stands for, as the casts below cannot check it. On
// failure `error` says what was expected.
bool loadPlain(FieldKind k, void* field, const Json& v, std::string& error) {
  auto wrong = [&] { return error = std::string("expected ") + fieldKindName(k), false; };
  auto outOfRange = [&](limits::Range r, const char* what) {
    return error = "expected " + limits::describe(r, what), false;
  };
  switch (k) {
    case FieldKind::Int:
      // A number written with a fraction part is refused even when it is whole: 2.0 is a float to
      // the JSON library.
      if (!v.is_number_integer()) return wrong();
      if (!readInteger(v, kAnyInt, *static_cast<int*>(field)))
        return outOfRange(kAnyInt, "a whole number");
      return true;
    case FieldKind::Float:
      if (!v.is_number()) return wrong();
      if (!readNumber(v, limits::kFieldNumber, *static_cast<float*>(field)))
        return outOfRange(limits::kFieldNumber, "a number");
      return true;
    case FieldKind::Bool:
      if (!v.is_boolean()) return wrong();
      *static_cast<bool*>(field) = v.get<bool>();
      return true;
    case FieldKind::Text:
      if (!v.is_string()) return wrong();
      *static_cast<std::string*>(field) = v.get<std::string>();
      return true;
    case FieldKind::Sprite:
      if (!v.is_string()) return wrong();
      static_cast<SpriteName*>(field)->name = v.get<std::string>();
      return true;
    case FieldKind::Layers: {
      auto* m = static_cast<LayerMask*>(field);
      if (v.is_number_integer()) {
        // Read by its stored sign, so that -1 stays -1 and falls out of range instead of wrapping
        // to a mask with every bit set.
        const double bits = v.is_number_unsigned() ? static_cast<double>(v.get<uint64_t>())
                                                   : static_cast<double>(v.get<int64_t>());
        if (!limits::inRange(bits, kMaskBits)) return outOfRange(kMaskBits, "mask bits");
        m->bits = static_cast<uint32_t>(bits);
        return true;
      }
      if (!v.is_array()) return wrong();
      uint32_t bits = 0;
      for (auto& e : v) {
        int layer = 0;
        // The limit of 31 keeps the shift below inside 32 bits. The list [0, 3] gives 1 | 8 = 9; a
        // repeated layer changes nothing, and an empty list gives 0.
        if (!readInteger(e, {0, 31}, layer)) return wrong();
        bits |= 1u << layer;
      }
      m->bits = bits;
      return true;
    }
    case FieldKind::Vec2:
      return readFloats(v, &static_cast<Vec2*>(field)->x, 2, limits::kFieldNumber, error, "[x, y]");
    case FieldKind::Vec3:
      return readFloats(v, &static_cast<Vec3*>(field)->x, 3, limits::kFieldNumber, error,
                        "[x, y, z]");
    case FieldKind::Color:
      return readFloats(v, &static_cast<Color*>(field)->r, 4, limits::kUnit, error, "[r, g, b, a]");
    case FieldKind::IntList: {
      if (!v.is_array()) return wrong();
      // Filled aside and moved in only when every element has passed, so a bad one leaves the
      // field's old list whole. The other lists below do the same.
      std::vector<int> out(v.size());
      for (size_t i = 0; i < v.size(); ++i)
        if (!readInteger(v[i], kAnyInt, out[i])) return wrong();
      *static_cast<std::vector<int>*>(field) = std::move(out);
      return true;
    }
    case FieldKind::FloatList: {
      if (!v.is_array()) return wrong();
      std::vector<float> out(v.size());
      for (size_t i = 0; i < v.size(); ++i)
        if (!readNumber(v[i], limits::kFieldNumber, out[i]))
          return error =
                     "expected a list of numbers, each " + limits::describe(limits::kFieldNumber),
                 false;
      *static_cast<std::vector<float>*>(field) = std::move(out);
      return true;
    }
    case FieldKind::TextList: {
      if (!v.is_array()) return wrong();
      std::vector<std::string> out;
      for (auto& e : v) {
        if (!e.is_string()) return wrong();
        out.push_back(e.get<std::string>());
      }
      *static_cast<std::vector<std::string>*>(field) = std::move(out);
      return true;
    }
    case FieldKind::SpriteList: {
      if (!v.is_array()) return wrong();
      std::vector<SpriteName> out;
      for (auto& e : v) {
        if (!e.is_string()) return wrong();
        out.push_back({e.get<std::string>()});
      }
      *static_cast<std::vector<SpriteName>*>(field) = std::move(out);
      return true;
    }
    // Object and component references, single or in lists, end here: they need a FieldContext to
    // resolve, which this function does not have.
    default:
      return wrong();
  }
}

// Writes shapes that loadPlain accepts, though not always the one that was read: layers given as
// [0, 3] come out as the integer 9.
Json dumpPlain(FieldKind k, const void* field) {
  switch (k) {
    case FieldKind::Int:
      return *static_cast<const int*>(field);
    case FieldKind::Float:
      return *static_cast<const float*>(field);
    case FieldKind::Bool:
      return *static_cast<const bool*>(field);
    case FieldKind::Text:
      return *static_cast<const std::string*>(field);
    case FieldKind::Sprite:
      return static_cast<const SpriteName*>(field)->name;
    case FieldKind::Layers:
      return static_cast<const LayerMask*>(field)->bits;
    case FieldKind::Vec2: {
      auto* p = static_cast<const Vec2*>(field);
      return Json::array({p->x, p->y});
    }
    case FieldKind::Vec3: {
      auto* p = static_cast<const Vec3*>(field);
      return Json::array({p->x, p->y, p->z});
    }
    case FieldKind::Color: {
      auto* p = static_cast<const Color*>(field);
      return Json::array({p->r, p->g, p->b, p->a});
    }
    case FieldKind::IntList:
      return *static_cast<const std::vector<int>*>(field);
    case FieldKind::FloatList:
      return *static_cast<const std::vector<float>*>(field);
    case FieldKind::TextList:
      return *static_cast<const std::vector<std::string>*>(field);
    case FieldKind::SpriteList: {
      Json j = Json::array();
      for (auto& s : *static_cast<const std::vector<SpriteName>*>(field)) j.push_back(s.name);
      return j;
    }
    default:
      return nullptr;
  }
}

bool loadObjectTarget(const Json& v, FieldContext& ctx, GameObject*& out, std::string& error) {
  // Cleared first, so the caller is not left with an old pointer if the resolver returns without
  // writing one.
  out = nullptr;
  return ctx.resolveObject(v, out, error);
}

bool loadObject(ObjectRef& out, const Json& v, FieldContext& ctx, std::string& error) {
  // Resolved into a local, so a failure leaves the old reference in place.
  GameObject* o = nullptr;
  if (!ctx.resolveObject(v, o, error)) return false;
  out = ObjectRef(o);
  return true;
}

// An empty reference and one to a destroyed object both dump as null, since get() returns null for
// either.
Json dumpObject(const ObjectRef& r) {
  GameObject* o = r.get();
  if (!o) return nullptr;
  return o->path();
}

ObjectRef remapObject(const ObjectRef& r, const Remap& m) {
  return ObjectRef(m(r.get()));
}

// Stops at the first element that `each` refuses; those before it have been handled by then. Only
// the not-a-list error is written here, so the message for a bad element has to come from `each`.
bool eachReference(const Json& v, const std::function<bool(const Json&)>& each,
                   std::string& error) {
  if (!v.is_array()) return error = "expected a list of object references", false;
  for (const Json& e : v)
    if (!each(e)) return false;
  return true;
}

// The closure owns `k` and `at` and keeps nothing of `f`, so the FieldInfo may be moved
// afterwards. `at` must return the address of a field of kind `k`.
void dumpAsPlain(FieldInfo& f, FieldKind k, std::function<const void*(const Component&)> at) {
  f.dump = [k, at = std::move(at)](const Component& c) { return dumpPlain(k, at(c)); };
}

void dumpAsObject(FieldInfo& f, std::function<ObjectRef(const Component&)> object) {
  f.dump = [object = std::move(object)](const Component& c) { return dumpObject(object(c)); };
}

void dumpAsObjects(FieldInfo& f, std::function<std::vector<ObjectRef>(const Component&)> objects) {
  f.dump = [objects = std::move(objects)](const Component& c) {
    Json j = Json::array();
    // A dead reference adds a null instead of being skipped, so positions in the dump match those
    // in the list.
    for (const ObjectRef& r : objects(c)) j.push_back(dumpObject(r));
    return j;
  };
}

// Finds the counterpart by position: the component at index 2 of the source maps to index 2 of the
// copy. The copy's components must therefore already be there, in the same order, when this runs;
// a missing one gives null.
Component* remapComponent(Component* c, const Remap& m) {
  if (!c) return nullptr;
  GameObject& src = c->gameObject();
  GameObject* dst = m(&src);
  // The map gave back the same object, so the component stays the one it was.
  if (dst == &src) return c;
  const auto& from = src.components();
  for (size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == c && i < dst->components().size()) return dst->components()[i].get();
  return nullptr;
}

}  // namespace detail
}  // namespace ember
