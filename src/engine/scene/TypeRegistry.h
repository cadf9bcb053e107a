// The type registry: every component type's name, factory, scene-data fields (name, kind,
// default) and operations callable by name. Scene data, clip events, control bindings, the
// automation harness and the state dump all go through it.
//
//   EMBER_COMPONENT(player, t) {
//     t.field("berat", &player::berat).op("gerakkiri", &player::gerakkiri);
//   }
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ember {

using Json = nlohmann::json;

// A sprite of the art catalogue, by name (checked at load).
struct SpriteName {
  std::string name;
  friend bool operator==(const SpriteName&, const SpriteName&) = default;
};

// A layer mask: bit n set means layer n.
struct LayerMask {
  uint32_t bits = 0;
};

// Maps objects of a copied template onto their copies; anything else maps to itself.
struct Remap {
  std::unordered_map<const GameObject*, GameObject*> objects;
  GameObject* operator()(GameObject* o) const {
    if (!o) return nullptr;
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
};

// What a field loader may ask of the scene being loaded.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Resolves a reference written in scene data: "Path/To/Object" (from the scene root, or from
  // the template root inside a template), {"template": "Name"}, or null.
  virtual bool resolveObject(const Json& v, GameObject*& out, std::string& error) = 0;
  virtual bool hasAsset(std::string_view kind, std::string_view name) = 0;
};

enum class FieldKind {
  Int,
  Float,
  Bool,
  Text,
  Object,
  ComponentRef,
  Layers,
  Vec2,
  Vec3,
  Color,
  Sprite,
  IntList,
  FloatList,
  TextList,
  ObjectList,
  ComponentList,
  SpriteList
};
const char* fieldKindName(FieldKind k);

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::string refType;  // component type named by a ComponentRef / ComponentList field
  // Sets the field from scene data; false with `error` (which says what was expected).
  std::function<bool(Component&, const Json&, FieldContext&, std::string& error)> load;
  std::function<Json(const Component&)> dump;
  std::function<void(Component& dst, const Component& src, const Remap&)> copy;
};

enum class ArgKind { None, Int, Float, Bool, Text };

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;  // converts the argument as needed
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isType;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Objects the component looks up by exact name (cues, labels): the loader checks that a scene
  // holding this component has them.
  std::vector<std::string> requiredObjects;
  // Whether the type has contact handlers of its own, and the tags of the objects whose contacts
  // they take (empty: every object's). Contacts reach a component only from those; the physics
  // does not even look for trigger overlaps that no component on either side would take.
  bool hearsContacts = true;
  std::vector<std::string> contactTags;
  bool hears(std::string_view otherTag) const;
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

// Converts an operation's argument to what it takes; false when it cannot.
bool convertArgument(ArgKind kind, const Value& in, Value& out);
Value parseArgument(ArgKind kind, std::string_view text, bool& ok);

namespace detail {
template <class T>
struct FieldTraits;
template <>
struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::Text;
};
template <>
struct FieldTraits<ObjectRef> {
  static constexpr FieldKind kind = FieldKind::Object;
};
template <>
struct FieldTraits<LayerMask> {
  static constexpr FieldKind kind = FieldKind::Layers;
};
template <>
struct FieldTraits<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
};
template <>
struct FieldTraits<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldTraits<SpriteName> {
  static constexpr FieldKind kind = FieldKind::Sprite;
};
template <>
struct FieldTraits<std::vector<SpriteName>> {
  static constexpr FieldKind kind = FieldKind::SpriteList;
};
template <>
struct FieldTraits<std::vector<int>> {
  static constexpr FieldKind kind = FieldKind::IntList;
};
template <>
struct FieldTraits<std::vector<float>> {
  static constexpr FieldKind kind = FieldKind::FloatList;
};
template <>
struct FieldTraits<std::vector<std::string>> {
  static constexpr FieldKind kind = FieldKind::TextList;
};
template <>
struct FieldTraits<std::vector<ObjectRef>> {
  static constexpr FieldKind kind = FieldKind::ObjectList;
};
template <class C>
struct FieldTraits<Ref<C>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
};
template <class C>
struct FieldTraits<std::vector<Ref<C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentList;
};

