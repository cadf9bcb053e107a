// The trigger pass: overlaps of triggers with everything they may meet, found without Box2D's
// broadphase and tested with Box2D's own overlap test (see TriggerOverlaps in PhysicsImpl.h).
#include <algorithm>

#include "engine/physics/PhysicsImpl.h"

namespace ember {

namespace {

// Boxes are paired when they come this close (units). Box2D tests every pair whose fattened
// broadphase boxes overlap (fattened by 0.1 at least) and counts shapes within about 1e-6 as
// touching; anything further apart than this fails its test, so testing only nearer pairs
// changes no answer.
constexpr float kPairMargin = 0.001f;
// How far from Box2D's touching distance a separation must be for boxesOverlap to answer
// without Box2D's test (units): some hundred times the rounding of positions in a level.
constexpr float kClearly = 0.001f;

bool before(uint32_t lo1, uint32_t hi1, uint32_t lo2, uint32_t hi2) {
  return lo1 != lo2 ? lo1 < lo2 : hi1 < hi2;
}

// Box2D's rules for pairing two fixtures: a dynamic body on one side, both bodies simulated,
// both colliders enabled (our collision filter), and not a part of the other.
bool mayMeet(const PhysicsEntry& a, const PhysicsEntry& b) {
  if (a.type != BodyType::Dynamic && b.type != BodyType::Dynamic) return false;
  if (!a.colliderOn || !b.colliderOn) return false;
  if (!a.body->IsEnabled() || !b.body->IsEnabled()) return false;
  return !partOfTheOther(a, b);
}

// The squared distance from the corners of a box (centre d, turn r, half extents h, all in the
// frame of the other box) to the other box (half extents o, centred there): the nearest of two
// boxes that do not overlap is a corner of one of them.
float cornerDistanceSq(b2Vec2 d, const b2Rot& r, b2Vec2 h, b2Vec2 o) {
  const b2Vec2 ex = b2Mul(r, b2Vec2(h.x, 0)), ey = b2Mul(r, b2Vec2(0, h.y));
  float best = b2_maxFloat;
  for (const b2Vec2 p : {d + ex + ey, d + ex - ey, d - ex + ey, d - ex - ey}) {
    const float dx = std::max(std::abs(p.x) - o.x, 0.0f), dy = std::max(std::abs(p.y) - o.y, 0.0f);
    best = std::min(best, dx * dx + dy * dy);
  }
  return best;
}

}  // namespace

WorldBox WorldBox::of(const b2PolygonShape& shape, b2Vec2 half, b2Vec2 center,
                      const b2Transform& xf) {
  return {&shape, xf, b2Mul(xf, center), xf.q, half};
}

// Two boxes are apart by their largest separation along the four axes of their sides (negative
// when they overlap), and, when that is positive, by the distance from the nearer corner. Box2D's
// test counts them as touching within the sum of their skins (radii): a separation or distance
// clearly beyond that, or clearly inside, decides as its test would, and only what lies at the
// edge goes to its test.
bool boxesOverlap(const WorldBox& a, const WorldBox& b) {
  const b2Vec2 d = b.c - a.c;
  const b2Rot r = b2MulT(a.q, b.q);  // b's turn relative to a's
  const float c = std::abs(r.c), sn = std::abs(r.s);
  const b2Vec2 da = b2MulT(a.q, d), db = b2MulT(b.q, d);
  const float s = std::max(std::max(std::abs(da.x) - a.h.x - (b.h.x * c + b.h.y * sn),
                                    std::abs(da.y) - a.h.y - (b.h.x * sn + b.h.y * c)),
                           std::max(std::abs(db.x) - b.h.x - (a.h.x * c + a.h.y * sn),
                                    std::abs(db.y) - b.h.y - (a.h.x * sn + a.h.y * c)));
  const float skins = a.shape->m_radius + b.shape->m_radius;
  if (s > skins + kClearly) return false;
  if (s < -kClearly) return true;
  if (s > kClearly) {
    b2Rot back;  // a's turn relative to b's: the inverse of r
    back.s = -r.s;
    back.c = r.c;
    const b2Vec2 mdb{-db.x, -db.y};
    const float dsq =
        std::min(cornerDistanceSq(da, r, b.h, a.h), cornerDistanceSq(mdb, back, a.h, b.h));
    const float far = skins + kClearly, near = skins - kClearly;
    if (dsq > far * far) return false;
    if (dsq < near * near) return true;
  }
  return b2TestOverlap(a.shape, 0, b.shape, 0, a.xf, b.xf);
}

void TriggerOverlaps::remove(const PhysicsEntry& e) {
  forget(e);
  sweep_.erase(std::find(sweep_.begin(), sweep_.end(), &e));
}

void TriggerOverlaps::step(PhysicsContacts& out) {
  boxes_.clear();
  order_.clear();
  for (PhysicsEntry* e : sweep_) {
    if (!e->colliderOn || !e->body->IsEnabled()) continue;
    e->hearing.update(*e->obj, tagBits_);
    Box b;
    b.e = e;
    b.w = WorldBox::of(e->box(), {e->halfSize.x, e->halfSize.y}, {e->center.x, e->center.y},
                       e->transform());
    // Its bounds with the skin, and the margin.
    const float c = std::abs(b.w.q.c), sn = std::abs(b.w.q.s);
    const float reach = b.w.shape->m_radius + kPairMargin;
    const b2Vec2 ext{b.w.h.x * c + b.w.h.y * sn + reach, b.w.h.x * sn + b.w.h.y * c + reach};
    b.lo = b.w.c - ext;
    b.hi = b.w.c + ext;
    order_.push_back({b.lo.x, static_cast<uint32_t>(boxes_.size())});
    boxes_.push_back(b);
  }
  // Sweep along x: each box meets the ones that start before it ends. The boxes come in last
  // step's order, so the sort has little to do.
  for (size_t i = 1; i < order_.size(); ++i) {
    const Start s = order_[i];
    size_t j = i;
    for (; j > 0 && s.x < order_[j - 1].x; --j) order_[j] = order_[j - 1];
    order_[j] = s;
  }
  resting_.clear();
  for (PhysicsEntry* e : sweep_)
    if (!e->colliderOn || !e->body->IsEnabled()) resting_.push_back(e);  // no box this step
  size_t n = 0;
  for (const Start& s : order_) sweep_[n++] = boxes_[s.index].e;
  for (PhysicsEntry* e : resting_) sweep_[n++] = e;
  found_.clear();
  for (size_t i = 0; i < order_.size(); ++i) {
    const Box& p = boxes_[order_[i].index];
    for (size_t j = i + 1; j < order_.size() && order_[j].x <= p.hi.x; ++j) {
      const Box& q = boxes_[order_[j].index];
      if (q.lo.y > p.hi.y || p.lo.y > q.hi.y) continue;
      if (!p.e->sensor && !q.e->sensor) continue;  // solid against solid: Box2D's
      const bool pFirst = p.e->serial < q.e->serial;
      const Box& a = pFirst ? p : q;
      const Box& b = pFirst ? q : p;
      // A pair that no component on either side would take is not looked at.
      if (!(a.e->hearing.takes & b.e->hearing.own) && !(b.e->hearing.takes & a.e->hearing.own))
        continue;
      if (!mayMeet(*a.e, *b.e) || !boxesOverlap(a.w, b.w)) continue;
      found_.push_back({a.e->serial, b.e->serial, a.e, b.e});
    }
  }
  std::sort(found_.begin(), found_.end(),
            [](const Pair& x, const Pair& y) { return before(x.lo, x.hi, y.lo, y.hi); });
  // What changed since the last step.
  size_t i = 0, j = 0;
  while (i < touching_.size() || j < found_.size()) {
    const bool ended = j == found_.size() ||
                       (i < touching_.size() &&
                        before(touching_[i].lo, touching_[i].hi, found_[j].lo, found_[j].hi));
    const bool began =
        !ended && (i == touching_.size() ||
                   before(found_[j].lo, found_[j].hi, touching_[i].lo, touching_[i].hi));
    if (ended) {
      out.add(*touching_[i].a, *touching_[i].b, ContactKind::TriggerExit, true);
      ++i;
    } else if (began) {
      out.add(*found_[j].a, *found_[j].b, ContactKind::TriggerEnter, true);
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(touching_, found_);
}

void TriggerOverlaps::forget(const PhysicsEntry& e) {
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [&e](const Pair& p) { return p.a == &e || p.b == &e; }),
                  touching_.end());
}

void TriggerOverlaps::end(const PhysicsEntry& e, PhysicsContacts& out) {
  for (const Pair& p : touching_)
    if (p.a == &e || p.b == &e) out.add(*p.a, *p.b, ContactKind::TriggerExit, false);
  forget(e);
}

}  // namespace ember
