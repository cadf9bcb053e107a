/*
 * Holds JSON definitions in a two-level map, first by kind, then by name. Loading passes each
 * entry of a catalogue file through add, and the lookups return pointers or references into the
 * same map, so they share the lifetime of the Assets object.
 */
#include "engine/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ember {

namespace {
bool readCatalogue(const std::string& file, Assets& a, const char* kind, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // no catalogue: nothing of that kind
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = file + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  if (!j.is_object()) {
    error = file + ": expected an object mapping names to definitions";
    return false;
  }
  // The key "comment" is left out, so no asset can have that name in a catalogue file.
  for (auto& [name, def] : j.items())
    if (name != "comment") a.add(kind, name, def);
  return true;
}
}  // namespace

bool Assets::load(const std::string& contentDir, std::string& error) {
  // Stops at the first failure, so the error tells of that file; sprites already added stay.
  return readCatalogue(contentDir + "/art/sprites.json", *this, "sprite", error) &&
         readCatalogue(contentDir + "/sound/clips.json", *this, "clip", error);
}

bool Assets::has(std::string_view kind, std::string_view name) const {
  return definition(kind, name) != nullptr;
}

void Assets::add(std::string_view kind, std::string name, nlohmann::json def) {
  auto it = kinds_.find(kind);
  if (it == kinds_.end()) it = kinds_.emplace(std::string(kind), Table{}).first;
  // A name added twice keeps the later definition.
  it->second[std::move(name)] = std::move(def);
}

const nlohmann::json* Assets::definition(std::string_view kind, std::string_view name) const {
  auto it = kinds_.find(kind);
  if (it == kinds_.end()) return nullptr;
  auto jt = it->second.find(name);
  return jt == it->second.end() ? nullptr : &jt->second;
}

const Assets::Table& Assets::all(std::string_view kind) const {
  // Static, so the reference returned for an unknown kind outlives the call.
  static const Table empty;
  auto it = kinds_.find(kind);
  return it == kinds_.end() ? empty : it->second;
}

}  // namespace ember
