// Inside the physics service: the Box2D world, one entry per object in it, the contact buffer.
// Only Physics*.cpp include this.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Physics.h"

namespace ember {

// One object in the physics world.
struct PhysicsEntry {
  GameObject* obj = nullptr;
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  Body* part = nullptr;             // obj.body as it was when built (null: a static body of ours)
  BoxCollider* collider = nullptr;  // obj.collider as it was when built
  uint32_t serial = 0;              // tells a re-entered object from its earlier stay
  size_t index = 0;                 // in Impl::dense
  // World placement as physics last wrote or read it: a difference means code moved the object.
  Vec2 pos{};
  float rot = 0;     // degrees
  b2Vec2 bodyPos{};  // the b2Body position after the last write-back
  float bodyAngle = 0;
  // A trigger moved by code steps with the velocity of its last move (units/s) so that Box2D
  // keeps its broadphase box ahead of it; the body is put back where the code has it before the
  // next step, and the lead never reaches the object or its velocity.
  b2Vec2 lead{};
  bool leading = false;
  // A kinematic body moved by code steps with this much added to its velocity (units/s), to reach
  // the object's new place within the step.
  b2Vec2 carry{};
  bool carrying = false;
  // The box as built, in body units.
  Vec2 halfSize{};
  Vec2 center{};
  bool sensor = false;
  bool colliderOn = true;
  BodyType type = BodyType::Static;
  float mass = 1;
  bool fixedRotation = true;
};

enum class ContactKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct BufferedContact {
  ObjectId a, b;
  uint32_t serialA = 0, serialB = 0;
  ContactKind kind;
  bool inStep = false;  // raised by b2World::Step, not by a call between steps
};

// Box2D calls these inside the step, with the world locked: they only record.
struct PhysicsContacts : b2ContactListener, b2ContactFilter {
  std::vector<BufferedContact> buffer;
  bool muted = false;  // while an object leaves: its ended contacts are not news

  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  void record(b2Contact* c, bool begin);
};

struct Physics::Impl {
  explicit Impl(World& w);
  World& w;
  PhysicsContacts contacts;  // outlives the Box2D world that calls it
  b2World world{b2Vec2(0, -9.81f)};
  std::unordered_map<const GameObject*, std::unique_ptr<PhysicsEntry>> entries;
  std::vector<PhysicsEntry*> dense;  // iteration order of the per-step passes
  std::vector<BufferedContact> delivering;
  uint32_t nextSerial = 1;

  PhysicsEntry* find(const GameObject& o) const {
    auto it = entries.find(&o);
    return it == entries.end() ? nullptr : it->second.get();
  }
  void enter(GameObject& o);
  void leave(PhysicsEntry& e);
  // False when the object's parts no longer match its entry (added, replaced or removed).
  bool partsMatch(const PhysicsEntry& e) const;
  // Brings type, mass, rotation lock, box and trigger flag in line with the parts.
  void syncSettings(PhysicsEntry& e);
  void buildBox(PhysicsEntry& e, b2PolygonShape& shape);
  void applyMass(PhysicsEntry& e);
};

inline PhysicsEntry* entryOf(const b2Fixture* f) {
  // Box2D keeps user data behind non-const accessors only.
  auto* body = const_cast<b2Fixture*>(f)->GetBody();
  return reinterpret_cast<PhysicsEntry*>(body->GetUserData().pointer);
}

}  // namespace ember
