/*
 * Turns the catalogue's sprite recipes into a numbered table. load fills it, id finds a number by
 * name, and bake goes back from the number to the recipe for the pixels, so the Assets given to
 * load must outlive the table's use.
 */
#include "engine/render/ArtTable.h"

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"

namespace ember {

void ArtTable::load(const Assets& assets) {
  assets_ = &assets;
  art_.clear();
  ids_.clear();
  const auto& all = assets.all("sprite");
  art_.reserve(all.size());
  for (const auto& [name, def] : all) {
    Art a;
    a.name = name;
    // The catalogue checked every recipe when it was read: a size is there, 1..1024 a side.
    if (def.is_object() && def.contains("size") && def["size"].is_array() &&
        def["size"].size() == 2 && def["size"][0].is_number() && def["size"][1].is_number()) {
      a.w = def["size"][0].get<int>();
      a.h = def["size"][1].get<int>();
    }
    if (def.is_object() && def.contains("slice") && def["slice"].is_number())
      a.slice = def["slice"].get<int>();
    art_.push_back(std::move(a));
  }
  // Done after art_ is complete: the keys are views of its names, and adding an entry that moves
  // the vector would leave them dangling.
  for (size_t i = 0; i < art_.size(); ++i) ids_[art_[i].name] = static_cast<int32_t>(i);
}

int32_t ArtTable::id(std::string_view name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? -1 : it->second;
}

bool ArtTable::bake(int32_t id, Bitmap& out, std::string& error) const {
  nlohmann::json def;
  if (!assets_ || !assets_->recipe("sprite", at(id).name, def)) return error = "no recipe", false;
  return bakeSprite(def, out, error);
}

}  // namespace ember
