// Builds scene objects from scene data (JSON under content/), with templates and overrides.
// Everything is validated before anything enters the scene: unknown component type or field,
// wrong value type, a number that is not finite or outside its range, missing object, template
// or asset, nesting and object counts beyond their bounds (SceneLimits.h). The error names the
// file (the template's own file for an error inside a template), the object's path and the
// field, and says what was expected.
//
// Scene file: {"templates": {"Name": OBJECT, ...}, "objects": [OBJECT, ...]}
// OBJECT: {"name", "tag", "layer" (0..31), "active", "position", "rotation", "scale",
//          "template": "Name" (start from that template; the other keys override it),
//          "sprite", "body", "collider", "animator", "audio", "canvas", "rect", "label",
//          "image", "button", "slider" (built-in parts, Parts.h),
//          "components": [{"type": "player", "enabled": true, "fields": {...}}],
//          "children": [OBJECT, ...]}
// References: "Path/From/Scene/Root", "./Path/From/Template/Root" ("." is that root itself),
// {"template": "Name"}, or null.
//
// On-screen objects (below an object with a "canvas") are placed on the 1280x720 reference
// screen, (0, 0) at its centre, y up. A wider or taller screen shows more around it, so an
// object that belongs at an edge says so with an anchor:
//   "rect": {"size": [w, h], "anchor": "top-right"}
// keeps its distance from that corner of the screen's safe area (clear of notches and rounded
// corners) that it has from the reference screen's corner. Anchors: top-left, top, top-right,
// left, centre, right, bottom-left, bottom, bottom-right, and fill (grows uniformly about the
// centre until it covers the whole screen: backdrops, shades). Children move with their
// anchored parent. Without an anchor an object keeps its place relative to the centre. An
// anchor on an object that is not below a canvas is an error.
// Objects tagged "TouchControl" (the move and fire controls) grow to at least 9 mm on the glass
// and take touches a little beyond their box; objects tagged "KeyboardHint" are drawn only while
// a keyboard is in use.
// Buttons: "button": {"pressable", "onClick", "onPress", "onRelease" (lists of bindings),
// "onRefused" (a click while not pressable), "shortcut": KEY (the key that clicks it: "p")}.
//
// The pieces: SceneMerge.h (template overrides on the JSON), SceneBuilder.h (objects, references,
// checks), PartReader.h (built-in parts' settings), SceneLimits.h (the bounds).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

class Engine;
class GameObject;

class SceneLoader {
 public:
  struct Built {
    std::vector<GameObject*> roots;      // detached: Engine::attachAll puts them in the scene
    std::vector<GameObject*> templates;  // the scene's own templates
  };

  explicit SceneLoader(Engine& world) : world_(world) {}
  // Builds a scene file; on error everything built is freed and `error` says what is wrong.
  bool build(const std::string& file, Built& out, std::string& error);
  // The same for a scene file's text (read already) and for its parsed JSON.
  bool buildText(std::string_view text, const std::string& file, Built& out, std::string& error);
  bool buildJson(const nlohmann::json& scene, const std::string& file, Built& out,
                 std::string& error);
  // Frees a build that will not enter the scene (checks and tools).
  void discard(Built& built);
  // Reads every template under dir (its name: the file's path below dir without ".json") and
  // files them as the world's shared templates, built when a scene first uses them.
  static bool loadTemplateDir(Engine& world, const std::string& dir, std::string& error);

 private:
  Engine& world_;
};

}  // namespace ember
