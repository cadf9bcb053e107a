// A level's worth of physics: one ninja on the ground, 60 hazards moved by code, 20 thrown
// projectiles flying by their velocity through them, everything wrapping round a 60-unit level.
// Our whole frame (transform following, the step, contact delivery, per-frame calls) next to
// the bare Box2D step of the same bodies doing the same motion, compared at equal simulated
// time: one simulated second is 60 of our frames and 50 bare steps of 0.02 s.
//
// BM_EngineVsBareBox2D runs both, interleaved, and prints the ratio the frame is held to
// (engine time per simulated second over bare time per simulated second). For the same ratio
// by instructions, tools/physics_instructions.sh runs it under callgrind.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"

using namespace ember;

namespace {

constexpr int kHazards = 60;
constexpr int kProjectiles = 20;
constexpr float kHazardSpeed = -4;      // units per second
constexpr float kProjectileSpeed = 15;  // units per second
constexpr float kLeft = -30, kRight = 30;
constexpr int kFramesPerSecond = 60;
constexpr int kStepsPerSecond = 50;  // of Time::kPhysicsStep

Vec2 hazardStart(int i) {
  return {kLeft + 1.0f * static_cast<float>(i), 1.0f + (i % 6) * 1.5f};
}
Vec2 projectileStart(int i) {
  return {kLeft + 3.0f * static_cast<float>(i), 1.0f + (i % 6) * 1.5f + 0.2f};
}

// --- the engine's level

// A hazard as the game moves it: translated every frame, round the level.
struct Mover : Component {
  void onUpdate() override {
    Transform& t = gameObject().transform;
    t.translateWorld({kHazardSpeed * world().time().deltaTime(), 0, 0});
    if (t.position().x < kLeft) t.translateWorld({kRight - kLeft, 0, 0});
  }
  void onTriggerEnter(GameObject&) override { ++*hits; }
  long* hits = nullptr;
};

// A projectile flying by its velocity, thrown again from the left when it leaves the level.
struct Flyer : Component {
  void onUpdate() override {
    Transform& t = gameObject().transform;
    if (t.position().x > kRight) t.translateWorld({kLeft - kRight, 0, 0});
  }
  void onTriggerEnter(GameObject&) override { ++*hits; }
  long* hits = nullptr;
};

struct EngineLevel {
  Engine w{{}};
  long hits = 0;  // trigger begins heard by either side

  GameObject& add(const char* name, Vec2 pos, BodyType type, Vec2 size, bool trigger,
                  float gravityScale) {
    GameObject& o = w.createObject(name);
    o.transform.setLocalPosition({pos.x, pos.y, 0});
    o.body = std::make_unique<Body>();
    o.body->type = type;
    o.body->setGravityScale(gravityScale);
    o.collider = std::make_unique<BoxCollider>();
    o.collider->size = size;
    o.collider->isTrigger = trigger;
    w.physics().attach(o);
    return o;
  }

  EngineLevel() {
    add("Ground", {0, -0.5f}, BodyType::Static, {80, 1}, false, 1);
    add("Player", {0, 0.5f}, BodyType::Dynamic, {0.8f, 1}, false, 1);
    for (int i = 0; i < kHazards; ++i) {
      GameObject& h = add("stone", hazardStart(i), BodyType::Dynamic, {0.6f, 0.6f}, true, 0);
      h.setTag("enemy");
      auto m = std::make_unique<Mover>();
      m->hits = &hits;
      h.addComponent(std::move(m));
    }
    for (int i = 0; i < kProjectiles; ++i) {
      GameObject& p = add("kunai", projectileStart(i), BodyType::Dynamic, {0.5f, 0.15f}, true, 0);
      p.setTag("shoot");
      p.body->setVelocity({kProjectileSpeed, 0});
      auto f = std::make_unique<Flyer>();
      f->hits = &hits;
      p.addComponent(std::move(f));
    }
    for (int i = 0; i < 120; ++i) w.frame();  // settle the ninja on the ground
  }
};

[[gnu::noinline]] void engineSecond(EngineLevel& level) {
  for (int i = 0; i < kFramesPerSecond; ++i) level.w.frame();
}

// --- the same bodies straight on b2World, moving by velocity as Box2D intends

struct BareLevel : b2ContactListener {
  b2World world{{0, -9.81f}};
  std::vector<b2Body*> moving;
  long hits = 0;

