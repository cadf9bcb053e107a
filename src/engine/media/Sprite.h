// The picture of an object: a sprite from the art catalogue, tint with opacity, draw order and
// the texture offsets of named material properties (the scrolling backdrops).
#pragma once

#include <map>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Parts.h"

namespace ember {

struct Sprite {
  std::string sprite;    // art catalogue name; empty draws nothing
  Color tint{};          // multiplies the picture; alpha is opacity
  Vec2 size{1, 1};       // world units (screen units under a canvas) at scale 1
  int sortingLayer = 0;  // drawn in ascending sorting layer, then order in layer
  int orderInLayer = 0;
  bool tiled = false;  // repeats the texture (backdrops), scrolled by the texture offset
  std::map<std::string, Vec2, std::less<>> textureOffsets;  // by material property name

  void setTextureOffset(std::string_view property, Vec2 v) {
    auto it = textureOffsets.find(property);
    if (it == textureOffsets.end())
      textureOffsets.emplace(std::string(property), v);
    else
      it->second = v;
  }
  Vec2 textureOffset(std::string_view property) const {
    auto it = textureOffsets.find(property);
    return it == textureOffsets.end() ? Vec2{} : it->second;
  }
};

// Scene data "sprite": {"sprite": NAME, "tint": [r, g, b, a], "size": [w, h], "sortingLayer",
// "order", "tiled"}; the dump shows "tint".
extern const PartOps kSpritePart;

}  // namespace ember
