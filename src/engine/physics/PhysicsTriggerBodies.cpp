// Trigger bodies move outside Box2D. A trigger has no fixture in Box2D (see TriggerOverlaps), so
// nothing but its velocity and gravity moves it there, each body an island of its own. Box2D
// holds it as a static body it leaves alone, and these functions do to its motion what Box2D
// would do to a body with one fixture and no contacts, with the same float arithmetic in the
// same order, so that it moves to the last bit as it did inside Box2D:
// - putTrigger as b2Body::SetTransform,
// - setTriggerMass as b2Body::ResetMassData with the trigger's box as its one fixture,
// - stepTrigger as b2Island::Solve for a body alone (velocity, damping-free, the step's largest
//   move and turn, then the position) and b2Body::SynchronizeTransform.
#include <cmath>

#include "engine/physics/PhysicsImpl.h"

namespace ember {

void putTrigger(PhysicsEntry& e, b2Vec2 position, float angle) {
  TriggerMotion& m = e.motion;
  m.xf.q.Set(angle);
  m.xf.p = position;
  m.c = b2Mul(m.xf, m.localCenter);
  m.a = angle;
}

void setTriggerMass(PhysicsEntry& e, float density) {
  TriggerMotion& m = e.motion;
  m.mass = m.invMass = m.invI = 0;
  m.localCenter.SetZero();
  if (e.type != BodyType::Dynamic) {
    m.c = m.xf.p;  // Box2D gives the others no mass and no mass centre of their own
    return;
  }
  b2MassData md;
  e.triggerBox.ComputeMass(&md, density);
  m.mass = md.mass;
  b2Vec2 center = md.mass * md.center;
  float inertia = md.I;
  if (m.mass > 0) {
    m.invMass = 1.0f / m.mass;
    center *= m.invMass;
  }
  if (inertia > 0 && !e.fixedRotation) {
    inertia -= m.mass * b2Dot(center, center);
    m.invI = 1.0f / inertia;
  }
  const b2Vec2 oldCenter = m.c;
  m.localCenter = center;
  m.c = b2Mul(m.xf, m.localCenter);
  m.v += b2Cross(m.w, m.c - oldCenter);
}

void stepTrigger(PhysicsEntry& e, float h, b2Vec2 gravity) {
  TriggerMotion& m = e.motion;
  b2Vec2 v = m.v;
  float w = m.w;
  if (e.type == BodyType::Dynamic) {
    const float gravityScale = e.part ? e.part->gravityScale() : 1.0f;
    const b2Vec2 force{0, 0};  // the game applies none: Box2D clears them after each step
    const float torque = 0;
    v += h * m.invMass * (gravityScale * m.mass * gravity + force);
    w += h * m.invI * torque;
  }
  const b2Vec2 translation = h * v;
  if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
    const float ratio = b2_maxTranslation / translation.Length();
    v *= ratio;
  }
  const float rotation = h * w;
  if (rotation * rotation > b2_maxRotationSquared) {
    const float ratio = b2_maxRotation / b2Abs(rotation);
    w *= ratio;
  }
  const float a0 = m.a;
  m.c += h * v;
  m.a += h * w;
  m.v = v;
  m.w = w;
  // The turn's sine and cosine are the ones of the same angle when it has not changed.
  if (m.a != a0 || std::signbit(m.a) != std::signbit(a0)) m.xf.q.Set(m.a);
  m.xf.p = m.c - b2Mul(m.xf.q, m.localCenter);
}

}  // namespace ember
