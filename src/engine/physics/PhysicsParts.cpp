// Scene data, template copies and the state dump of the physics parts (Body, BoxCollider).
#include <nlohmann/json.hpp>

#include "engine/content/PartReader.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"

namespace ember {

namespace {

// Type, gravity scale, simulated and velocity go through locals that start from a new Body's own
// values; mass and fixedRotation are read straight into the part.
bool readBody(PartReader& r, GameObject& o) {
  auto b = std::make_unique<Body>();
  std::string type = "dynamic";
  float gravityScale = b->gravityScale();
  bool simulated = b->simulated();
  Vec2 velocity = b->velocity();
  // The chain stops at the first check that fails, so the fields after it are not read.
  if (!r.known({"type", "mass", "gravityScale", "simulated", "fixedRotation", "velocity"}) ||
      !r.text("type", type) || !r.number("mass", b->mass, limits::kMass) ||
      !r.number("gravityScale", gravityScale, limits::kGravityScale) ||
      !r.flag("simulated", simulated) || !r.flag("fixedRotation", b->fixedRotation) ||
      !r.vec2("velocity", velocity, limits::kVelocity))
    return false;
  // Hands over the three values that were read into locals, before the type text is checked. A bad
  // type still returns false below, and the half-built part is dropped.
  PhysicsImpl::read(*b, gravityScale, simulated, velocity);
  if (type == "dynamic")
    b->type = BodyType::Dynamic;
  else if (type == "kinematic")
    b->type = BodyType::Kinematic;
  else if (type == "static")
    b->type = BodyType::Static;
  else
    return r.fail("type", "expected \"dynamic\", \"kinematic\" or \"static\"");
  // The object gets its body only here, so a failed read leaves o.body as it was.
  o.body = std::move(b);
  return true;
}

// Reads o.body without a check, so the object must have a body when this is called.
void dumpBody(const GameObject& o, nlohmann::json& out) {
  const Vec2 v = o.body->velocity();
  out["velocity"] = nlohmann::json::array({v.x, v.y});
}

bool readCollider(PartReader& r, GameObject& o) {
  auto c = std::make_unique<BoxCollider>();
  bool enabled = c->enabled();
  if (!r.known({"size", "offset", "trigger", "enabled"}) ||
      !r.vec2("size", c->size, limits::kSize) ||
      !r.vec2("offset", c->offset, limits::kCoordinate) || !r.flag("trigger", c->isTrigger) ||
      !r.flag("enabled", enabled))
    return false;
  c->setEnabled(enabled);  // no fixture yet: only the setting
  // As with the body, the object takes the collider only after every field was read.
  o.collider = std::move(c);
  return true;
}

}  // namespace

// A copy's links to Box2D start empty (PhysicsLink): a plain copy of the part.
constinit const PartOps kBodyPart{
    "body",  readBody, nullptr, partPresent<&GameObject::body>, partCopy<&GameObject::body>,
    nullptr, dumpBody};
constinit const PartOps kColliderPart{"collider",
                                      readCollider,
                                      nullptr,
                                      partPresent<&GameObject::collider>,
                                      partCopy<&GameObject::collider>,
                                      nullptr,
                                      nullptr};

}  // namespace ember
