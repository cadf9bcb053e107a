// The builder behind SceneLoader: turns a scene's JSON into detached objects, with its templates
// applied and every value checked.
//
// Bounds (SceneLimits.h): objects nest at most limits::kMaxObjectDepth deep and one load makes at
// most limits::kMaxObjects (template copies counted); a template may not contain itself, however
// indirectly, and its chain of base templates is at most limits::kMaxTemplateChain long; copying
// template data has a budget, so a load costs time linear in the objects it makes. Every template
// is checked on its own before it is first copied, so that an error inside one names the
// template's own file.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/content/SceneLoader.h"

namespace ember {

// `scene` is a scene file's JSON ({"templates", "objects"}); `file` names it in errors. On
// error nothing built stays and `error` says what is wrong.
bool buildScene(Engine& world, const nlohmann::json& scene, const std::string& file,
                SceneLoader::Built& out, std::string& error);

}  // namespace ember
