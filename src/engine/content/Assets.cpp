/*
 * Keeps named definitions grouped by kind, and fills the sprite and clip kinds from two JSON
 * catalogues. Loading passes an entry through its recipe check and then files it through add(). A
 * sprite's drawing list is split off and packed on the way in, so definition() can hand out the
 * light part by pointer while recipe() copies it and joins the list back on. A lookup that finds
 * nothing gives null, false or a shared empty object.
 */
#include "engine/content/Assets.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/JsonFile.h"
#include "engine/content/Recipes.h"

namespace ember {

struct Assets::Impl {
  std::map<std::string, Table, std::less<>> kinds;
  // Kind, then name, to the file a definition came from. A name added without a file gets no row.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> files;
  // A sprite's "shapes" as CBOR, by name (the rest of its recipe stays in kinds).
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> shapes;
};

namespace {

// Reads a catalogue of recipes, each checked by `check` before `file` files it.
template <class Check, class File>
bool readCatalogue(const std::string& file, const char* kind, Check check, File fileIt,
                   std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;  // no catalogue: nothing of that kind
  nlohmann::json j;
  if (!readJsonFile(file, j, error)) return false;
  if (!j.is_object()) {
    error = file + ": expected an object mapping names to definitions";
    return false;
  }
  // Entries are filed as they pass, so a refused one ends the read with the earlier ones already
  // in place.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "comment") continue;
    std::string why;
    if (!check(it.value(), why)) {
      error = file + ": " + kind + " '" + limits::shortText(it.key()) + "': " + why;
      return false;
    }
    fileIt(it.key(), std::move(it.value()), file);
  }
  return true;
}

}  // namespace

Assets::Assets() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the whole type to delete it.
Assets::~Assets() = default;

bool Assets::load(const std::string& contentDir, std::string& error) {
  // A scene may show any number of sprites, each baked as it loads: the catalogue as a whole
  // stays bounded too.
  size_t pixels = 0, work = 0;
  auto sprite = [&](const nlohmann::json& def, std::string& why) {
    size_t cost = 0;
    if (!checkSpriteRecipe(def, why, &cost)) return false;
    // The check above has proved "size" to be two whole numbers in range, so they are read without
    // testing. A 32 by 16 sprite adds 512.
    pixels += static_cast<size_t>(def["size"][0].get<int>()) * def["size"][1].get<int>();
    work += cost;
    // The totals already include this sprite, so the error falls on the entry that crosses the
    // limit.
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
  auto fileSprite = [this](const std::string& name, nlohmann::json def, const std::string& file) {
    std::vector<std::uint8_t> packed;
    if (def.contains("shapes")) {
      nlohmann::json::to_cbor(def["shapes"], packed);
      def.erase("shapes");
    }
    // Must come before the packed shapes are stored: add() erases any shapes held under a sprite's
    // name.
    add("sprite", name, std::move(def), file);
    if (!packed.empty()) impl_->shapes[name] = std::move(packed);
  };
  auto fileClip = [this](const std::string& name, nlohmann::json def, const std::string& file) {
    add("clip", name, std::move(def), file);
  };
  return readCatalogue(contentDir + "/art/sprites.json", "sprite", sprite, fileSprite, error) &&
         readCatalogue(contentDir + "/sound/clips.json", "clip", clip, fileClip, error);
}

bool Assets::has(std::string_view kind, std::string_view name) const {
  return definition(kind, name) != nullptr;
}

void Assets::add(std::string_view kind, std::string name) {
  // The braces make a null JSON value, which is still an entry: has() is true and definition()
  // points at that null.
  add(kind, std::move(name), {});
}

void Assets::add(std::string_view kind, std::string name, nlohmann::json def, std::string file) {
  if (kind == "sprite")
    impl_->shapes.erase(name);  // a definition given whole replaces a packed one
  auto it = impl_->kinds.find(kind);
  if (it == impl_->kinds.end()) it = impl_->kinds.emplace(std::string(kind), Table{}).first;
  if (!file.empty()) {
    auto f = impl_->files.find(kind);
    if (f == impl_->files.end())
      f = impl_->files.emplace(std::string(kind), decltype(f->second){}).first;
    // Copies the name, which is moved away only in the last statement.
    f->second[name] = std::move(file);
  }
  it->second[std::move(name)] = std::move(def);
}

// The pointer leads into the map: adding other names leaves it valid, adding the same name again
// changes what it points at.
const nlohmann::json* Assets::definition(std::string_view kind, std::string_view name) const {
  auto it = impl_->kinds.find(kind);
  if (it == impl_->kinds.end()) return nullptr;
  auto jt = it->second.find(name);
  return jt == it->second.end() ? nullptr : &jt->second;
}

bool Assets::recipe(std::string_view kind, std::string_view name, nlohmann::json& out) const {
  const nlohmann::json* def = definition(kind, name);
  if (!def) return false;
  out = *def;
  if (kind != "sprite") return true;
  auto it = impl_->shapes.find(name);
  // Decodes on every call, so a caller that needs the shapes repeatedly should keep the result.
  if (it != impl_->shapes.end()) out["shapes"] = nlohmann::json::from_cbor(it->second);
  return true;
}

const std::string& Assets::fileOf(std::string_view kind, std::string_view name) const {
  // Static, so the returned reference outlives the call.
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