// Plain values (not references): load from JSON, dump to JSON, copy as is.
bool loadPlain(FieldKind k, void* field, const Json& v, std::string& error);
Json dumpPlain(FieldKind k, const void* field);
bool loadObject(ObjectRef& out, const Json& v, FieldContext& ctx, std::string& error);
bool loadObjectTarget(const Json& v, FieldContext& ctx, GameObject*& out, std::string& error);
Json dumpObject(const ObjectRef& r);
ObjectRef remapObject(const ObjectRef& r, const Remap& m);
// Component references name an object; the component is the first of that type on it.
// Component references name an object; the component is the first of the wanted type on it.
bool loadComponentTarget(const Json& v, FieldContext& ctx, std::string_view type, Component*& out,
                         std::string& error);
template <class C>
bool loadTyped(const Json& v, FieldContext& ctx, C*& out, std::string& error) {
  GameObject* o = nullptr;
  if (!loadObjectTarget(v, ctx, o, error)) return false;
  out = o ? o->get<C>() : nullptr;
  if (o && !out)
    return error = "object '" + o->path() + "' has no component of the wanted type", false;
  return true;
}
Component* remapComponent(Component* c, const Remap& m);
const TypeInfo* typeOfName(std::string_view name);
// Calls `each` on every item of a list of object references; false with `error` when `v` is no
// list or `each` says false.
bool eachReference(const Json& v, const std::function<bool(const Json&)>& each, std::string& error);
// The field's dump from what it holds: a plain value, one object reference or a list of them.
void dumpAsPlain(FieldInfo& f, FieldKind k, std::function<const void*(const Component&)> at);
void dumpAsObject(FieldInfo& f, std::function<ObjectRef(const Component&)> object);
void dumpAsObjects(FieldInfo& f, std::function<std::vector<ObjectRef>(const Component&)> objects);
}  // namespace detail

