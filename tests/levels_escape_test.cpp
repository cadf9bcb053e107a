// The play area holds the ninja: in every level and both boss stages, the escapes a player
// tries first (hopping over a wall, climbing by jumps in the air, a key and fingers on the move
// control at once) and seeded random input never take the ninja's box out of the picture of any
// screen shape from 4:3 to 21:9. The ninja is given lives enough not to die, so each escape runs
// its full length. Sanitizer builds (ten times slower) try one level from each world and the
// boss stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/ScreenLayout.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "player/Damage.h"

#if defined(__SANITIZE_ADDRESS__)
#define EMBER_ESCAPE_SAMPLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBER_ESCAPE_SAMPLE 1
#endif
#endif

namespace {

using ember::Key;

// What the player does in one frame.
struct Hands {
  bool left = false, right = false, up = false;  // keys held
  int fingersLeft = 0, fingersRight = 0;         // fingers on the move controls
};

struct Escape {
  const char* name;
  int player;   // "currentPlayer": 0 the first ninja, 1 the second
  long frames;  // how long it is tried
  // The hands in frame `f`, from those of the frame before; `rng` for the random ones.
  Hands (*hands)(long f, const Hands& before, ember::Random& rng);
};

// Up pressed for one frame every `period` frames.
bool tap(long f, long period) {
  return f % period == 0;
}

const Escape kEscapes[] = {
    // Holding right and pressing up every 0.67 s climbs along the right wall.
    {"HopTheRightWall", 0, 900,
     [](long f, const Hands&, ember::Random&) {
       return Hands{false, true, tap(f, 40)};
     }},
    {"HopTheLeftWall", 0, 900,
     [](long f, const Hands&, ember::Random&) {
       return Hands{true, false, tap(f, 40)};
     }},
    // Up every 0.25 s climbs anywhere.
    {"ClimbByJumps", 0, 600,
     [](long f, const Hands&, ember::Random&) {
       return Hands{false, false, tap(f, 15)};
     }},
    // The key and two fingers on the move control walk three steps a frame into the wall.
    {"KeyAndTwoFingers", 0, 700,
     [](long f, const Hands&, ember::Random&) {
       const bool right = f < 350;
       return Hands{!right, right, tap(f, 15), right ? 0 : 2, right ? 2 : 0};
     }},
    {"SecondNinjaClimbsTheRightWall", 1, 600,
     [](long f, const Hands&, ember::Random&) {
       return Hands{false, true, tap(f, 15), 0, 1};
     }},
    // A careless player: anything, changed about every quarter second, up about every 0.2 s.
    {"RandomHands", 0, 1500,
     [](long, const Hands& before, ember::Random& rng) {
       Hands h = before;
       if (rng.range(0, 15) == 0) {  // about every quarter second
         h.left = rng.range(0, 3) == 0;
         h.right = rng.range(0, 2) == 0;
         h.fingersLeft = rng.range(0, 4) == 0 ? rng.range(1, 3) : 0;
         h.fingersRight = rng.range(0, 3) == 0 ? rng.range(1, 3) : 0;
       }
       h.up = rng.range(0, 12) == 0;
       return h;
     }},
};

// Half the picture of each screen shape, world units (72 px a unit at the reference size).
std::vector<ember::Vec2> pictures() {
  std::vector<ember::Vec2> out;
  for (ember::ScreenMetrics m :
       {ember::ScreenMetrics{1024, 768}, ember::ScreenMetrics{1280, 720},
        ember::ScreenMetrics{2340, 1080}, ember::ScreenMetrics{2520, 1080}})
    out.push_back(ember::ScreenLayout(m).viewHalf() * (1.0f / 72));
  return out;
}

struct Attempt {
  std::string error;
  std::string outside;  // the first frame the ninja's box left a picture, described
  long framesChecked = 0;
};

// Keeps `count` fingers on `control` (pointer ids from `firstId`).
void fingers(ember::Engine& w, const char* control, int& down, int count, int firstId) {
  ember::GameObject* target = w.objects().findPath(control);
  if (!target) return;
  for (; down < count; ++down) w.input().pointerDownOn(firstId + down, *target);
  for (; down > count; --down) w.input().pointerUpOn(firstId + down - 1);
}

Attempt tryEscape(const std::string& scene, const Escape& e, uint64_t seed) {
  Attempt run;
  ember::Engine w({EMBER_CONTENT_DIR, "", seed});
  if (!w.loadContent(run.error)) return run;
  w.prefs().setInt("currentPlayer", e.player);
  if (!w.loadSceneNow(scene, run.error)) return run;
  ember::Random rng(seed * 7919 + 17);
  const std::vector<ember::Vec2> shapes = pictures();
  const std::string controls = e.player ? "Canvas/Touch/Controls2/" : "Canvas/Touch/Controls/";
  const std::string leftControl = controls + "tombolkiri", rightControl = controls + "tombolkanan";
  Hands was;
  int downLeft = 0, downRight = 0;
  for (long f = 0; f < e.frames; ++f) {
    const Hands h = e.hands(f, was, rng);
    auto key = [&](Key k, bool now, bool before) {
      if (now != before) w.input().keyEvent(k, now, ember::KeySource::Automation);
    };
    key(Key::Left, h.left, was.left);
    key(Key::Right, h.right, was.right);
    key(Key::Up, h.up, was.up);
    fingers(w, leftControl.c_str(), downLeft, h.fingersLeft, 10);
    fingers(w, rightControl.c_str(), downRight, h.fingersRight, 20);
    was = h;
    w.frame();
    ember::GameObject* n = w.find(e.player ? "Player2" : "Player");
    if (!n || !n->collider) continue;  // hidden by the exit
    // Lives enough to play the whole escape: a hazard only flashes the ninja.
    if (auto* d = n->get<emberstone::Damage>()) d->lifeScoreCount = 1000;
    const ember::Vec3 s = n->transform.localScale();
    const ember::Vec3 p = n->transform.position() +
                          ember::Vec3{n->collider->offset.x * s.x, n->collider->offset.y * s.y, 0};
    const float hw = n->collider->size.x * std::fabs(s.x) / 2;
    const float hh = n->collider->size.y * std::fabs(s.y) / 2;
    ++run.framesChecked;
    for (const ember::Vec2 half : shapes) {
      if (std::fabs(p.x) + hw <= half.x && std::fabs(p.y) + hh <= half.y) continue;
      run.outside = "frame " + std::to_string(f) + ": the ninja at (" + std::to_string(p.x) + ", " +
                    std::to_string(p.y) + ") leaves the picture of half size " +
                    std::to_string(half.x) + " x " + std::to_string(half.y);
      return run;
    }
  }
  return run;
}

std::vector<std::string> stages() {
#ifdef EMBER_ESCAPE_SAMPLE
  return {"Level14", "Fire27", "Level29", "Fire29"};
#else
  std::vector<std::string> out;
  for (const char* prefix : {"Level", "Fire"})
    for (int n = 1; n <= 29; ++n) out.push_back(prefix + std::to_string(n));
  return out;
#endif
}

class NinjaStaysInThePicture : public ::testing::TestWithParam<std::string> {};

TEST_P(NinjaStaysInThePicture, WhateverThePlayerTries) {
  for (const Escape& e : kEscapes) {
    SCOPED_TRACE(e.name);
    const Attempt r = tryEscape(GetParam(), e, 3);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.outside.empty()) << r.outside;
    EXPECT_GT(r.framesChecked, e.frames / 2) << "the ninja was in play for most of it";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, NinjaStaysInThePicture, ::testing::ValuesIn(stages()),
                         [](const auto& info) { return info.param; });

}  // namespace
