// Reading one built-in part's settings from scene data. Every value is type-checked, every number
// is finite and inside the range the engine takes (SceneLimits.h) before it is stored, every name
// resolves. An error names the file, the object's path and the field, says what is wrong and what
// is allowed: "FILE: object 'PATH', field 'body.mass': expected a number above 0, at most 1e+06".
#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonFile.h"
#include "engine/base/Math.h"
#include "engine/base/SceneLimits.h"

namespace ember {

class Engine;
class GameObject;
class FieldContext;
struct Binding;

// "FILE: object 'PATH', field 'FIELD': " (no field part when `field` is empty).
std::string loadErrorAt(std::string_view file, std::string_view path, std::string_view field);

class PartReader {
 public:
  // `settings` is the JSON under `key` of object `obj`; `file` names the file it was written in
  // (`inTemplate`: the object belongs to a template, so its path reads "template NAME/...").
  PartReader(Engine& world, FieldContext& refs, const nlohmann::json& settings,
             std::string_view key, const std::string& file, const GameObject& obj, bool inTemplate,
             std::string& error)
      : world_(world),
        refs_(refs),
        j_(settings),
        key_(key),
        file_(file),
        obj_(obj),
        inTemplate_(inTemplate),
        error_(error) {}

  Engine& world() const { return world_; }
  const nlohmann::json& settings() const { return j_; }
  bool has(std::string_view f) const;

  // Every setting is one of `keys`.
  bool known(std::initializer_list<std::string_view> keys);
  // Each reader leaves `out` as it is when the setting is absent.
  bool number(std::string_view f, float& out, limits::Range r);
  bool integer(std::string_view f, int& out, limits::Range r);
  bool flag(std::string_view f, bool& out);
  bool text(std::string_view f, std::string& out);
  bool vec2(std::string_view f, Vec2& out, limits::Range r);
  bool color(std::string_view f, Color& out);         // [r, g, b, a], each 0..1
  bool sprite(std::string_view f, std::string& out);  // a name in the art catalogue, or ""
  // A list of calls bound to a control; a binding without "target" calls `self`.
  bool bindings(std::string_view f, GameObject& self, std::vector<Binding>& out);

  // Sets the error for setting `f` ("" for the part itself) and returns false.
  bool fail(std::string_view f, std::string_view what);

 private:
  const nlohmann::json* find(std::string_view f) const;
  bool floats(const nlohmann::json& v, float* out, size_t n, limits::Range r);

  Engine& world_;
  FieldContext& refs_;
  const nlohmann::json& j_;
  std::string_view key_;
  const std::string& file_;
  const GameObject& obj_;
  bool inTemplate_;
  std::string& error_;
};

}  // namespace ember