namespace detail {
// Whether T (or a base below Component) overrides one of the contact handlers.
template <class T>
constexpr bool handlesContacts() {
  using Handler = void (Component::*)(GameObject&);
  return !std::is_same_v<decltype(&T::onTriggerEnter), Handler> ||
         !std::is_same_v<decltype(&T::onTriggerExit), Handler> ||
         !std::is_same_v<decltype(&T::onCollisionEnter), Handler> ||
         !std::is_same_v<decltype(&T::onCollisionExit), Handler>;
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Registers a field that scene data may set. The member's initial value is its default.
  template <class F>
  TypeBuilder& field(std::string name, F T::*member, std::string refType = {}) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = detail::FieldTraits<F>::kind;
    if constexpr (std::is_same_v<F, ObjectRef>) {
      bindObject(f, member);
    } else if constexpr (std::is_same_v<F, std::vector<ObjectRef>>) {
      bindObjects(f, member);
    } else if constexpr (detail::FieldTraits<F>::kind == FieldKind::ComponentRef) {
      f.refType = refType;
      bindComponent(f, member);
    } else if constexpr (detail::FieldTraits<F>::kind == FieldKind::ComponentList) {
      f.refType = refType;
      bindComponents(f, member);
    } else {
      bindPlain(f, member);
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  // Each kind of field's load, dump and copy.
  static void bindObject(FieldInfo& f, ObjectRef T::*member) {
    f.load = [member](Component& c, const Json& v, FieldContext& ctx, std::string& err) {
      return detail::loadObject(static_cast<T&>(c).*member, v, ctx, err);
    };
    detail::dumpAsObject(f,
                         [member](const Component& c) { return static_cast<const T&>(c).*member; });
    f.copy = [member](Component& d, const Component& s, const Remap& m) {
      static_cast<T&>(d).*member = detail::remapObject(static_cast<const T&>(s).*member, m);
    };
  }
  static void bindObjects(FieldInfo& f, std::vector<ObjectRef> T::*member) {
    f.load = [member](Component& c, const Json& v, FieldContext& ctx, std::string& err) {
      std::vector<ObjectRef> out;
      const bool ok = detail::eachReference(
          v,
          [&](const Json& e) {
            ObjectRef r;
            if (!detail::loadObject(r, e, ctx, err)) return false;
            out.push_back(r);
            return true;
          },
          err);
      if (ok) static_cast<T&>(c).*member = std::move(out);
      return ok;
    };
    detail::dumpAsObjects(
        f, [member](const Component& c) { return static_cast<const T&>(c).*member; });
    f.copy = [member](Component& d, const Component& s, const Remap& m) {
      std::vector<ObjectRef> out;
      for (auto& r : static_cast<const T&>(s).*member) out.push_back(detail::remapObject(r, m));
      static_cast<T&>(d).*member = std::move(out);
    };
  }
  template <class F>
  static void bindComponent(FieldInfo& f, F T::*member) {
    using C = std::remove_pointer_t<decltype(std::declval<F>().get())>;
    f.load = [member](Component& c, const Json& v, FieldContext& ctx, std::string& err) {
      C* typed = nullptr;
      if (!detail::loadTyped<C>(v, ctx, typed, err)) return false;
      static_cast<T&>(c).*member = F(typed);
      return true;
    };
    detail::dumpAsObject(
        f, [member](const Component& c) { return (static_cast<const T&>(c).*member).object(); });
    f.copy = [member](Component& d, const Component& s, const Remap& m) {
      C* src = (static_cast<const T&>(s).*member).get();
      static_cast<T&>(d).*member = F(dynamic_cast<C*>(detail::remapComponent(src, m)));
    };
  }
  template <class F>
  static void bindComponents(FieldInfo& f, F T::*member) {
    using R = typename F::value_type;
    using C = std::remove_pointer_t<decltype(std::declval<R>().get())>;
    f.load = [member](Component& c, const Json& v, FieldContext& ctx, std::string& err) {
      F out;
      const bool ok = detail::eachReference(
          v,
          [&](const Json& e) {
            C* typed = nullptr;
            if (!detail::loadTyped<C>(e, ctx, typed, err)) return false;
            out.push_back(R(typed));
            return true;
          },
          err);
      if (ok) static_cast<T&>(c).*member = std::move(out);
      return ok;
    };
    detail::dumpAsObjects(f, [member](const Component& c) {
      std::vector<ObjectRef> out;
      for (auto& r : static_cast<const T&>(c).*member) out.push_back(r.object());
      return out;
    });
    f.copy = [member](Component& d, const Component& s, const Remap& m) {
      F out;
      for (auto& r : static_cast<const T&>(s).*member)
        out.push_back(R(dynamic_cast<C*>(detail::remapComponent(r.get(), m))));
      static_cast<T&>(d).*member = std::move(out);
    };
  }
  template <class F>
  static void bindPlain(FieldInfo& f, F T::*member) {
    const FieldKind k = f.kind;
    f.load = [member, k](Component& c, const Json& v, FieldContext& ctx, std::string& err) {
      if (!detail::loadPlain(k, &(static_cast<T&>(c).*member), v, err)) return false;
      if constexpr (std::is_same_v<F, SpriteName>) {
        const auto& n = (static_cast<T&>(c).*member).name;
        if (!n.empty() && !ctx.hasAsset("sprite", n))
          return err = "no sprite named '" + n + "' in the art catalogue", false;
      } else if constexpr (std::is_same_v<F, std::vector<SpriteName>>) {
        for (auto& s : static_cast<T&>(c).*member)
          if (!s.name.empty() && !ctx.hasAsset("sprite", s.name))
            return err = "no sprite named '" + s.name + "' in the art catalogue", false;
      }
      return true;
    };
    detail::dumpAsPlain(f, k, [member](const Component& c) -> const void* {
      return &(static_cast<const T&>(c).*member);
    });
    f.copy = [member](Component& d, const Component& s, const Remap&) {
      static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
    };
  }

 public:
  // Contacts reach the component only from objects with one of these tags: its handlers do
  // nothing for any other object.
  TypeBuilder& contactsOnlyFrom(std::initializer_list<std::string_view> tags) {
    for (std::string_view t : tags) info_.contactTags.emplace_back(t);
    return *this;
  }

  // A field declared in a base class that several component types share (T's own members take
  // the overload above, the more specialised one).
  template <class F, class B>
  TypeBuilder& field(std::string name, F B::*member, std::string refType = {}) {
    static_assert(std::is_base_of_v<B, T>, "a field of T or of a base class of T");
    return field(std::move(name), static_cast<F T::*>(member), std::move(refType));
  }

  // Names an object that must exist in every scene that holds this component.
  TypeBuilder& needs(std::string objectName) {
    info_.requiredObjects.push_back(std::move(objectName));
    return *this;
  }

  // Registers an operation with no argument or one int, float, bool or text argument.
  TypeBuilder& op(std::string name, void (T::*fn)()) {
    info_.ops.push_back({std::move(name), ArgKind::None,
                         [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& op(std::string name, void (T::*fn)(A)) {
    using D = std::decay_t<A>;
    ArgKind k = std::is_same_v<D, int>     ? ArgKind::Int
                : std::is_same_v<D, float> ? ArgKind::Float
                : std::is_same_v<D, bool>  ? ArgKind::Bool
                                           : ArgKind::Text;
    static_assert(std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool> ||
                      std::is_same_v<D, std::string>,
                  "an operation takes no argument or one int, float, bool or std::string");
    info_.ops.push_back({std::move(name), k, [fn, k](Component& c, const Value& v) {
                           Value conv;
                           if (!convertArgument(k, v, conv)) conv = Value{};
                           if (auto* p = std::get_if<D>(&conv))
                             (static_cast<T&>(c).*fn)(*p);
                           else
                             (static_cast<T&>(c).*fn)(D{});
                         }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& global();

  template <class T>
  TypeBuilder<T> add(std::string name) {
    TypeInfo& info = addType(std::move(name));
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.isType = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.hearsContacts = detail::handlesContacts<T>();
    return TypeBuilder<T>(info);
  }
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;

  // Makes a component of a registered type, owned by nobody yet; null for an unknown name.
  std::unique_ptr<Component> create(std::string_view name) const;
  // Calls `op` on one component; false when its type has no such operation.
  static bool call(Component& c, std::string_view op, const Value& arg = {});
  // Calls `op` on every component of the object that has it (as a clip event does); returns
  // how many had it.
  static int callOnObject(GameObject& obj, std::string_view op, const Value& arg = {});

 private:
  TypeInfo& addType(std::string name);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
};

template <class T>
struct Registrar {
  template <class F>
  Registrar(const char* name, F&& describe) {
    auto b = TypeRegistry::global().add<T>(name);
    describe(b);
  }
};

}  // namespace ember

#define EMBER_CAT2(a, b) a##b
#define EMBER_CAT(a, b) EMBER_CAT2(a, b)
// Registers component class T under its own name; the block describes its fields and operations.
#define EMBER_COMPONENT(T, builder)                                            \
  static void EMBER_CAT(emberDescribe_, T)(::ember::TypeBuilder<T> & builder); \
  static const ::ember::Registrar<T> EMBER_CAT(emberRegistrar_, T){            \
      #T, [](::ember::TypeBuilder<T>& b) {                                     \
        EMBER_CAT(emberDescribe_, T)                                           \
        (b);                                                                   \
      }};                                                                      \
  static void EMBER_CAT(emberDescribe_, T)([[maybe_unused]] ::ember::TypeBuilder<T> & builder)
