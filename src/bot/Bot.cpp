#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "economy/Coin.h"
#include "engine/physics/Physics.h"
#include "hazards/Hazards.h"
#include "player/Damage.h"
#include "player/player.h"
#include "player/playerfinalstage.h"

namespace emberstone::app {

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kArrowHorizon = 2.0f;  // s: falling hazards further off than this are ignored
constexpr float kSafe = 1e6f;          // "no falling hazard will reach this spot"
// s: throw at flyers that reach the ninja this soon; with one weapon of the fire control, which
// may need several hits, from further off
constexpr float kFireHorizon = 1.6f, kTouchFireHorizon = 3.0f;
constexpr float kMargin = 0.18f;  // units kept between the ninja's box and a hazard's
constexpr float kViewX = 8.9f;    // half the view, units: a 16:9 screen at 72 px a unit
constexpr float kViewY = 5.0f;
constexpr float kHome = -3.5f;       // where the ninja waits: room to throw, room to step
constexpr float kHomeSpread = 1.0f;  // units either side of kHome
constexpr float kHomeMin = 2.0f, kHomeMax = 4.0f;  // s between two shifts of the home
constexpr float kJumpLead = 0.22f;  // s: jump this long before a flyer reaches the ninja
constexpr float kJumpLeadMin = 0.10f, kJumpLeadMax = 0.55f;  // s: the leads it may take instead
constexpr long kRunFrames = 55;         // a jump with a run: the run lasts the jump (0.92 s)
constexpr float kLandWait = 0.3f;       // s after a jump's landing that it must still be clear
constexpr float kJumpMargin = 0.12f;    // units kept above and below what a jump goes over
constexpr float kBackOffLimit = -6.5f;  // x: backing off from a flyer stops short of the wall
constexpr float kRunLimit = 6.5f;       // no run this near the right wall (units)
// The person: reaction to a hazard in view, time between decisions, timing error, tapping pace
// (seconds).
constexpr float kReactMin = 0.20f, kReactMax = 0.30f;
constexpr float kThinkMin = 0.15f, kThinkMax = 0.25f;
constexpr float kTimingError = 0.10f;
constexpr float kTapMin = 0.13f, kTapMax = 0.18f;            // F
constexpr float kTouchTapMin = 0.20f, kTouchTapMax = 0.30f;  // the fire control
constexpr long kJumpRest = 30;  // frames after a jump before the next one is planned
// In a boss stage: wait this share of the weapon's reach short of the boss, and no nearer to it
// than kBossClear (units).
constexpr float kBossReach = 0.9f, kBossClear = 1.2f, kBossSpread = 0.35f;
const char* const kBosses[] = {"StoneBoss", "BossWizard"};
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

Bot::Bot(ember::Engine& world, long maxFrames, BotInput input)
    : world_(world),
      maxFrames_(maxFrames),
      // Its own stream, apart from the game's, but from the same seed.
      rng_(world.config().seed * 0x9E3779B97F4A7C15ull + 0xB07),
      hands_(world, input, rng_) {
  result_.scene = world.sceneName();
  // Frame 0 is the level's first frame, still unseen when the bot's input for it is due.
  firstAct_ = 1 + frames(kReactMin, kReactMax);
}

bool Bot::isLevel(const ember::World& world) {
  for (const ember::GameObject* o : world.sceneOrder())
    if (o->get<Damage>()) return true;
  return false;
}

BotResult Bot::result() const {
  return result_;
}

void Bot::finish() {
  over_ = true;
  hands_.releaseAll();
}

Bot::Mover Bot::mover() const {
  Mover m;
  const ember::GameObject* o = ninja_.get();
  if (!o) return m;
  // The walking speed: kecepatan x physics step per frame, 60 frames a second.
  if (const auto* p = o->get<emberstone::player>())
    m = {p->lompat, p->berat, p->kecepatan * 0.02f * 60};
  else if (const auto* f = o->get<emberstone::playerfinalstage>())
    m = {f->lompat, f->berat, f->kecepatan * 0.02f * 60};
  return m;
}

const ember::GameObject* Bot::boss() const {
  for (const char* name : kBosses)
    if (const ember::GameObject* b = world_.find(name)) return b;
  return nullptr;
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
    n.x += o.collider->offset.x * s.x;  // the box, where it is on the object
    n.y += o.collider->offset.y * s.y;
  }
  const float vy = o.body ? o.body->velocity().y : 0;
  n.grounded = restKnown_ && p.y < restY_ + 0.05f && std::fabs(vy) < 0.05f;
  n.facing = s.x < 0 ? -1.0f : 1.0f;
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
  // What flies level at the ninja: an arc (a lob, a meteor) comes down somewhere, and where
  // is stepped away from, not jumped.
  if (h.vx >= 0 || !level(h)) return false;
  if (!overlaps(h.y - h.hh, h.y + h.hh, n.y - n.hh - kMargin, n.y + n.hh + kMargin)) return false;
  if (h.x + h.hw < n.x - n.hw) return false;  // gone past
  const float gap = (h.x - h.hw) - (n.x + n.hw);
  return gap / -h.vx < horizon;
}

