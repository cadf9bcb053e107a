#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/Physics.h"
#include "hazards/Hazards.h"
#include "player/Damage.h"
#include "player/player.h"

namespace emberstone::app {

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kArrowHorizon = 2.0f;  // s: falling hazards further off than this are ignored
constexpr float kSafe = 1e6f;          // "no falling hazard will reach this spot"
constexpr float kFireHorizon = 1.6f;   // s: throw at flyers that reach the ninja this soon
constexpr float kMargin = 0.18f;       // units kept between the ninja's box and a hazard's
constexpr float kScreenRight = 8.9f;   // hazards further right are not on screen yet
constexpr float kHome = -3.5f;         // where the ninja waits: room to throw, room to step
constexpr int kFireEvery = 8;          // frames between two presses of F
const char* const kResultScreen = "ResultScreen";
const char* const kPortal = "Portalnextstage";

uint64_t keyOf(ember::ObjectId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

bool overlaps(float a0, float a1, float b0, float b1) {
  return a0 < b1 && b0 < a1;
}

// Per-frame travel of the hazards that move themselves, in units per second (they move only
// while the time scale is exactly 1).
bool knownVelocity(const ember::GameObject& o, float& vx, float& vy) {
  const float perSecond = 60;
  if (auto* a = o.get<emberstone::arrow>()) return vx = 0, vy = -a->kecepatan * perSecond, true;
  if (auto* b = o.get<emberstone::block>()) return vx = -b->kecepatan * perSecond, vy = 0, true;
  if (auto* k = o.get<emberstone::kunai>()) return vx = -k->kecepatan * perSecond, vy = 0, true;
  if (auto* s = o.get<emberstone::shuriken>()) return vx = -s->kecepatan * perSecond, vy = 0, true;
  if (auto* f = o.get<emberstone::fire>()) return vx = -f->kecepatan * perSecond, vy = 0, true;
  return false;
}

}  // namespace

Bot::Bot(ember::World& world, long maxFrames) : world_(world), maxFrames_(maxFrames) {
  result_.scene = world.sceneName();
}

BotResult Bot::result() const {
  return result_;
}

void Bot::setKey(ember::Key k, bool down) {
  auto& h = held_[static_cast<size_t>(k)];
  if (h == down) return;
  h = down;
  world_.input().keyEvent(k, down, ember::KeySource::Automation);
}

void Bot::finish() {
  over_ = true;
  for (size_t i = 0; i < held_.size(); ++i) setKey(static_cast<ember::Key>(i), false);
}

bool Bot::levelOver() {
  if (result_.scene.empty()) result_.scene = world_.sceneName();  // made before the load
  if (world_.sceneName() != result_.scene) return true;           // retried or moved on without us
  if (!ninja_) {
    if (ember::GameObject* p = world_.find("Player"))
      ninja_ = p;
    else if (ember::GameObject* p2 = world_.find("Player2"))
      ninja_ = p2;
  }
  if (ember::GameObject* n = ninja_.get())
    if (const Damage* d = n->get<Damage>()) result_.lives = d->lifeScoreCount;
  if (world_.find(kResultScreen)) {
    result_.finished = true;
    return true;
  }
  if (ninja_ && result_.lives <= 0) return true;
  return result_.frames >= maxFrames_;
}

Bot::Ninja Bot::ninjaNow(const ember::GameObject& o) const {
  Ninja n{};
  const ember::Vec3 p = o.transform.position();
  const ember::Vec3 s = o.transform.localScale();
  n.x = p.x;
  n.y = p.y;
  n.hw = 0.3f;
  n.hh = 0.75f;
  if (o.collider) {
    n.hw = o.collider->size.x * std::fabs(s.x) / 2;
    n.hh = o.collider->size.y * std::fabs(s.y) / 2;
  }
  const float vy = o.body ? o.body->velocity().y : 0;
  n.grounded = restKnown_ && p.y < restY_ + 0.05f && std::fabs(vy) < 0.05f;
  return n;
}

std::vector<Bot::Hazard> Bot::hazards() {
  std::vector<Hazard> out;
  std::unordered_map<uint64_t, ember::Vec2> seen;
  const bool running = world_.timeScale() == 1.0f;
  for (ember::GameObject* o : world_.findAllWithTag("enemy")) {
    const ember::Vec3 p = o->transform.position();
    Hazard h{};
    h.x = p.x;
    h.y = p.y;
    h.hw = h.hh = 0.4f;
    if (o->collider) {
      const ember::Vec3 s = o->transform.localScale();
      float w = o->collider->size.x * std::fabs(s.x), ht = o->collider->size.y * std::fabs(s.y);
      // A box turned by about a quarter turn (the falling arrows) stands the other way up.
      const float turn = std::fmod(std::fabs(o->transform.rotation()), 180.0f);
      if (turn > 45 && turn < 135) std::swap(w, ht);
      h.hw = w / 2;
      h.hh = ht / 2;
    }
    const uint64_t key = keyOf(o->id());
    if (!knownVelocity(*o, h.vx, h.vy)) {
      auto it = lastSeen_.find(key);
      if (it != lastSeen_.end()) {
        h.vx = (p.x - it->second.x) / kFrame;
        h.vy = (p.y - it->second.y) / kFrame;
      }
    }
    if (!running) h.vx = h.vy = 0;
    h.breakable = true;
    seen[key] = {p.x, p.y};
    out.push_back(h);
  }
  lastSeen_ = std::move(seen);
  return out;
}

bool Bot::threatensStanding(const Ninja& n, const Hazard& h, float horizon) const {
  if (h.vx >= 0) return false;
  if (!overlaps(h.y - h.hh, h.y + h.hh, n.y - n.hh - kMargin, n.y + n.hh + kMargin)) return false;
  if (h.x + h.hw < n.x - n.hw) return false;  // gone past
  if (h.x - h.hw > kScreenRight + 1) return false;
  const float gap = (h.x - h.hw) - (n.x + n.hw);
  return gap / -h.vx < horizon;
}

// Whether a jump started now keeps the ninja's feet above `h` while it passes, and clear of the
// other flyers on the way up and down.
bool Bot::jumpClears(const Ninja& n, const Hazard& h, const std::vector<Hazard>& hs) const {
  const ember::GameObject* o = ninja_.get();
  const emberstone::player* pc = o ? o->get<emberstone::player>() : nullptr;
  if (!pc || h.vx >= 0) return false;
  const float v = pc->lompat, g = 9.81f * pc->berat;
  const float airtime = 2 * v / g;
  for (const Hazard& other : hs) {
    if (other.vx >= 0) continue;
    for (float t = 0; t < airtime; t += kFrame) {
      const float lift = v * t - g * t * t / 2;
      const float left = other.x + other.vx * t - other.hw,
                  right = other.x + other.vx * t + other.hw;
      if (!overlaps(left, right, n.x - n.hw - 0.05f, n.x + n.hw + 0.05f)) continue;
      const float bottom = n.y - n.hh + lift, top = n.y + n.hh + lift;
      if (overlaps(other.y - other.hh, other.y + other.hh, bottom - 0.05f, top + 0.05f))
        return false;
    }
  }
  return true;
}

float Bot::chooseX(const Ninja& n, const std::vector<Hazard>& hs, float goal) const {
  const ember::GameObject* o = ninja_.get();
  const emberstone::player* pc = o ? o->get<emberstone::player>() : nullptr;
  // The ninja's walking speed: kecepatan x physics step per frame.
  const float speed = pc ? pc->kecepatan * 0.02f * 60 : 6.0f;
  // For a standing spot x: the time window in which each falling hazard is level with the ninja.
  auto hitWindow = [&](const Hazard& h, float x, float& t0, float& t1) {
    if (h.vy >= 0) return false;
    if (!overlaps(h.x - h.hw, h.x + h.hw, x - n.hw - kMargin, x + n.hw + kMargin)) return false;
    t0 = ((h.y - h.hh) - (n.y + n.hh + kMargin)) / -h.vy;
    t1 = ((h.y + h.hh) - (n.y - n.hh - kMargin)) / -h.vy;
    return t1 > 0 && t0 < kArrowHorizon;
  };
  // How long the spot stays safe for someone who arrives at `arrive` and waits there; the path
  // there must be safe at the moment it is crossed.
  auto safeFor = [&](float x) {
    const float dist = std::fabs(x - n.x);
    const float arrive = dist / speed;
    const int steps = static_cast<int>(dist / 0.1f);
    for (int i = 0; i <= steps; ++i) {
      const float px = n.x + (x > n.x ? 1 : -1) * 0.1f * i;
      const float tp = 0.1f * i / speed;
      for (const Hazard& h : hs) {
        float t0, t1;
        if (hitWindow(h, px, t0, t1) && tp > t0 - 0.1f && tp < t1 + 0.1f) return -1.0f;
      }
    }
    float firstHit = kSafe;
    for (const Hazard& h : hs) {
      float t0, t1;
      if (hitWindow(h, x, t0, t1) && t1 > arrive) firstHit = std::min(firstHit, t0 - arrive);
    }
    return firstHit;
  };
  float best = n.x, bestCost = 1e9f;
  for (float x = -8.2f; x <= 8.2f; x += 0.1f) {
    const float safe = safeFor(x);
    if (safe < 0) continue;
    // Safe for the whole horizon: the nearer the goal the better; otherwise the longer the
    // better, as a last resort.
    float cost = std::fabs(x - goal) + 0.3f * std::fabs(x - n.x);
    if (safe < kSafe) cost += 100 + (kArrowHorizon - safe) * 50;
    if (cost < bestCost) {
      bestCost = cost;
      best = x;
    }
  }
  return best;
}

bool Bot::beforeFrame() {
  if (over_) return false;
  if (levelOver()) {
    finish();
    return false;
  }
  ++result_.frames;
  ember::GameObject* o = ninja_.get();
  if (!o || !o->activeInHierarchy()) return true;
  if (fireWait_ > 0) --fireWait_;
  if (jumpWait_ > 0) --jumpWait_;

  // The first frames settle the ninja on the ground: that height is "standing".
  const float vy = o->body ? o->body->velocity().y : 0;
  if (!restKnown_ && result_.frames > 10 && std::fabs(vy) < 0.01f) {
    restY_ = o->transform.position().y;
    restKnown_ = true;
  }
  const Ninja n = ninjaNow(*o);
  const std::vector<Hazard> hs = hazards();

  // Throw at anything that flies in at the ninja's height.
  bool threat = false;
  const Hazard* nearest = nullptr;
  for (const Hazard& h : hs)
    if (threatensStanding(n, h, kFireHorizon)) {
      threat = true;
      if (!nearest || h.x < nearest->x) nearest = &h;
    }
  if (held_[static_cast<size_t>(ember::Key::F)]) {
    setKey(ember::Key::F, false);
  } else if (threat && fireWait_ == 0) {
    setKey(ember::Key::F, true);
    fireWait_ = kFireEvery;
  }

  // Jump what is about to arrive and will not break in time.
  bool jump = false;
  if (nearest && n.grounded && jumpWait_ == 0) {
    const float gap = (nearest->x - nearest->hw) - (n.x + n.hw);
    if (gap / -nearest->vx < 0.22f && jumpClears(n, *nearest, hs)) jump = true;
  }
  if (held_[static_cast<size_t>(ember::Key::Up)]) {
    setKey(ember::Key::Up, false);
  } else if (jump) {
    setKey(ember::Key::Up, true);
    jumpWait_ = 30;
  }

  // Walk: to the portal once it is open, else home; out of the way of falling hazards.
  float goal = kHome;
  if (const ember::GameObject* portal = world_.find(kPortal)) goal = portal->transform.position().x;
  if (nearest && !jump) {
    // Hold the ground while a flyer at the ninja's height is being shot at, and back off from
    // one that gets close: walking away at 6 units/s outruns every flyer.
    const float t = ((nearest->x - nearest->hw) - (n.x + n.hw)) / -nearest->vx;
    if (t < 1.0f) goal = std::min(goal, n.x);
    if (t < 0.45f) goal = n.x - 3;
  }
  const float x = chooseX(n, hs, goal);
  setKey(ember::Key::Right, x > n.x + 0.05f);
  setKey(ember::Key::Left, x < n.x - 0.05f);
  return true;
}

}  // namespace emberstone::app
