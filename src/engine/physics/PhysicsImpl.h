// Inside the physics service: the Box2D world, one entry per object in it, the contact buffer.
// Only Physics*.cpp include this.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WorldListener.h"

namespace ember {

struct PhysicsContacts;
class TriggerOverlaps;

// Tags as bits for the trigger pass's question of who takes a contact: the first 63 tags met
// have a bit each, any further tag shares the last one, which only "takes every contact" covers.
class TagBits {
 public:
  uint64_t of(std::string_view tag);

 private:
  std::vector<std::string> tags_;
};

// What an object's components take on contact (TypeInfo::hears), so that trigger overlaps no one
// takes are not looked for.
struct Hearing {
  uint64_t takes = 0;  // bits of the tags whose contacts a component takes (all bits: every tag)
  uint64_t own = 0;    // the bit of the object's own tag
  // Worked out again when the object has gained components (they are never taken away) or
  // changed its tag.
  void update(const GameObject& o, TagBits& bits);

 private:
  size_t components_ = SIZE_MAX;
  std::string tag_;
  bool known_ = false;
};

// One object in the physics world.
struct PhysicsEntry {
  GameObject* obj = nullptr;
  b2Body* body = nullptr;
  // A solid collider's fixture. A trigger has none: its box stays out of Box2D's tree and the
  // trigger pass (PhysicsTriggers.cpp) finds its overlaps; Box2D moves its body all the same.
  b2Fixture* fixture = nullptr;
  b2PolygonShape triggerBox;        // a trigger's box, in body units
  Body* part = nullptr;             // obj.body as it was when built (null: a static body of ours)
  BoxCollider* collider = nullptr;  // obj.collider as it was when built
  uint32_t serial = 0;              // tells a re-entered object from its earlier stay
  size_t index = 0;                 // in PhysicsImpl::dense
  // World placement as physics last wrote or read it: a difference means code moved the object.
  Vec2 pos{};
  float rot = 0;     // degrees
  b2Vec2 bodyPos{};  // the b2Body position after the last write-back
  float bodyAngle = 0;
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
  Hearing hearing;
  // The service's contact buffer and trigger pass, for a body switched off from outside.
  PhysicsContacts* contacts = nullptr;
  TriggerOverlaps* triggers = nullptr;

  const b2Transform& transform() const { return body->GetTransform(); }
  // Every collider is a box.
  const b2PolygonShape& box() const {
    return fixture ? *static_cast<const b2PolygonShape*>(fixture->GetShape()) : triggerBox;
  }
};

enum class ContactKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct BufferedContact {
  ObjectId a, b;
  uint32_t serialA = 0, serialB = 0;
  ContactKind kind;
  bool inStep = false;  // raised by b2World::Step, not by a call between steps
};

// Box2D calls these inside the step, with the world locked: they only record. The trigger pass
// records through `add`.
struct PhysicsContacts : b2ContactListener, b2ContactFilter {
  std::vector<BufferedContact> buffer;
  bool muted = false;  // while an object leaves: its ended contacts are not news

  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void add(const PhysicsEntry& a, const PhysicsEntry& b, ContactKind kind, bool inStep);

 private:
  void record(b2Contact* c, bool begin);
};

// A collider's box where its body is, as the trigger pass tests it.
struct WorldBox {
  const b2PolygonShape* shape;  // the box in body units (SetAsBox(half, center)), with its skin
  b2Transform xf;               // the body's
  b2Vec2 c;                     // centre, world units
  b2Rot q;                      // turn of its sides
  b2Vec2 h;                     // half extents without the skin
  static WorldBox of(const b2PolygonShape& shape, b2Vec2 half, b2Vec2 center,
                     const b2Transform& xf);
};

// Whether two boxes touch as b2TestOverlap decides it, mostly without running it.
bool boxesOverlap(const WorldBox& a, const WorldBox& b);

// A collider without a body of its own is part of its ancestor: the two never meet.
inline bool partOfTheOther(const PhysicsEntry& a, const PhysicsEntry& b) {
  return (!a.part && a.obj->isDescendantOf(*b.obj)) || (!b.part && b.obj->isDescendantOf(*a.obj));
}

// Contacts with a trigger on at least one side, found by us rather than by Box2D's broadphase:
// a trigger moved by code every step would be taken out of Box2D's tree and put back at nearly
// every step, and the tree holds every pair of boxes that come near. Once a step, at the point
// where Box2D updates its contacts (before it moves anything), every pair whose boxes come
// within a hair of each other is tested with Box2D's own overlap test, on the same shapes and
// transforms its contacts would use; begins and ends are the changes since the last step.
class TriggerOverlaps {
 public:
  // Entries with a collider, as they enter and leave the physics world.
  void add(PhysicsEntry& e) { sweep_.push_back(&e); }
  void remove(const PhysicsEntry& e);
  // Finds this step's overlaps and records what began and ended.
  void step(PhysicsContacts& out);
  // The entry's overlaps end without a word (it leaves, or its collider changes kind).
  void forget(const PhysicsEntry& e);
  // The entry's overlaps end now, as contacts (its body is switched off or changes type: Box2D
  // ends its contacts at once too).
  void end(const PhysicsEntry& e, PhysicsContacts& out);

