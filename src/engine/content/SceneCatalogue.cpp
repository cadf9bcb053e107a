/*
 * Reads the JSON list of scenes, keeps it in file order, and answers lookups by name or index.
 * Callers turn a name into an index with indexOf, then the index into a path with fileOf. load
 * sets the directory that fileOf puts before relative names, so it has to run before those are
 * resolved.
 */
#include "engine/content/SceneCatalogue.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/base/JsonFile.h"

namespace ember {

bool SceneCatalogue::load(const std::string& contentDir, std::string& error) {
  dir_ = contentDir + "/scenes";
  const std::string file = dir_ + "/catalogue.json";
  nlohmann::json j;
  if (!readJsonFile(file, j, error)) return false;
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    return error = file + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}", false;
  entries_.clear();
  std::unordered_set<std::string> seen;  // a long catalogue stays linear to read
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& e = j["scenes"][i];
    const std::string at = file + ": scenes[" + std::to_string(i) + "]: ";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
        !e["file"].is_string())
      return error = at + "expected {\"name\": NAME, \"file\": FILE}", false;
    const std::string name = e["name"], f = e["file"];
    // Files stay inside content/scenes: no absolute paths, no way up.
    if (f.empty() || f[0] == '/' || f.find("..") != std::string::npos ||
        f.find('\\') != std::string::npos)
      return error = at + "file '" + limits::shortText(f) +
                     "' must be a relative path inside content/scenes",
             false;
    // indexOf returns the first match, so a second entry of the same name could never be reached
    // by name.
    if (!seen.insert(name).second)
      return error = at + "scene '" + limits::shortText(name) + "' is listed twice", false;
    entries_.push_back({name, f});
  }
  // Cleared first so that a reload without "start" doesn't keep the old one. The check uses
  // indexOf and therefore has to follow the loop that fills the list.
  start_.clear();
  if (j.contains("start")) {
    if (!j["start"].is_string() || indexOf(j["start"].get<std::string>()) < 0)
      return error = file + ": \"start\" must name a scene of the catalogue", false;
    start_ = j["start"].get<std::string>();
  }
  return true;
}

std::string SceneCatalogue::startScene() const {
  if (!start_.empty()) return start_;
  return entries_.empty() ? std::string() : entries_.front().name;
}

// Takes entries as they come, without the checks that load makes.
void SceneCatalogue::add(std::string name, std::string file) {
  entries_.push_back({std::move(name), std::move(file)});
}

int SceneCatalogue::indexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Null for an index outside the list, including the -1 that indexOf gives. The pointer goes into
// the vector, so use it only until the next add or load.
const SceneCatalogue::Entry* SceneCatalogue::at(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

std::string SceneCatalogue::fileOf(int index) const {
  const Entry* e = at(index);
  if (!e) return {};
  if (!e->file.empty() && e->file[0] == '/') return e->file;  // added by code (tests)
  return dir_ + "/" + e->file;
}

}  // namespace ember
