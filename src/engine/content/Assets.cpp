#include "engine/content/Assets.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/JsonFile.h"
#include "engine/content/Recipes.h"

namespace ember {

struct Assets::Impl {
  std::map<std::string, Table, std::less<>> kinds;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> files;
};

namespace {

// Reads a catalogue of recipes, each checked by `check` before it is filed.
template <class Check>
bool readCatalogue(const std::string& file, Assets& a, const char* kind, Check check,
                   std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;  // no catalogue: nothing of that kind
  nlohmann::json j;
  if (!readJsonFile(file, j, error)) return false;
  if (!j.is_object()) {
    error = file + ": expected an object mapping names to definitions";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "comment") continue;
    std::string why;
    if (!check(it.value(), why)) {
      error = file + ": " + kind + " '" + limits::shortText(it.key()) + "': " + why;
      return false;
    }
    a.add(kind, it.key(), std::move(it.value()), file);
  }
  return true;
}

}  // namespace

Assets::Assets() : impl_(std::make_unique<Impl>()) {}
Assets::~Assets() = default;

bool Assets::load(const std::string& contentDir, std::string& error) {
  // The back end bakes every sprite at start: the catalogue as a whole stays bounded too.
  size_t pixels = 0, work = 0;
  auto sprite = [&](const nlohmann::json& def, std::string& why) {
    size_t cost = 0;
    if (!checkSpriteRecipe(def, why, &cost)) return false;
    pixels += static_cast<size_t>(def["size"][0].get<int>()) * def["size"][1].get<int>();
    work += cost;
    if (pixels > limits::kMaxArtPixels || work > limits::kMaxArtWork)
      return why = "the art catalogue holds more than " + std::to_string(limits::kMaxArtPixels) +
                   " pixels or " + std::to_string(limits::kMaxArtWork) +
                   " pixel tests of drawing in all; make the sprites smaller or fewer",
             false;
    return true;
  };
  auto clip = [](const nlohmann::json& def, std::string& why) {
    return checkSoundRecipe(def, why);
  };
  return readCatalogue(contentDir + "/art/sprites.json", *this, "sprite", sprite, error) &&
         readCatalogue(contentDir + "/sound/clips.json", *this, "clip", clip, error);
}

bool Assets::has(std::string_view kind, std::string_view name) const {
  return definition(kind, name) != nullptr;
}

void Assets::add(std::string_view kind, std::string name) {
  add(kind, std::move(name), {});
}

void Assets::add(std::string_view kind, std::string name, nlohmann::json def, std::string file) {
  auto it = impl_->kinds.find(kind);
  if (it == impl_->kinds.end()) it = impl_->kinds.emplace(std::string(kind), Table{}).first;
  if (!file.empty()) {
    auto f = impl_->files.find(kind);
    if (f == impl_->files.end())
      f = impl_->files.emplace(std::string(kind), decltype(f->second){}).first;
    f->second[name] = std::move(file);
  }
  it->second[std::move(name)] = std::move(def);
}

const nlohmann::json* Assets::definition(std::string_view kind, std::string_view name) const {
  auto it = impl_->kinds.find(kind);
  if (it == impl_->kinds.end()) return nullptr;
  auto jt = it->second.find(name);
  return jt == it->second.end() ? nullptr : &jt->second;
}

const std::string& Assets::fileOf(std::string_view kind, std::string_view name) const {
  static const std::string none;
  auto it = impl_->files.find(kind);
  if (it == impl_->files.end()) return none;
  auto jt = it->second.find(name);
  return jt == it->second.end() ? none : jt->second;
}

const Assets::Table& Assets::all(std::string_view kind) const {
  static const Table empty;
  auto it = impl_->kinds.find(kind);
  return it == impl_->kinds.end() ? empty : it->second;
}

}  // namespace ember
