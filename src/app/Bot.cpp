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
// The exit: "Keystore" in the last ordinary level of each world, "Portalnextstage" elsewhere.
const char* const kPortals[] = {"Portalnextstage", "Keystore"};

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

bool Bot::isLevel(const ember::World& world) {
  for (const ember::GameObject* o : world.sceneOrder())
    if (o->get<Damage>()) return true;
  return false;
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
  // The loadout switches the chosen ninja on before the first frame: follow the active one.
  ember::GameObject* current = ninja_.get();
  if (!current || !current->activeInHierarchy()) {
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
    if (o->body && o->body->type == ember::BodyType::Dynamic && o->body->simulated()) {
      // Pushed hazards (meteors, stones) move under physics: their own velocity and gravity.
      const ember::Vec2 v = o->body->velocity();
      h.vx = v.x;
      h.vy = v.y;
      h.ay = world_.physics().gravity.y * o->body->gravityScale();
    } else if (!knownVelocity(*o, h.vx, h.vy)) {
      auto it = lastSeen_.find(key);
      if (it != lastSeen_.end()) {
        h.vx = (p.x - it->second.x) / kFrame;
        h.vy = (p.y - it->second.y) / kFrame;
      }
    }
    if (!running) h.vx = h.vy = h.ay = 0;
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

// Solves y(t) = y0 + v t + a t^2 / 2 = level for the first t >= 0 (a <= 0, v <= 0 or a < 0).
static float reachTime(float y0, float v, float a, float level) {
  const float d = level - y0;  // negative: below
  if (d >= 0) return 0;
  if (std::fabs(a) < 1e-4f) return v < 0 ? d / v : 1e6f;
  const float disc = v * v + 2 * a * d;
  if (disc < 0) return 1e6f;
  return (-v - std::sqrt(disc)) / a;
}

bool Bot::fallOf(const Ninja& n, const Hazard& h, Fall& f) {
  if (h.vy >= 0 && h.ay >= 0) return false;
  const float top = n.y + n.hh + kMargin, bottom = n.y - n.hh - kMargin;
  f.t0 = reachTime(h.y - h.hh, h.vy, h.ay, top);
  f.t1 = reachTime(h.y + h.hh, h.vy, h.ay, bottom);
  if (f.t1 <= 0 || f.t0 >= kArrowHorizon) return false;
  const float xa = h.x + h.vx * f.t0, xb = h.x + h.vx * f.t1;
  f.x0 = std::min(xa, xb) - h.hw;
  f.x1 = std::max(xa, xb) + h.hw;
  return true;
}

float Bot::chooseX(const Ninja& n, const std::vector<Hazard>& hs, float goal) const {
  const ember::GameObject* o = ninja_.get();
  const emberstone::player* pc = o ? o->get<emberstone::player>() : nullptr;
  // The ninja's walking speed: kecepatan x physics step per frame.
  const float speed = pc ? pc->kecepatan * 0.02f * 60 : 6.0f;
  // Each falling hazard once: when it is level with the ninja and where it sweeps.
  Fall falls[64];
  int count = 0;
  for (const Hazard& h : hs)
    if (count < 64 && fallOf(n, h, falls[count])) ++count;
  // Candidate spots every 0.1 unit across the playfield.
  constexpr int kSpots = 165;
  constexpr float kLeft = -8.2f, kStep = 0.1f;
  auto reach = [&](float x, const Fall& f) {
    return overlaps(f.x0, f.x1, x - n.hw - kMargin, x + n.hw + kMargin);
  };
  // How long a spot stays safe for someone who arrives when the walk there gets them there
  // and waits (kSafe: for the whole horizon), and whether it is safe to pass through then.
  float safe[kSpots];
  bool passable[kSpots];
  for (int k = 0; k < kSpots; ++k) {
    const float x = kLeft + kStep * k;
    const float arrive = std::fabs(x - n.x) / speed;
    safe[k] = kSafe;
    passable[k] = true;
    for (int i = 0; i < count; ++i) {
      const Fall& f = falls[i];
      if (!reach(x, f)) continue;
      if (arrive > f.t0 - 0.1f && arrive < f.t1 + 0.1f) passable[k] = false;
      if (f.t1 > arrive) safe[k] = std::min(safe[k], f.t0 - arrive);
    }
  }
  // A spot is reachable when every spot between the ninja and it can be passed.
  int here = static_cast<int>(std::lround((n.x - kLeft) / kStep));
  here = std::clamp(here, 0, kSpots - 1);
  bool reachable[kSpots] = {};
  reachable[here] = true;
  for (int k = here + 1; k < kSpots && passable[k]; ++k) reachable[k] = true;
  for (int k = here - 1; k >= 0 && passable[k]; --k) reachable[k] = true;
  float best = n.x, bestCost = 1e9f;
  for (int k = 0; k < kSpots; ++k) {
    if (!reachable[k] || safe[k] < 0) continue;
    const float x = kLeft + kStep * k;
    // Safe for the whole horizon: the nearer the goal the better; otherwise the longer the
    // better, as a last resort.
    float cost = std::fabs(x - goal) + 0.3f * std::fabs(x - n.x);
    if (safe[k] < kSafe) cost += 100 + (kArrowHorizon - safe[k]) * 50;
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
  // And at a standing enemy in front at the ninja's height (a boss): it only breaks by hits.
  bool target = threat;
  for (const Hazard& h : hs)
    if (h.vx == 0 && h.vy == 0 && h.x > n.x && h.x - h.hw < kScreenRight &&
        overlaps(h.y - h.hh, h.y + h.hh, n.y - n.hh, n.y + n.hh))
      target = true;
  if (held_[static_cast<size_t>(ember::Key::F)]) {
    setKey(ember::Key::F, false);
  } else if (target && fireWait_ == 0) {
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
  for (const char* name : kPortals)
    if (const ember::GameObject* portal = world_.find(name)) goal = portal->transform.position().x;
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