  void BeginContact(b2Contact* c) override {
    if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) hits += 2;  // both sides
  }

  b2Body* box(Vec2 pos, b2BodyType type, Vec2 size, bool sensor, float g, Vec2 v) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(pos.x, pos.y);
    def.fixedRotation = true;
    def.allowSleep = false;
    def.gravityScale = g;
    def.linearVelocity.Set(v.x, v.y);
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(size.x / 2, size.y / 2);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = sensor;
    fd.density = 1 / (size.x * size.y);
    b->CreateFixture(&fd);
    return b;
  }

  BareLevel() {
    world.SetAllowSleeping(false);
    world.SetContactListener(this);
    box({0, -0.5f}, b2_staticBody, {80, 1}, false, 1, {});
    box({0, 0.5f}, b2_dynamicBody, {0.8f, 1}, false, 1, {});
    for (int i = 0; i < kHazards; ++i)
      moving.push_back(
          box(hazardStart(i), b2_dynamicBody, {0.6f, 0.6f}, true, 0, {kHazardSpeed, 0}));
    for (int i = 0; i < kProjectiles; ++i)
      moving.push_back(
          box(projectileStart(i), b2_dynamicBody, {0.5f, 0.15f}, true, 0, {kProjectileSpeed, 0}));
    for (int i = 0; i < 100; ++i) step();
  }

  // One step, then the wrap round the level that the game's components do every frame.
  void step() {
    world.Step(Time::kPhysicsStep, 8, 3);
    for (b2Body* b : moving) {
      const b2Vec2 p = b->GetPosition();
      if (p.x < kLeft) b->SetTransform({p.x + (kRight - kLeft), p.y}, 0);
      if (p.x > kRight) b->SetTransform({p.x - (kRight - kLeft), p.y}, 0);
    }
  }
};

[[gnu::noinline]] void bareSecond(BareLevel& level) {
  for (int i = 0; i < kStepsPerSecond; ++i) level.step();
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One iteration is one simulated second of each, in alternating order.
void BM_EngineVsBareBox2D(benchmark::State& state) {
  EngineLevel engine;
  BareLevel bare;
  const long engineHits0 = engine.hits, bareHits0 = bare.hits;
  const uint64_t steps0 = engine.w.physics().stepCount();
  Clock::duration tEngine{}, tBare{};
  bool engineFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const auto t0 = Clock::now();
      if (engineFirst == (k == 0)) {
        engineSecond(engine);
        tEngine += Clock::now() - t0;
      } else {
        bareSecond(bare);
        tBare += Clock::now() - t0;
      }
    }
    engineFirst = !engineFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = seconds(tEngine) * 1e3 / n;  // per simulated second
  state.counters["bare_ms"] = seconds(tBare) * 1e3 / n;
  state.counters["ratio"] = seconds(tEngine) / seconds(tBare);
  // The same work: trigger contacts heard per simulated second (both sides counted).
  state.counters["engine_hits"] = static_cast<double>(engine.hits - engineHits0) / n;
  state.counters["bare_hits"] = static_cast<double>(bare.hits - bareHits0) / n;
  state.counters["engine_steps"] =
      static_cast<double>(engine.w.physics().stepCount() - steps0) / n;  // 50: equal time
  state.counters["bodies"] = static_cast<double>(engine.w.physics().bodyCount());
}
BENCHMARK(BM_EngineVsBareBox2D)->Unit(benchmark::kMillisecond);

}  // namespace