bool Bot::jumpClears(const Ninja& n, const std::vector<Hazard>& hs, float after, float vx) const {
  if (!ninja_) return false;
  const Mover m = mover();
  const float v = m.lompat, g = 9.81f * m.berat;
  // From where the ninja is (on the ground, or up in the air for a jump there), up and down
  // to the ground, then a moment standing where it lands: a jump that comes down onto the next
  // hazard clears nothing.
  const float height = std::max(0.0f, n.y - standingY(n));
  const float airtime = (v + std::sqrt(v * v + 2 * g * height)) / g;
  for (const Hazard& other : hs) {
    if (other.vx >= 0) continue;
    for (float t = 0; t < airtime + kLandWait; t += kFrame) {
      const float x = other.x + other.vx * (after + t);
      const float nx = n.x + vx * std::min(t, airtime);
      if (!overlaps(x - other.hw, x + other.hw, nx - n.hw - 0.05f, nx + n.hw + 0.05f)) continue;
      const float lift = t < airtime ? height + v * t - g * t * t / 2 : 0;
      const float at = after + t;
      const float y = other.y + other.vy * at + other.ay * at * at / 2;
      const float bottom = n.y - height - n.hh + lift, top = bottom + 2 * n.hh;
      if (overlaps(y - other.hh, y + other.hh, bottom - kJumpMargin, top + kJumpMargin))
        return false;
    }
  }
  return true;
}

