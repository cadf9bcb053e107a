// Placeholder until the Box2D world lands: bodies keep their values, nothing moves or meets.
#include "engine/Physics.h"

namespace ember {

struct Physics::Impl {};

void Body::setGravityScale(float g) { gravityScale_ = g; }
Vec2 Body::velocity() const { return velocity_; }
void Body::setVelocity(Vec2 v) { velocity_ = v; }
void Body::setSimulated(bool on) { simulated_ = on; }
void Body::addForce(Vec2 f, ForceMode mode) {
  // A force of (6, 0) on mass 2 adds (3, 0) as an impulse, and that times the step length when
  // continuous. Mass is the divisor, so it must not be zero.
  const float k = mode == ForceMode::Continuous ? Time::kPhysicsStep / mass : 1.0f / mass;
  velocity_ = velocity_ + f * k;
}
void BoxCollider::setEnabled(bool on) { enabled_ = on; }

Physics::Physics(World& world) : world_(world) {}
// Defined where Impl is complete, because unique_ptr cannot delete a type that is only declared.
Physics::~Physics() = default;
void Physics::step(float) {}
RayHit Physics::raycast(Vec2, Vec2, float, uint32_t) { return {}; }
void Physics::objectActivated(GameObject&) {}
void Physics::objectDeactivated(GameObject&) {}
void Physics::objectDestroyed(GameObject&) {}

}  // namespace ember
