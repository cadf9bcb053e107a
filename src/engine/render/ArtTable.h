// The art catalogue's sprites by number, for the draw list: each name's id, its size in texels
// and its nine-slice border, read from the recipes (content/art/sprites.json) without baking, so
// that a picture can be laid out before any texture exists. A back end bakes the pixels of an id
// (SpriteBaker.h) when it makes that texture: while a scene loads, or at the latest when first
// drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/media/SpriteBaker.h"

namespace ember {

class Assets;

class ArtTable {
 public:
  struct Art {
    std::string name;
    int w = 0, h = 0;  // texels
    int slice = 0;     // nine-slice border in texels (0: stretched whole)
  };

  void load(const Assets& assets);
  // -1 when the catalogue has no sprite of that name.
  int32_t id(std::string_view name) const;
  const Art& at(int32_t id) const { return art_[static_cast<size_t>(id)]; }
  size_t size() const { return art_.size(); }
  // The pixels of `id`; false with `error` when the recipe does not bake.
  bool bake(int32_t id, Bitmap& out, std::string& error) const;

 private:
  const Assets* assets_ = nullptr;
  std::vector<Art> art_;
  std::unordered_map<std::string_view, int32_t> ids_;  // views into art_'s names
};

}  // namespace ember
