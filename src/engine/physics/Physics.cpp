// The physics service: objects entering and leaving the Box2D world, following their transforms,
// the fixed step and ray casts. Contacts are in PhysicsContacts.cpp.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsImpl.h"
#include "engine/scene/Engine.h"

namespace ember {

namespace {

// Box2D needs a box with some area; a zero-sized collider becomes one this small (units).
constexpr float kMinHalfExtent = 0.0005f;
// Box2D's recommended solver iterations.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A move by code of at most this much in one step is a move, beyond it a teleport (units): Box2D
// moves no body further in one step.
constexpr float kMaxStepMove = b2_maxTranslation;

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      break;
  }
  return b2_staticBody;
}

b2Body* liveBody(const Body& b) {
  return PhysicsImpl::bodyOf(b);
}

// Disabling a collider masks it out of every pair; the category itself is our 32-bit layer bit,
// tested by the ray cast (Box2D's filter bits are only 16 wide).
b2Filter filterFor(bool enabled) {
  b2Filter f;
  f.categoryBits = 1;
  f.maskBits = enabled ? 0xFFFF : 0;
  return f;
}

struct Box {
  Vec2 half;
  Vec2 center;
  bool degenerate = false;
};

Box boxOf(const GameObject& o, const BoxCollider& c) {
  const Vec2 s = o.transform.lossyScale().xy();
  Box b;
  b.half = {std::abs(c.size.x * s.x) * 0.5f, std::abs(c.size.y * s.y) * 0.5f};
  b.degenerate = !(b.half.x >= kMinHalfExtent && b.half.y >= kMinHalfExtent);
  b.half = {std::max(b.half.x, kMinHalfExtent), std::max(b.half.y, kMinHalfExtent)};
  b.center = {c.offset.x * s.x, c.offset.y * s.y};
  return b;
}

bool acceptedByRay(const b2Fixture* f, uint32_t mask) {
  if (f->IsSensor()) return false;
  const PhysicsEntry* e = entryOf(f);
  return e->colliderOn && (Physics::layerBit(e->obj->layer()) & mask) != 0;
}

// A kinematic solid body: moved by velocity when code moves it.
bool carries(const PhysicsEntry& e) {
  return e.type == BodyType::Kinematic && !e.sensor && e.body->IsEnabled();
}

// A trigger's mass as Box2D would give it from its box as the body's one fixture
// (b2Body::ResetMassData): the trigger has no fixture in Box2D, so the body takes it as mass data.
void setTriggerMass(PhysicsEntry& e, float density) {
  b2MassData md;
  e.triggerBox.ComputeMass(&md, density);
  if (md.mass > 0) md.center = (1.0f / md.mass) * (md.mass * md.center);  // as ResetMassData sums
  e.body->SetMassData(&md);
}

// The body's mass is Body::mass whatever the box: the box's density follows from its area.
void applyMass(PhysicsEntry& e) {
  if (e.type != BodyType::Dynamic) return;  // Box2D gives the others no mass
  float mass = e.mass;
  if (!(mass > 0)) {
    e.obj->world().log().once(
        "physics: the body of '" + e.obj->path() +
        "' has a mass of 0 or less; it weighs 1 kg - give it a positive mass");
    mass = 1;
  }
  const float density = mass / (4 * e.halfSize.x * e.halfSize.y);
  if (e.fixture) {
    e.fixture->SetDensity(density);
    e.body->ResetMassData();
  } else if (e.sensor) {
    setTriggerMass(e, density);
  } else {
    b2MassData md;
    md.mass = mass;
    md.center.SetZero();
    md.I = mass / 6;  // a unit box; only matters when rotation is free
    e.body->SetMassData(&md);
  }
}

}  // namespace

// --- Body and BoxCollider

void Body::setGravityScale(float g) {
  gravityScale_ = g;
  if (b2Body* b = liveBody(*this)) b->SetGravityScale(g);
}

