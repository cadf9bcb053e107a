// Contacts: recorded while Box2D steps (its world is locked then), delivered after the step to
// every component of both objects.
#include <utility>

#include "engine/physics/PhysicsImpl.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

void PhysicsContacts::record(b2Contact* c, bool begin) {
  if (muted) return;
  const b2Fixture* fa = c->GetFixtureA();
  const b2Fixture* fb = c->GetFixtureB();
  const PhysicsEntry* ea = entryOf(fa);
  const PhysicsEntry* eb = entryOf(fb);
  const bool trigger = fa->IsSensor() || fb->IsSensor();
  const ContactKind kind = trigger
                               ? (begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit)
                               : (begin ? ContactKind::CollisionEnter : ContactKind::CollisionExit);
  const bool inStep = const_cast<b2Fixture*>(fa)->GetBody()->GetWorld()->IsLocked();
  buffer.push_back({ea->obj->id(), eb->obj->id(), ea->serial, eb->serial, kind, inStep});
}

void PhysicsContacts::add(const PhysicsEntry& a, const PhysicsEntry& b, ContactKind kind,
                          bool inStep) {
  if (muted) return;
  buffer.push_back({a.obj->id(), b.obj->id(), a.serial, b.serial, kind, inStep});
}

uint64_t TagBits::of(std::string_view tag) {
  constexpr size_t kBits = 64;
  for (size_t i = 0; i < tags_.size(); ++i)
    if (tags_[i] == tag) return uint64_t{1} << i;
  if (tags_.size() + 1 == kBits) return uint64_t{1} << (kBits - 1);
  tags_.emplace_back(tag);
  return uint64_t{1} << (tags_.size() - 1);
}

void Hearing::update(const GameObject& o, TagBits& bits) {
  if (!known_ || o.tag() != tag_) {
    tag_ = o.tag();
    own = bits.of(tag_);
  }
  const auto& comps = o.components();
  if (known_ && comps.size() == components_) return;
  known_ = true;
  components_ = comps.size();
  takes = 0;
  for (const auto& c : comps) {
    const TypeInfo* t = c->registeredType();
    if (!t || (t->hearsContacts && t->contactTags.empty())) {
      takes = ~uint64_t{0};
      return;
    }
    if (t->hearsContacts) {
      for (const std::string& tag : t->contactTags) {
        const uint64_t bit = bits.of(tag);
        takes |= bit == uint64_t{1} << 63 ? ~uint64_t{0} : bit;  // a shared bit: take them all
      }
    }
  }
}

bool PhysicsContacts::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return b2ContactFilter::ShouldCollide(a, b) && !partOfTheOther(*entryOf(a), *entryOf(b));
}

namespace {

// Box2D raises the contacts of one step in the order of its contact list, which follows the
// history of its broadphase tree (which proxies moved and when), not anything the game did: the
// same overlaps can come out in another order after an unrelated change. The game hears them in
// a fixed order instead: those raised between steps (a body switched off) first, then the step's;
// within each, by pair, the object that entered the physics world first before the other, on
// both sides of a pair and across pairs. Contacts of the same pair keep Box2D's order.
void canonicalOrder(std::vector<BufferedContact>& cs) {
  for (BufferedContact& c : cs)
    if (c.serialA > c.serialB) {
      std::swap(c.a, c.b);
      std::swap(c.serialA, c.serialB);
    }
  auto before = [](const BufferedContact& x, const BufferedContact& y) {
    if (x.inStep != y.inStep) return !x.inStep;
    if (x.serialA != y.serialA) return x.serialA < y.serialA;
    return x.serialB < y.serialB;
  };
  // A step raises a few dozen at most: an insertion sort, stable and without allocation.
  for (size_t i = 1; i < cs.size(); ++i) {
    const BufferedContact c = cs[i];
    size_t j = i;
    for (; j > 0 && before(c, cs[j - 1]); --j) cs[j] = cs[j - 1];
    cs[j] = c;
  }
}

// Every component of `receiver` that takes contacts from `other` (TypeInfo::hears), disabled
// ones too, while the receiver stays active (a handler may deactivate it).
void dispatch(GameObject& receiver, GameObject& other, ContactKind kind) {
  const auto& comps = receiver.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    if (!receiver.activeInHierarchy()) return;
    Component& c = *comps[i];
    if (const TypeInfo* t = c.registeredType(); t && !t->hears(other.tag())) continue;
    switch (kind) {
      case ContactKind::TriggerEnter:
        c.onTriggerEnter(other);
        break;
      case ContactKind::TriggerExit:
        c.onTriggerExit(other);
        break;
      case ContactKind::CollisionEnter:
        c.onCollisionEnter(other);
        break;
      case ContactKind::CollisionExit:
        c.onCollisionExit(other);
        break;
    }
  }
}

}  // namespace

void Physics::deliverContacts() {
  auto& pending = impl_->contacts.buffer;
  if (pending.empty()) return;
  // Handlers may end contacts (a body switched off): those land in the fresh buffer and go out
  // after the next step.
  std::swap(impl_->delivering, pending);
  canonicalOrder(impl_->delivering);
  // The object as it is now, if it is still active and in the world it was in at the step.
  auto live = [this](ObjectId id, uint32_t serial) -> GameObject* {
    GameObject* o = world_.get(id);
    if (!o || !o->activeInHierarchy()) return nullptr;
    const PhysicsEntry* e = impl_->find(*o);
    return e && e->serial == serial ? o : nullptr;
  };
  for (const BufferedContact& c : impl_->delivering) {
    GameObject* a = live(c.a, c.serialA);
    GameObject* b = live(c.b, c.serialB);
    if (!a || !b) continue;
    // Once a pair goes out both sides hear of it, even if the first side's handler put its own
    // object away (a hazard that vanishes on touching the ninja still costs a life).
    dispatch(*a, *b, c.kind);
    dispatch(*b, *a, c.kind);
  }
  impl_->delivering.clear();
}

}  // namespace ember
