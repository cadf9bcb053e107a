// Scene data, template copies and the state dump of the physics parts (Body, BoxCollider).
#include <nlohmann/json.hpp>

#include "engine/content/PartReader.h"
#include "engine/physics/Physics.h"

namespace ember {

namespace {

bool readBody(PartReader& r, GameObject& o) {
  auto b = std::make_unique<Body>();
  std::string type = "dynamic";
  if (!r.known({"type", "mass", "gravityScale", "simulated", "fixedRotation", "velocity"}) ||
      !r.text("type", type) || !r.number("mass", b->mass, limits::kMass) ||
      !r.number("gravityScale", b->gravityScale_, limits::kGravityScale) ||
      !r.flag("simulated", b->simulated_) || !r.flag("fixedRotation", b->fixedRotation) ||
      !r.vec2("velocity", b->velocity_, limits::kVelocity))
    return false;
  if (type == "dynamic")
    b->type = BodyType::Dynamic;
  else if (type == "kinematic")
    b->type = BodyType::Kinematic;
  else if (type == "static")
    b->type = BodyType::Static;
  else
    return r.fail("type", "expected \"dynamic\", \"kinematic\" or \"static\"");
  o.body = std::move(b);
  return true;
}

void copyBody(const GameObject& src, GameObject& dst) {
  dst.body = std::make_unique<Body>(*src.body);
  dst.body->impl_ = nullptr;
}

void dumpBody(const GameObject& o, nlohmann::json& out) {
  const Vec2 v = o.body->velocity();
  out["velocity"] = nlohmann::json::array({v.x, v.y});
}

bool readCollider(PartReader& r, GameObject& o) {
  auto c = std::make_unique<BoxCollider>();
  c->owner_ = &o;
  if (!r.known({"size", "offset", "trigger", "enabled"}) ||
      !r.vec2("size", c->size, limits::kSize) ||
      !r.vec2("offset", c->offset, limits::kCoordinate) || !r.flag("trigger", c->isTrigger) ||
      !r.flag("enabled", c->enabled_))
    return false;
  o.collider = std::move(c);
  return true;
}

void copyCollider(const GameObject& src, GameObject& dst) {
  dst.collider = std::make_unique<BoxCollider>(*src.collider);
  dst.collider->owner_ = &dst;
}

}  // namespace

constinit const PartOps kBodyPart{"body",   readBody, nullptr, partPresent<&GameObject::body>,
                                  copyBody, nullptr,  dumpBody};
constinit const PartOps kColliderPart{
    "collider",   readCollider, nullptr, partPresent<&GameObject::collider>,
    copyCollider, nullptr,      nullptr};

}  // namespace ember
