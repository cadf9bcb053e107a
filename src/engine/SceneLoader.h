// Builds scene objects from scene data (JSON under content/), with templates and overrides.
// Everything is validated before anything enters the scene: unknown component type or field,
// wrong value type, missing object, template or asset. The error names the file, the object's
// path and the field, and says what was expected.
//
// Scene file: {"templates": {"Name": OBJECT, ...}, "objects": [OBJECT, ...]}
// OBJECT: {"name", "tag", "layer", "active", "position", "rotation", "scale",
//          "template": "Name" (start from that template; the other keys override it),
//          "sprite", "body", "collider", "animator", "audio", "canvas", "rect", "label",
//          "image", "button", "slider" (built-in parts),
//          "components": [{"type": "player", "enabled": true, "fields": {...}}],
//          "children": [OBJECT, ...]}
// References: "Path/From/Scene/Root", "./Path/From/Template/Root" ("." is that root itself),
// {"template": "Name"}, or null.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ember {

class World;
class GameObject;

class SceneLoader {
 public:
  struct Built {
    std::vector<GameObject*> roots;      // detached: World::attachAll puts them in the scene
    std::vector<GameObject*> templates;  // the scene's own templates
  };

  explicit SceneLoader(World& world) : world_(world) {}
  // Builds a scene file; on error everything built is freed and `error` says what is wrong.
  bool build(const std::string& file, Built& out, std::string& error);
  bool buildJson(const nlohmann::json& scene, const std::string& file, Built& out,
                 std::string& error);
  // Reads every template under dir (its name: the file's path below dir without ".json") and
  // builds them as the world's shared templates.
  static bool loadTemplateDir(World& world, const std::string& dir, std::string& error);

 private:
  World& world_;
};

}  // namespace ember
