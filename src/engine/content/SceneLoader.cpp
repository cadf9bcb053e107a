/*
 * Turns scene JSON into detached objects and fills the world's store of shared templates. build
 * and buildText differ only in where the JSON comes from; both end in buildJson, which leaves the
 * construction to buildScene. A successful build is the caller's to attach or to hand to discard.
 */
#include "engine/content/SceneLoader.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/JsonFile.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneBuilder.h"
#include "engine/scene/Engine.h"

namespace ember {

bool SceneLoader::build(const std::string& file, Built& out, std::string& error) {
  nlohmann::json scene;
  if (!readJsonFile(file, scene, error)) return false;
  return buildJson(scene, file, out, error);
}

bool SceneLoader::buildText(std::string_view text, const std::string& file, Built& out,
                            std::string& error) {
  nlohmann::json scene;
  if (!parseJsonText(text, file, scene, error)) return false;
  return buildJson(scene, file, out, error);
}

bool SceneLoader::buildJson(const nlohmann::json& scene, const std::string& file, Built& out,
                            std::string& error) {
  return buildScene(world_, scene, file, out, error);
}

// Emptying the struct afterwards drops the released pointers, so a second call with it releases
// nothing.
void SceneLoader::discard(Built& built) {
  for (auto* r : built.roots) world_.objects().release(*r);
  for (auto* t : built.templates) world_.objects().release(*t);
  built = {};
}

bool SceneLoader::loadTemplateDir(Engine& world, const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A missing template directory is no error: there are simply no shared templates to add.
  if (!fs::is_directory(dir, ec)) return true;
  fs::recursive_directory_iterator it(dir, ec), end;
  if (ec) return error = dir + ": cannot list the templates (" + ec.message() + ")", false;
  for (; it != end; it.increment(ec)) {
    if (ec) return error = dir + ": cannot list the templates (" + ec.message() + ")", false;
    const fs::directory_entry& e = *it;
    if (!e.is_regular_file(ec) || e.path().extension() != ".json") continue;
    const std::string file = e.path().string();
    nlohmann::json j;
    if (!readJsonFile(file, j, error)) return false;
    if (!j.is_object())
      return error = file + ": a template is an object, {\"name\": ..., ...}", false;
    // A template is known by its file name without folders ("hazards/arrow.json" is "arrow")
    // unless it names itself.
    std::string name = e.path().stem().string();
    // A "name" that isn't a string is ignored, and the file's stem stands.
    if (auto n = j.find("name"); n != j.end() && n->is_string()) name = n->get<std::string>();
    // Folders don't separate names: "a/arrow.json" and "b/arrow.json" clash unless one names
    // itself otherwise. The template filed first stays, as does everything added before the error.
    if (world.assets().definition("template", name))
      return error = file + ": a second template named '" + limits::shortText(name) + "'", false;
    world.assets().add("template", std::move(name), std::move(j), file);
  }
  return true;
}

}  // namespace ember