Vec2 Body::velocity() const {
  if (const b2Body* b = liveBody(*this)) {
    const b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}

void Body::setVelocity(Vec2 v) {
  velocity_ = v;
  if (b2Body* b = liveBody(*this)) b->SetLinearVelocity({v.x, v.y});
}

void Body::setSimulated(bool on) {
  simulated_ = on;
  if (b2Body* b = liveBody(*this)) {
    // Switched off, its contacts end at once, as Box2D ends those of its own.
    PhysicsEntry* e = entryOf(b);
    if (!on && b->IsEnabled()) e->triggers->end(*e, *e->contacts);
    b->SetEnabled(on);
  }
}

void Body::addForce(Vec2 f, ForceMode mode) {
  if (type != BodyType::Dynamic || !(mass > 0)) return;
  const float k = mode == ForceMode::Continuous ? Time::kPhysicsStep / mass : 1.0f / mass;
  setVelocity(velocity() + f * k);
}

void BoxCollider::setEnabled(bool on) {
  enabled_ = on;
  if (auto* f = static_cast<b2Fixture*>(fixture_.ptr)) {
    entryOf(f)->colliderOn = on;
    f->SetFilterData(filterFor(on));
  }
}

// --- entering and leaving

PhysicsImpl::PhysicsImpl(World& world) : w(world) {
  this->world.SetAllowSleeping(false);  // SetTransform does not wake a sleeping body
  this->world.SetContactListener(&contacts);
  this->world.SetContactFilter(&contacts);
}

void PhysicsImpl::enter(GameObject& o) {
  Body* part = o.body.get();
  BoxCollider* col = o.collider.get();
  auto owned = std::make_unique<PhysicsEntry>();
  PhysicsEntry& e = *owned;
  e.obj = &o;
  e.part = part;
  e.collider = col;
  e.serial = nextSerial++;
  if (nextSerial == 0) nextSerial = 1;
  const Vec3 p = o.transform.position();
  e.pos = p.xy();
  e.rot = o.transform.rotation();
  e.type = part ? part->type : BodyType::Static;
  e.mass = part ? part->mass : 1;
  e.fixedRotation = part ? part->fixedRotation : true;

  b2BodyDef def;
  def.type = toB2(e.type);
  def.position.Set(p.x, p.y);
  def.angle = degToRad(e.rot);
  def.fixedRotation = e.fixedRotation;
  def.allowSleep = false;
  if (part) {
    def.gravityScale = part->gravityScale_;
    def.enabled = part->simulated_;
    if (e.type != BodyType::Static) def.linearVelocity.Set(part->velocity_.x, part->velocity_.y);
  }
  def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
  e.body = world.CreateBody(&def);
  e.contacts = &contacts;
  e.triggers = &triggers;
  if (col) {
    e.sensor = col->isTrigger;
    e.colliderOn = col->enabled_;
    if (e.sensor)
      buildBox(e, e.triggerBox);
    else
      makeFixture(e);
  }
  applyMass(e);
  if (part) part->body_.ptr = e.body;
  e.bodyPos = e.body->GetPosition();
  e.bodyAngle = e.body->GetAngle();
  e.index = dense.size();
  dense.push_back(&e);
  if (col) triggers.add(e);
  entries.emplace(&o, std::move(owned));
}

void PhysicsImpl::leave(PhysicsEntry& e) {
  GameObject& o = *e.obj;
  if (Body* b = o.body.get(); b && b->body_.ptr == e.body) {
    // The velocity it had comes back when the object enters again.
    if (e.type != BodyType::Static && e.body->IsEnabled()) b->velocity_ = b->velocity();
    b->body_.ptr = nullptr;
  }
  if (BoxCollider* c = o.collider.get(); c && c->fixture_.ptr == e.fixture)
    c->fixture_.ptr = nullptr;
  contacts.muted = true;  // leaving raises no end contacts
  world.DestroyBody(e.body);
  contacts.muted = false;
  if (e.collider) triggers.remove(e);
  PhysicsEntry* last = dense.back();
  dense[e.index] = last;
  last->index = e.index;
  dense.pop_back();
  entries.erase(&o);
}

bool PhysicsImpl::partsMatch(const PhysicsEntry& e) const {
  const Body* b = e.obj->body.get();
  const BoxCollider* c = e.obj->collider.get();
  if (b != e.part || c != e.collider) return false;
  if (b && b->body_.ptr != e.body) return false;
  if (c && c->fixture_.ptr != e.fixture) return false;
  return true;
}

void PhysicsImpl::makeFixture(PhysicsEntry& e) {
  b2PolygonShape shape;
  buildBox(e, shape);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.filter = filterFor(e.colliderOn);
  e.fixture = e.body->CreateFixture(&fd);
  e.collider->fixture_.ptr = e.fixture;
}

void PhysicsImpl::buildBox(PhysicsEntry& e, b2PolygonShape& shape) {
  const Box box = boxOf(*e.obj, *e.collider);
  if (box.degenerate)
    w.log().once("physics: the collider of '" + e.obj->path() +
                 "' has no area (size or scale 0); it is used as a tiny box - give it a size");
  e.halfSize = box.half;
  e.center = box.center;
  shape.SetAsBox(box.half.x, box.half.y, {box.center.x, box.center.y}, 0);
}

void PhysicsImpl::syncSettings(PhysicsEntry& e) {
  if (const Body* b = e.part) {
    if (b->type != e.type) {
      e.type = b->type;
      // Box2D ends the body's contacts at once and finds them again; so do triggers.
      triggers.end(e, contacts);
      e.body->SetType(toB2(e.type));
      applyMass(e);
    }
    if (b->fixedRotation != e.fixedRotation) {
      e.fixedRotation = b->fixedRotation;
      e.body->SetFixedRotation(e.fixedRotation);
      applyMass(e);
    }
    if (b->mass != e.mass) {
      e.mass = b->mass;
      applyMass(e);
    }
  }
  if (BoxCollider* c = e.collider) {
    if (c->isTrigger != e.sensor) {
      // A collider that changes kind starts its contacts afresh: the old ones end unheard.
      e.sensor = c->isTrigger;
      if (e.fixture) {  // the box leaves Box2D's tree; the body moves on
        contacts.muted = true;
        e.body->DestroyFixture(e.fixture);
        contacts.muted = false;
        e.fixture = nullptr;
        c->fixture_.ptr = nullptr;
        buildBox(e, e.triggerBox);
      } else {  // and comes back
        triggers.forget(e);
        makeFixture(e);
      }
      applyMass(e);
    }
    const Box box = boxOf(*e.obj, *c);
    if (!(box.half == e.halfSize) || !(box.center == e.center)) {
      // Reshaped in place: contacts carry on and end only if the new box no longer touches.
      if (e.fixture) {
        buildBox(e, *static_cast<b2PolygonShape*>(e.fixture->GetShape()));
        e.body->SetTransform(e.body->GetPosition(), e.body->GetAngle());  // refreshes its bounds
      } else {
        buildBox(e, e.triggerBox);
      }
      applyMass(e);
    }
    if (c->enabled_ != e.colliderOn) {
      e.colliderOn = c->enabled_;
      if (e.fixture) e.fixture->SetFilterData(filterFor(e.colliderOn));
    }
  }
}

// --- the service

Physics::Physics(World& world) : impl_(std::make_unique<PhysicsImpl>(world)), world_(world) {
  engine(world).addListener(impl_.get());
}
Physics::~Physics() {
  engine(world_).removeListener(impl_.get());
}

PhysicsImpl::~PhysicsImpl() = default;

void PhysicsImpl::read(Body& b, float gravityScale, bool simulated, Vec2 velocity) {
  b.gravityScale_ = gravityScale;
  b.simulated_ = simulated;
  b.velocity_ = velocity;
}

void Physics::attach(GameObject& obj) {
  impl_->attach(obj);
}

void PhysicsImpl::attach(GameObject& obj) {
  PhysicsEntry* e = find(obj);
  const bool wanted =
      obj.activeInHierarchy() && !obj.isTemplate() && (obj.body || obj.collider) && !obj.onScreen();
  if (e && wanted && partsMatch(*e)) {
    syncSettings(*e);
    return;
  }
  if (e) leave(*e);
  if (wanted) enter(obj);
}

bool Physics::inWorld(const GameObject& obj) const {
  return impl_->find(obj) != nullptr;
}
size_t Physics::bodyCount() const {
  return impl_->dense.size();
}

void PhysicsImpl::objectDeactivated(GameObject& obj) {
  if (PhysicsEntry* e = find(obj)) leave(*e);
}

void PhysicsImpl::objectDestroyed(GameObject& obj) {
  if (PhysicsEntry* e = find(obj)) leave(*e);
}

void Physics::syncBeforeStep(float dt) {
  auto& dense = impl_->dense;
  // Parts added, replaced or removed since the object entered: build its entry anew.
  std::vector<GameObject*> changed;
  for (PhysicsEntry* e : dense)
    if (!impl_->partsMatch(*e)) changed.push_back(e->obj);
  for (GameObject* o : changed) attach(*o);

  for (PhysicsEntry* e : dense) {
    impl_->syncSettings(*e);
    // Code (or a parent) moved the object: the body goes along.
    const Transform& t = e->obj->transform;
    const Vec3 p = t.position();
    const float r = t.rotation();
    if (p.x == e->pos.x && p.y == e->pos.y && r == e->rot) continue;
    const b2Vec2 target{p.x, p.y};
    if (r == e->rot && carries(*e)) {
      // A kinematic body reaches the new place by velocity within the step, as Box2D moves
      // kinematic bodies, so what it pushes or carries sees it move.
      const b2Vec2 v = e->body->GetLinearVelocity();
      const b2Vec2 reach = target - e->body->GetPosition();
      if ((reach + dt * v).LengthSquared() < kMaxStepMove * kMaxStepMove) {
        e->carry = (1 / dt) * reach;
        e->carrying = true;
        e->body->SetLinearVelocity(v + e->carry);
        e->pos = p.xy();
        continue;
      }
    }
    // Anything else is put where the code has it (a move further than Box2D moves a body in a
    // step is a teleport): contacts at the new place are found in this step. A trigger has no
    // fixture in Box2D's tree: putting one costs no more than setting its transform.
    e->pos = p.xy();
    e->rot = r;
    e->body->SetTransform(target, degToRad(r));
    e->bodyPos = e->body->GetPosition();
    e->bodyAngle = e->body->GetAngle();
  }
}

void Physics::writeBackAfterStep() {
  for (PhysicsEntry* e : impl_->dense) {
    if (e->type == BodyType::Static || !e->body->IsEnabled()) continue;
    if (e->carrying) {
      e->carrying = false;
      e->body->SetLinearVelocity(e->body->GetLinearVelocity() - e->carry);
    }
    Transform& t = e->obj->transform;
    const b2Vec2 bp = e->body->GetPosition();
    if (bp != e->bodyPos) {
      t.setPosition({bp.x, bp.y, t.position().z});
      e->pos =
          t.position().xy();  // as the transform reads it back, to compare before the next step
      e->bodyPos = bp;
    }
    const float ba = e->body->GetAngle();
    if (!e->fixedRotation && ba != e->bodyAngle) {
      t.setRotation(radToDeg(ba));
      e->rot = t.rotation();
      e->bodyAngle = ba;
    }
    if (e->part) {
      const b2Vec2 v = e->body->GetLinearVelocity();
      e->part->velocity_ = {v.x, v.y};  // copies of the object start with it
    }
  }
}

void Physics::step(float dt) {
  syncBeforeStep(dt);
  // Where Box2D updates its contacts, before it moves anything.
  impl_->triggers.step(impl_->contacts);
  const b2Vec2 g{gravity.x, gravity.y};
  impl_->world.SetGravity(g);
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  ++steps_;
  writeBackAfterStep();
  deliverContacts();
}

// --- ray casts

RayHit Physics::raycast(Vec2 from, Vec2 dir, float length, uint32_t mask) {
  const b2Vec2 p1{from.x, from.y};

  // A ray starting inside a collider hits it at once (a ground check point that sank into the
  // ground by Box2D's contact slop still finds the ground).
  struct PointQuery : b2QueryCallback {
    b2Vec2 p;
    uint32_t mask;
    b2Fixture* hit = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!acceptedByRay(f, mask) || !f->TestPoint(p)) return true;
      hit = f;
      return false;
    }
  } inside;
  inside.p = p1;
  inside.mask = mask;
  b2AABB box;
  box.lowerBound = p1 - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = p1 + b2Vec2(b2_epsilon, b2_epsilon);
  impl_->world.QueryAABB(&inside, box);
  if (inside.hit) return {entryOf(inside.hit)->obj, from, 0};

  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (!(len > 0) || !(length > 0)) return {};
  const Vec2 d = dir * (1 / len);
  const b2Vec2 p2{from.x + d.x * length, from.y + d.y * length};
  if ((p2 - p1).LengthSquared() <= 0) return {};

  // Box2D's ray cast ignores collision filters and reports triggers: both are sorted out here.
  struct Nearest : b2RayCastCallback {
    uint32_t mask;
    b2Fixture* hit = nullptr;
    b2Vec2 point;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& pt, const b2Vec2&, float frac) override {
      if (!acceptedByRay(f, mask)) return -1;  // pass through
      hit = f;
      point = pt;
      fraction = frac;
      return frac;  // only nearer hits from now on
    }
  } nearest;
  nearest.mask = mask;
  impl_->world.RayCast(&nearest, p1, p2);
  if (!nearest.hit) return {};
  return {entryOf(nearest.hit)->obj, {nearest.point.x, nearest.point.y}, nearest.fraction * length};
}

}  // namespace ember

// Box2D times every island of every step for b2World::GetProfile(), which the game never reads:
// two to four clock reads per island, and with sleeping off every free body is an island of its
// own. These definitions take the place of Box2D's own timer in the process (calls to it go
// through the dynamic symbol table), so the profile reads 0. The physics tests check that it does.
#if defined(__linux__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
  return 0;
}
#endif