 private:
  struct Pair {
    uint32_t lo, hi;        // serials, lo < hi
    const PhysicsEntry* a;  // the entry with serial lo
    const PhysicsEntry* b;
  };
  struct Box {
    PhysicsEntry* e;
    WorldBox w;
    b2Vec2 lo, hi;  // bounds, skin and pairing margin included
  };
  struct Start {
    float x;  // Box::lo.x
    uint32_t index;
  };
  std::vector<Pair> touching_;  // sorted by (lo, hi)
  std::vector<Pair> found_;
  TagBits tagBits_;
  std::vector<PhysicsEntry*> sweep_;    // by where their boxes started at the last step
  std::vector<PhysicsEntry*> resting_;  // in sweep_ without a box this step
  std::vector<Box> boxes_;
  std::vector<Start> order_;  // boxes_ by where they start along x
};

// The service's inside, and the engine's listener for objects entering and leaving the scene.
struct PhysicsImpl : WorldListener {
  explicit PhysicsImpl(World& w);
  ~PhysicsImpl() override;
  World& w;
  PhysicsContacts contacts;  // outlives the Box2D world that calls it
  TriggerOverlaps triggers;
  b2World world{b2Vec2(0, -9.81f)};
  std::unordered_map<const GameObject*, std::unique_ptr<PhysicsEntry>> entries;
  std::vector<PhysicsEntry*> dense;  // iteration order of the per-step passes
  std::vector<BufferedContact> delivering;
  uint32_t nextSerial = 1;

  PhysicsEntry* find(const GameObject& o) const {
    auto it = entries.find(&o);
    return it == entries.end() ? nullptr : it->second.get();
  }
  // Physics::attach: puts an object in, brings its entry up to date, or takes it out.
  void attach(GameObject& o);
  void objectActivated(GameObject& o) override { attach(o); }
  void objectDeactivated(GameObject& o) override;
  void objectDestroyed(GameObject& o) override;
  void enter(GameObject& o);
  void leave(PhysicsEntry& e);
  // False when the object's parts no longer match its entry (added, replaced or removed).
  bool partsMatch(const PhysicsEntry& e) const;
  // Brings type, mass, rotation lock, box and trigger flag in line with the parts.
  void syncSettings(PhysicsEntry& e);
  void makeFixture(PhysicsEntry& e);  // a solid collider's fixture
  void buildBox(PhysicsEntry& e, b2PolygonShape& shape);

  // The parts' Box2D links, kept private in Body and BoxCollider.
  static b2Body* bodyOf(const Body& b) { return static_cast<b2Body*>(b.body_.ptr); }
  static b2Fixture* fixtureOf(const BoxCollider& c) {
    return static_cast<b2Fixture*>(c.fixture_.ptr);
  }
  // Scene data's settings, before the body is in the physics world.
  static void read(Body& b, float gravityScale, bool simulated, Vec2 velocity);
};

inline PhysicsEntry* entryOf(const b2Body* b) {
  // Box2D keeps user data behind non-const accessors only.
  return reinterpret_cast<PhysicsEntry*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}
inline PhysicsEntry* entryOf(const b2Fixture* f) {
  return entryOf(const_cast<b2Fixture*>(f)->GetBody());
}

}  // namespace ember