float Bot::standingY(const Ninja& n) const {
  if (!restKnown_ || !ninja_) return n.y;
  return n.y - (ninja_->transform.position().y - restY_);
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

float Bot::chooseX(const Ninja& n, const std::vector<Hazard>& hs, float goal,
                   const Hazard* jumped) const {
  const float speed = mover().speed;
  const float groundY = standingY(n);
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
    // What stands at the ninja's height (a boss, a pillar of fire) is never stood in, nor
    // walked through, unless the ninja is in it already: then the way out is open.
    for (const Hazard& h : hs) {
      if (h.vx != 0 || h.vy != 0 || h.ay != 0 ||
          !overlaps(h.x - h.hw, h.x + h.hw, x - n.hw - kMargin, x + n.hw + kMargin) ||
          !overlaps(h.y - h.hh, h.y + h.hh, n.y - n.hh, n.y + n.hh))
        continue;
      safe[k] = -1;
      if (!overlaps(h.x - h.hw, h.x + h.hw, n.x - n.hw, n.x + n.hw)) passable[k] = false;
    }
    auto danger = [&](float t0, float t1) {
      if (arrive > t0 - 0.1f && arrive < t1 + 0.1f) passable[k] = false;
      if (t1 > arrive) safe[k] = std::min(safe[k], t0 - arrive);
    };
    for (int i = 0; i < count; ++i)
      if (reach(x, falls[i])) danger(falls[i].t0, falls[i].t1);
    // What flies in along the ground sweeps every spot on its way: no walking into it (the one
    // a planned jump goes over aside). Running from it only ends at the wall: it is jumped or
    // shot, so it leaves where to stand as it is.
    for (const Hazard& h : hs) {
      if (&h == jumped || h.vx >= 0 || !level(h) ||
          !overlaps(h.y - h.hh, h.y + h.hh, groundY - n.hh - kMargin, groundY + n.hh + kMargin))
        continue;
      const float t0 = ((h.x - h.hw) - (x + n.hw + kMargin)) / -h.vx;
      const float t1 = ((h.x + h.hw) - (x - n.hw - kMargin)) / -h.vx;
      if (t1 > 0 && arrive > t0 - 0.1f && arrive < t1 + 0.1f) passable[k] = false;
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

void Bot::shiftHome(long now) {
  if (now < nextHome_) return;
  nextHome_ = now + frames(kHomeMin, kHomeMax);
  if (const ember::GameObject* b = boss()) {
    // Within the weapon's reach of the boss's front, not so near that what it drops in front of
    // itself lands on the ninja.
    float front = b->transform.position().x;
    if (b->collider) front -= b->collider->size.x * std::fabs(b->transform.localScale().x) / 2;
    const float centre =
        std::clamp(front - kBossReach * hands_.range(), -7.0f, front - kBossClear - kBossSpread);
    home_ = rng_.range(centre - kBossSpread, centre + kBossSpread);
    return;
  }
  home_ = rng_.range(kHome - kHomeSpread, kHome + kHomeSpread);
}

bool Bot::exitGoal(float& goal) const {
  const ember::GameObject* portal = nullptr;
  for (const char* name : kPortals)
    if (const ember::GameObject* p = world_.find(name)) portal = p;
  if (!portal) return false;
  goal = portal->transform.position().x;
  // A person picks up the treasure a beaten boss leaves before leaving: walking to the leftmost
  // coin lying in view, then right through the rest to the exit.
  for (const ember::GameObject* o : world_.sceneOrder())
    if (o->activeInHierarchy() && o->get<coinfinal>() && !o->destroyed()) {
      const float x = o->transform.position().x;
      if (std::fabs(x) < kViewX && x < goal) goal = x;
    }
  return true;
}

void Bot::decide(const Ninja& n, const std::vector<Hazard>& hs) {
  const long now = result_.frames;
  // Throw at anything that flies in at the ninja's height, where it stands (in the air: where
  // it will land).
  Ninja standing = n;
  standing.y = standingY(n);
  const Hazard* nearest = nullptr;
  for (const Hazard& h : hs)
    if (threatensStanding(standing, h,
                          hands_.input() == BotInput::Touch ? kTouchFireHorizon : kFireHorizon) &&
        (!nearest || h.x < nearest->x))
      nearest = &h;
  // And at a standing enemy in front at the ninja's height (a boss), within the weapon's reach:
  // it only breaks by hits.
  bool target = nearest != nullptr;
  if (nearest) targetX_ = nearest->x;
  const float reach = hands_.range();
  for (const Hazard& h : hs)
    if (h.vx == 0 && h.vy == 0 && h.x > n.x && h.x - h.hw < kViewX &&
        h.x - h.hw - n.x < reach * 0.98f &&
        overlaps(h.y - h.hh, h.y + h.hh, n.y - n.hh, n.y + n.hh)) {
      if (!target) targetX_ = h.x;
      target = true;
    }
  if (target && !throwing_) nextThrow_ = now + frames(0, kTimingError);
  throwing_ = target;

  // Jump what will arrive before the next decision or soon after, if the jump clears the rest.
  // Each decision plans the jump afresh: a flyer that broke in the meantime needs none.
  jumpAt_ = -1;
  float arrival = 1e6f;  // s until the nearest flyer reaches the ninja
  if (nearest) arrival = ((nearest->x - nearest->hw) - (n.x + n.hw)) / -nearest->vx;
  // On the ground, or coming down in the air onto what would hit it there: a jump in the air
  // starts from where it is.
  const bool falling = !n.grounded && ninja_ && ninja_->body && ninja_->body->velocity().y < 0;
  if (nearest && (n.grounded || falling) && now >= jumpWait_) {
    // A jump that clears it, as near its usual lead as can be: something at the ninja's feet
    // wants a late jump, something at its head an early one, to be above it as it passes.
    // Failing that, one with a run at it: over something slow that would still be under the
    // ninja when it comes down.
    float when = -1;
    jumpRun_ = 0;
    const float speed = mover().speed;
    for (int run : {0, 1}) {
      for (float lead = kJumpLead; lead <= kJumpLeadMax && when < 0; lead += kFrame)
        for (float l : {lead, 2 * kJumpLead - lead}) {
          const float w = arrival - l;
          if (when < 0 && l >= kJumpLeadMin && w >= 0 && n.x + run * 2 < kRunLimit &&
              jumpClears(n, hs, w, run * speed))
            when = w, jumpRun_ = run;
        }
      if (when >= 0) break;
    }
    if (when >= 0 && when < kThinkMax + kTimingError)
      jumpAt_ = std::max(now, now + std::lround(when / kFrame) + timingError());
    else
      jumpRun_ = 0;
  }

  // Walk: to the exit once it is open, else home; out of the way of falling hazards. A person
  // does not come back to one exact spot: the home shifts every few seconds.
  shiftHome(now);
  float goal = home_;
  exitGoal(goal);
  if (nearest && jumpAt_ < 0) {
    // Hold the ground while a flyer at the ninja's height is being shot at, and back off from
    // one that gets close: walking away at 6 units/s outruns every flyer. In the air, over it,
    // hold still: walking away would come down on it.
    if (arrival < 1.0f || !n.grounded) goal = std::min(goal, n.x);
    if (arrival < 0.45f && n.grounded) goal = std::max(n.x - 3, kBackOffLimit);
  }
  // A planned jump is timed from here: wait for it on the spot, if nothing falls on it.
  if (jumpAt_ >= 0 && n.grounded) goal = n.x;
  walkTo_ = chooseX(n, hs, goal, jumpAt_ >= 0 || !n.grounded ? nearest : nullptr);
}

void Bot::act(const Ninja& n, long now) {
  hands_.update(now);
  // A jump goes first: pressed its control's delay ahead of the planned moment, or as soon as
  // the thumb is free.
  bool jumped = false;
  if (jumpAt_ >= 0 && now >= jumpAt_ - hands_.jumpLead() && hands_.jump(now)) {
    jumpAt_ = -1;
    jumpWait_ = now + kJumpRest;
    jumped = true;
    // A jump with a run at it runs on through the air.
    if (jumpRun_) runUntil_ = now + hands_.jumpLead() + kRunFrames;
  }
  // Throws fly where the ninja faces: turn to the target first (one step its way).
  const bool facingAway = (targetX_ - n.x) * n.facing < 0;
  const bool jumpSoon =
      hands_.input() == BotInput::Touch && jumpAt_ >= 0 && jumpAt_ - hands_.jumpLead() - now < 8;
  if (!jumped && throwing_ && !facingAway && !jumpSoon && now >= nextThrow_ && hands_.fire(now)) {
    const bool touch = hands_.input() == BotInput::Touch;
    nextThrow_ = now + (touch ? frames(kTouchTapMin, kTouchTapMax) : frames(kTapMin, kTapMax));
  }
  int direction = walkTo_ > n.x + 0.05f ? 1 : walkTo_ < n.x - 0.05f ? -1 : 0;
  if (throwing_ && facingAway && direction == 0) direction = targetX_ > n.x ? 1 : -1;
  if (now < runUntil_) direction = 1;
  hands_.walk(direction, now);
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
  if (now < firstAct_) return true;
  const Ninja n = ninjaNow(*o);
  const std::vector<Hazard> hs = look();
  if (now >= nextDecision_) {
    decide(n, hs);
    nextDecision_ = now + frames(kThinkMin, kThinkMax);
  }

  act(n, now);
  return true;
}

}  // namespace emberstone::app
