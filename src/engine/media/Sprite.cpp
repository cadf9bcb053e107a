/*
 * Reads an object's sprite from scene data and writes its tint to a dump. Both functions are
 * private here and reached through the kSpritePart table.
 */
#include "engine/media/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/content/PartReader.h"
#include "engine/scene/GameObject.h"

namespace ember {

namespace {

// Fills a fresh Sprite and hands it over only when every key was read, so a failure leaves
// o.sprite as it was.
bool readSprite(PartReader& r, GameObject& o) {
  auto s = std::make_unique<Sprite>();
  if (!r.known({"sprite", "tint", "size", "sortingLayer", "order", "tiled"}) ||
      !r.sprite("sprite", s->sprite) || !r.color("tint", s->tint) ||
      !r.vec2("size", s->size, limits::kSize) ||
      !r.integer("sortingLayer", s->sortingLayer, limits::kOrder) ||
      !r.integer("order", s->orderInLayer, limits::kOrder) || !r.flag("tiled", s->tiled))
    return false;
  o.sprite = std::move(s);
  return true;
}

void dumpSprite(const GameObject& o, nlohmann::json& out) {
  const Color c = o.sprite->tint;
  out["tint"] = nlohmann::json::array({c.r, c.g, c.b, c.a});
}

}  // namespace

constinit const PartOps kSpritePart{
    "sprite", readSprite, nullptr, partPresent<&GameObject::sprite>, partCopy<&GameObject::sprite>,
    nullptr,  dumpSprite};

}  // namespace ember
