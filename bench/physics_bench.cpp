// A level's worth of physics: one ninja on the ground, 60 hazards moved by code, 20 thrown
// projectiles flying through them. Our whole frame (transform following, the step, contact
// delivery, per-frame calls) next to the bare Box2D step of the same bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/Physics.h"
#include "engine/World.h"

using namespace ember;

namespace {

constexpr int kHazards = 60;
constexpr int kProjectiles = 20;
constexpr float kHazardSpeed = -4;      // units per second, moved by code
constexpr float kProjectileSpeed = 15;  // units per second, by velocity
constexpr float kLeft = -30, kRight = 30;

Vec2 hazardStart(int i) {
  return {kLeft + 1.0f * static_cast<float>(i), 1.0f + (i % 6) * 1.5f};
}
Vec2 projectileStart(int i) {
  return {kLeft + 3.0f * static_cast<float>(i), 1.0f + (i % 6) * 1.5f + 0.2f};
}

// A hazard as the game moves it: translated every frame, round the level.
struct Mover : Component {
  void onUpdate() override {
    Transform& t = gameObject().transform;
    t.translateWorld({kHazardSpeed * world().time().deltaTime(), 0, 0});
    if (t.position().x < kLeft) t.translateWorld({kRight - kLeft, 0, 0});
  }
  void onTriggerEnter(GameObject&) override { ++hits; }
  int hits = 0;
};

// A projectile flying by its velocity, thrown again from the left when it leaves the level.
struct Flyer : Component {
  void onUpdate() override {
    Transform& t = gameObject().transform;
    if (t.position().x > kRight) t.translateWorld({kLeft - kRight, 0, 0});
  }
  void onTriggerEnter(GameObject&) override { ++hits; }
  int hits = 0;
};

GameObject& add(World& w, const char* name, Vec2 pos, BodyType type, Vec2 size, bool trigger,
                float gravityScale) {
  GameObject& o = w.createObject(name);
  o.transform.setLocalPosition({pos.x, pos.y, 0});
  o.body = std::make_unique<Body>();
  o.body->type = type;
  o.body->setGravityScale(gravityScale);
  o.collider = std::make_unique<BoxCollider>();
  o.collider->size = size;
  o.collider->isTrigger = trigger;
  o.collider->owner_ = &o;
  w.physics().attach(o);
  return o;
}

void buildLevel(World& w) {
  add(w, "Ground", {0, -0.5f}, BodyType::Static, {80, 1}, false, 1);
  add(w, "Player", {0, 0.5f}, BodyType::Dynamic, {0.8f, 1}, false, 1);
  for (int i = 0; i < kHazards; ++i) {
    GameObject& h = add(w, "stone", hazardStart(i), BodyType::Dynamic, {0.6f, 0.6f}, true, 0);
    h.setTag("enemy");
    h.addComponent(std::make_unique<Mover>());
  }
  for (int i = 0; i < kProjectiles; ++i) {
    GameObject& p = add(w, "kunai", projectileStart(i), BodyType::Dynamic, {0.5f, 0.15f}, true, 0);
    p.setTag("shoot");
    p.body->setVelocity({kProjectileSpeed, 0});
    p.addComponent(std::make_unique<Flyer>());
  }
}

void BM_OurFrame(benchmark::State& state) {
  World w({});
  buildLevel(w);
  for (int i = 0; i < 120; ++i) w.frame();  // settle the ninja on the ground
  const uint64_t steps0 = w.physics().stepCount();
  for (auto _ : state) w.frame();
  state.counters["steps/frame"] = static_cast<double>(w.physics().stepCount() - steps0) /
                                  static_cast<double>(state.iterations());
}
BENCHMARK(BM_OurFrame);

// Our physics step alone: transform following, Box2D, write-back and contact delivery.
void BM_OurStep(benchmark::State& state) {
  World w({});
  buildLevel(w);
  for (int i = 0; i < 120; ++i) w.frame();
  for (auto _ : state) w.physics().step(Time::kPhysicsStep);
}
BENCHMARK(BM_OurStep);

// The same bodies straight on b2World; the hazards move by velocity instead of by code.
void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  world.SetAllowSleeping(false);
  auto box = [&](Vec2 pos, b2BodyType type, Vec2 size, bool sensor, float g, Vec2 v) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(pos.x, pos.y);
    def.fixedRotation = true;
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
  };
  box({0, -0.5f}, b2_staticBody, {80, 1}, false, 1, {});
  box({0, 0.5f}, b2_dynamicBody, {0.8f, 1}, false, 1, {});
  std::vector<b2Body*> moving;
  for (int i = 0; i < kHazards; ++i)
    moving.push_back(box(hazardStart(i), b2_dynamicBody, {0.6f, 0.6f}, true, 0, {kHazardSpeed, 0}));
  for (int i = 0; i < kProjectiles; ++i)
    moving.push_back(
        box(projectileStart(i), b2_dynamicBody, {0.5f, 0.15f}, true, 0, {kProjectileSpeed, 0}));
  auto wrap = [&] {
    for (b2Body* b : moving) {
      const b2Vec2 p = b->GetPosition();
      if (p.x < kLeft) b->SetTransform({p.x + (kRight - kLeft), p.y}, 0);
      if (p.x > kRight) b->SetTransform({p.x - (kRight - kLeft), p.y}, 0);
    }
  };
  for (int i = 0; i < 100; ++i) {
    world.Step(Time::kPhysicsStep, 8, 3);
    wrap();
  }
  int n = 0;
  for (auto _ : state) {
    world.Step(Time::kPhysicsStep, 8, 3);
    if (++n % 10 == 0) wrap();  // keep the level populated, rarely enough not to count
  }
}
BENCHMARK(BM_BareBox2DStep);

}  // namespace
