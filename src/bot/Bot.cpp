#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/Physics.h"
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
constexpr float kViewX = 8.9f;         // half the view, units: a 16:9 screen at 72 px a unit
constexpr float kViewY = 5.0f;
constexpr float kHome = -3.5f;       // where the ninja waits: room to throw, room to step
constexpr float kHomeSpread = 1.0f;  // units either side of kHome
constexpr float kHomeMin = 2.0f, kHomeMax = 4.0f;  // s between two shifts of the home
constexpr float kJumpLead = 0.22f;  // s: jump this long before a flyer reaches the ninja
// The person: reaction to a hazard in view, time between decisions, timing error, tapping pace
// (seconds).
constexpr float kReactMin = 0.20f, kReactMax = 0.30f;
constexpr float kThinkMin = 0.15f, kThinkMax = 0.25f;
constexpr float kTimingError = 0.10f;
constexpr float kTapMin = 0.13f, kTapMax = 0.18f;
constexpr long kJumpRest = 30;  // frames after a jump before the next one is planned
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

Bot::Bot(ember::Engine& world, long maxFrames)
    : world_(world),
      maxFrames_(maxFrames),
      // Its own stream, apart from the game's, but from the same seed.
      rng_(world.config().seed * 0x9E3779B97F4A7C15ull + 0xB07) {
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

long Bot::frames(float lo, float hi) {
  return std::lround(rng_.range(lo, hi) / kFrame);
}

long Bot::timingError() {
  // Triangular over +-kTimingError: the sum of two even draws.
  const float e =
      rng_.range(-kTimingError, kTimingError) / 2 + rng_.range(-kTimingError, kTimingError) / 2;
  return std::lround(e / kFrame);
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

std::vector<Bot::Hazard> Bot::look() {
  std::vector<Hazard> known;
  // This frame's memory is built in the spare map, whose buckets are kept from frame to frame.
  std::unordered_map<uint64_t, Seen>& seen = seenNext_;
  seen.clear();
  const bool running = world_.timeScale() == 1.0f;
  for (ember::GameObject* o : world_.findAllWithTag("enemy")) {
    const ember::Vec3 p = o->transform.position();
    Hazard h{};
    h.x = p.x;
    h.y = p.y;
    h.hw = h.hh = 0.4f;
    if (o->collider) {
      const ember::Vec3 s = o->transform.localScale();
      const float w = o->collider->size.x * std::fabs(s.x),
                  ht = o->collider->size.y * std::fabs(s.y);
      // Upright bounds: a box turned by about a quarter turn (the falling arrows) stands the
      // other way up; one at any other slant (a tumbling meteor, a spinning shuriken) is taken
      // at its full diagonal both ways. No sine or cosine here: their last bits differ between
      // maths libraries, and the bot must decide alike on every platform.
      const float turn = std::fmod(std::fabs(o->transform.rotation()), 180.0f);
      if (turn < 1 || turn > 179) {
        h.hw = w / 2;
        h.hh = ht / 2;
      } else if (turn > 89 && turn < 91) {
        h.hw = ht / 2;
        h.hh = w / 2;
      } else {
        h.hw = h.hh = std::sqrt(w * w + ht * ht) / 2;
      }
    }
    const uint64_t key = keyOf(o->id());
    const auto before = seen_.find(key);
    Seen s = before != seen_.end() ? before->second : Seen{{p.x, p.y}, -1};
    if (o->body && o->body->type == ember::BodyType::Dynamic && o->body->simulated()) {
      // Pushed hazards (meteors, stones) move under physics: their own velocity and gravity.
      const ember::Vec2 v = o->body->velocity();
      h.vx = v.x;
      h.vy = v.y;
      h.ay = world_.physics().gravity.y * o->body->gravityScale();
    } else if (!knownVelocity(*o, h.vx, h.vy) && before != seen_.end()) {
      h.vx = (p.x - s.last.x) / kFrame;
      h.vy = (p.y - s.last.y) / kFrame;
    }
    if (!running) h.vx = h.vy = h.ay = 0;
    const bool inView = overlaps(h.x - h.hw, h.x + h.hw, -kViewX, kViewX) &&
                        overlaps(h.y - h.hh, h.y + h.hh, -kViewY, kViewY);
    if (s.noticed < 0 && inView) s.noticed = result_.frames + frames(kReactMin, kReactMax);
    s.last = {p.x, p.y};
    // Once noticed it stays known, in view or not.
    if (s.noticed >= 0 && result_.frames >= s.noticed) known.push_back(h);
    seen[key] = s;
  }
  std::swap(seen_, seenNext_);
  return known;
}

bool Bot::threatensStanding(const Ninja& n, const Hazard& h, float horizon) {
  if (h.vx >= 0) return false;
  if (!overlaps(h.y - h.hh, h.y + h.hh, n.y - n.hh - kMargin, n.y + n.hh + kMargin)) return false;
  if (h.x + h.hw < n.x - n.hw) return false;  // gone past
  const float gap = (h.x - h.hw) - (n.x + n.hw);
  return gap / -h.vx < horizon;
}

bool Bot::jumpClears(const Ninja& n, const std::vector<Hazard>& hs, float after) const {
  const ember::GameObject* o = ninja_.get();
  const emberstone::player* pc = o ? o->get<emberstone::player>() : nullptr;
  if (!pc) return false;
  const float v = pc->lompat, g = 9.81f * pc->berat;
  const float airtime = 2 * v / g;
  for (const Hazard& other : hs) {
    if (other.vx >= 0) continue;
    for (float t = 0; t < airtime; t += kFrame) {
      const float x = other.x + other.vx * (after + t);
      if (!overlaps(x - other.hw, x + other.hw, n.x - n.hw - 0.05f, n.x + n.hw + 0.05f)) continue;
      const float lift = v * t - g * t * t / 2;
      const float y = other.y + other.vy * (after + t);
      const float bottom = n.y - n.hh + lift, top = n.y + n.hh + lift;
      if (overlaps(y - other.hh, y + other.hh, bottom - 0.05f, top + 0.05f)) return false;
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

void Bot::decide(const Ninja& n, const std::vector<Hazard>& hs) {
  const long now = result_.frames;
  // Throw at anything that flies in at the ninja's height.
  const Hazard* nearest = nullptr;
  for (const Hazard& h : hs)
    if (threatensStanding(n, h, kFireHorizon) && (!nearest || h.x < nearest->x)) nearest = &h;
  // And at a standing enemy in front at the ninja's height (a boss): it only breaks by hits.
  bool target = nearest != nullptr;
  for (const Hazard& h : hs)
    if (h.vx == 0 && h.vy == 0 && h.x > n.x && h.x - h.hw < kViewX &&
        overlaps(h.y - h.hh, h.y + h.hh, n.y - n.hh, n.y + n.hh))
      target = true;
  if (target && !throwing_) nextThrow_ = now + frames(0, kTimingError);
  throwing_ = target;

  // Jump what will arrive before the next decision or soon after, if the jump clears the rest.
  // Each decision plans the jump afresh: a flyer that broke in the meantime needs none.
  jumpAt_ = -1;
  float arrival = 1e6f;  // s until the nearest flyer reaches the ninja
  if (nearest) arrival = ((nearest->x - nearest->hw) - (n.x + n.hw)) / -nearest->vx;
  if (nearest && n.grounded && now >= jumpWait_) {
    const float when = std::max(0.0f, arrival - kJumpLead);
    if (when < kThinkMax + kTimingError && jumpClears(n, hs, when))
      jumpAt_ = std::max(now, now + std::lround(when / kFrame) + timingError());
  }

  // Walk: to the portal once it is open, else home; out of the way of falling hazards. A person
  // does not come back to one exact spot: the home shifts every few seconds.
  if (now >= nextHome_) {
    home_ = rng_.range(kHome - kHomeSpread, kHome + kHomeSpread);
    nextHome_ = now + frames(kHomeMin, kHomeMax);
  }
  float goal = home_;
  for (const char* name : kPortals)
    if (const ember::GameObject* portal = world_.find(name)) goal = portal->transform.position().x;
  if (nearest && jumpAt_ < 0) {
    // Hold the ground while a flyer at the ninja's height is being shot at, and back off from
    // one that gets close: walking away at 6 units/s outruns every flyer.
    if (arrival < 1.0f) goal = std::min(goal, n.x);
    if (arrival < 0.45f) goal = n.x - 3;
  }
  walkTo_ = chooseX(n, hs, goal);
}

bool Bot::beforeFrame() {
  if (over_) return false;
  if (levelOver()) {
    finish();
    return false;
  }
  const long now = result_.frames++;
  ember::GameObject* o = ninja_.get();
  if (!o || !o->activeInHierarchy()) return true;

  // The first frames settle the ninja on the ground: that height is "standing".
  const float vy = o->body ? o->body->velocity().y : 0;
  if (!restKnown_ && now >= 10 && std::fabs(vy) < 0.01f) {
    restY_ = o->transform.position().y;
    restKnown_ = true;
  }
  const Ninja n = ninjaNow(*o);
  const std::vector<Hazard> hs = look();
  if (now >= nextDecision_) {
    decide(n, hs);
    nextDecision_ = now + frames(kThinkMin, kThinkMax);
  }

  // Between decisions: the plan.
  if (held_[static_cast<size_t>(ember::Key::F)]) {
    setKey(ember::Key::F, false);
  } else if (throwing_ && now >= nextThrow_) {
    setKey(ember::Key::F, true);
    nextThrow_ = now + frames(kTapMin, kTapMax);
  }
  if (held_[static_cast<size_t>(ember::Key::Up)]) {
    setKey(ember::Key::Up, false);
  } else if (jumpAt_ >= 0 && now >= jumpAt_) {
    setKey(ember::Key::Up, true);
    jumpAt_ = -1;
    jumpWait_ = now + kJumpRest;
  }
  setKey(ember::Key::Right, walkTo_ > n.x + 0.05f);
  setKey(ember::Key::Left, walkTo_ < n.x - 0.05f);
  return true;
}

}  // namespace emberstone::app
