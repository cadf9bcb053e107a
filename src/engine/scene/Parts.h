// The engine's built-in parts of an object (sprite, body, collider, animator, audio source, canvas
// and the on-screen controls), as one table. Each part's entry sits beside its struct; the scene
// loader reads parts, the world copies them with a template, and the state dump writes them,
// all from this table, in this order.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string_view>
#include <type_traits>

namespace ember {

class GameObject;
class PartReader;
struct Remap;

struct PartOps {
  std::string_view key;  // the scene-data key, "sprite"
  // Builds the part on `o` from its settings (r.settings()); false with r's error set.
  bool (*read)(PartReader& r, GameObject& o);
  // Once every object of the load is built: resolves references to other objects (control
  // bindings). Null when the part has none.
  bool (*link)(PartReader& r, GameObject& o);
  bool (*present)(const GameObject& o);
  // A template copy: the part of `src` onto `dst`, without its run-time state (Box2D links,
  // listeners added by code, playing sounds). References still point into the original.
  void (*copy)(const GameObject& src, GameObject& dst);
  // Points the copy's references into the copy. Null when the part has none.
  void (*remap)(GameObject& dst, const Remap& m);
  // Adds the part's entries to the object's state dump. Null when the dump shows none.
  void (*dump)(const GameObject& o, nlohmann::json& out);
  // Once the load's fields and references are set: what the part needs of the rest of the object
  // or its tree (r's settings are empty; false with r's error set). Null when it needs nothing.
  bool (*check)(PartReader& r, const GameObject& o) = nullptr;
};

// `present` and a plain `copy` for a part held as GameObject::*Member (a std::unique_ptr).
template <auto Member>
bool partPresent(const GameObject& o) {
  return (o.*Member) != nullptr;
}
template <auto Member>
void partCopy(const GameObject& src, GameObject& dst) {
  using Part = typename std::remove_cvref_t<decltype(src.*Member)>::element_type;
  dst.*Member = std::make_unique<Part>(*(src.*Member));
}

// Every built-in part, in scene-data order. The table is the engine's (engine/PartTable.cpp): the
// one place that knows every part, above the groups that define them.
std::span<const PartOps* const> builtInParts();
const PartOps* findPart(std::string_view key);

}  // namespace ember
