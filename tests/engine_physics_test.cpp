// The physics service: bodies, forces, transforms moved by code, contacts and their delivery,
// leaving and re-entering the world, ray casts against layer masks, the time scale.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Ui.h"

using namespace ember;

namespace {

std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

// Records every contact it hears as "Receiver kind Other"; may act on a begin contact.
struct ContactProbe : Component {
  std::function<void(ContactProbe&, GameObject&)> onBegin;
  void note(const char* kind, GameObject& other) {
    events().push_back(gameObject().name() + " " + kind + " " + other.name());
  }
  void onTriggerEnter(GameObject& o) override {
    note("trigger+", o);
    if (onBegin) onBegin(*this, o);
  }
  void onTriggerExit(GameObject& o) override { note("trigger-", o); }
  void onCollisionEnter(GameObject& o) override {
    note("collision+", o);
    if (onBegin) onBegin(*this, o);
  }
  void onCollisionExit(GameObject& o) override { note("collision-", o); }
};

// The same, taking contacts only from objects tagged "enemy" (as a thrown weapon does).
struct EnemyProbe : ContactProbe {};
// Handles no contact at all.
struct Bystander : Component {};

const bool kRegistered = [] {
  TypeRegistry::global().add<ContactProbe>("PhysicsContactProbe");
  TypeRegistry::global().add<EnemyProbe>("PhysicsEnemyProbe").contactsOnlyFrom({"enemy"});
  TypeRegistry::global().add<Bystander>("PhysicsBystander");
  return true;
}();

b2Body* b2Of(const GameObject& o) {
  return PhysicsImpl::bodyOf(*o.body);
}

struct PhysicsTest : ::testing::Test {
  Engine w{{}};

  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    events().clear();
  }

  struct Spec {
    std::optional<BodyType> body;  // none: collider only (a static body)
    Vec2 size{1, 1};               // {0, 0}: no collider
    bool trigger = false;
    float gravityScale = 0;
    int layer = 0;
  };

  // An object with its parts added after createObject, then attached.
  GameObject& make(const char* name, Vec2 pos, Spec s) {
    GameObject& o = w.createObject(name);
    o.transform.setLocalPosition({pos.x, pos.y, 0});
    o.setLayer(s.layer);
    if (s.body) {
      o.body = std::make_unique<Body>();
      o.body->type = *s.body;
      o.body->setGravityScale(s.gravityScale);
    }
    if (s.size.x > 0) {
      o.collider = std::make_unique<BoxCollider>();
      o.collider->size = s.size;
      o.collider->isTrigger = s.trigger;
    }
    w.physics().attach(o);
    return o;
  }

  ContactProbe& probe(GameObject& o, const char* type = "PhysicsContactProbe") {
    return static_cast<ContactProbe&>(o.addComponent(TypeRegistry::global().create(type)));
  }

  // Runs frames until `n` more physics steps have run.
  void steps(int n) {
    const uint64_t target = w.physics().stepCount() + static_cast<uint64_t>(n);
    for (int guard = 0; w.physics().stepCount() < target && guard < 10 * n + 10; ++guard) w.frame();
    ASSERT_EQ(w.physics().stepCount(), target);
  }

  // The events heard so far, sorted: Box2D decides which object of a pair hears first.
  std::vector<std::string> take() {
    auto e = events();
    events().clear();
    std::sort(e.begin(), e.end());
    return e;
  }
};

using Events = std::vector<std::string>;

// --- bodies

TEST_F(PhysicsTest, ForceModesChangeVelocityByForceOverMass) {
  struct Case {
    ForceMode mode;
    Vec2 force;
    float mass;
    Vec2 expected;
  } cases[] = {
      {ForceMode::Continuous, {10, 0}, 2, {0.1f, 0}},  // F * 0.02 / m
      {ForceMode::Continuous, {0, -50}, 0.5f, {0, -2}},
      {ForceMode::Impulse, {10, 0}, 2, {5, 0}},  // F / m
      {ForceMode::Impulse, {-3, 6}, 3, {-1, 2}},
  };
  for (const Case& c : cases) {
    GameObject& o = make("Box", {0, 0}, {.body = BodyType::Dynamic});
    o.body->mass = c.mass;
    o.body->addForce(c.force, c.mode);
    steps(1);
    EXPECT_NEAR(o.body->velocity().x, c.expected.x, 1e-5f) << c.mass;
    EXPECT_NEAR(o.body->velocity().y, c.expected.y, 1e-5f) << c.mass;
    // And the body moved with it during the step.
    EXPECT_NEAR(o.transform.position().x, c.expected.x * Time::kPhysicsStep, 1e-5f);
    w.destroy(o);
    w.frame();
  }
  // Only dynamic bodies respond to forces.
  GameObject& k = make("Kinematic", {0, 0}, {.body = BodyType::Kinematic});
  k.body->addForce({100, 0}, ForceMode::Impulse);
  EXPECT_EQ(k.body->velocity(), (Vec2{0, 0}));
}

TEST_F(PhysicsTest, BodyMassIsBodyMassWhateverTheBoxOrScale) {
  struct Case {
    Vec2 size;
    Vec3 scale;
    float mass;
  } cases[] = {{{1, 1}, {1, 1, 1}, 1}, {{2, 0.5f}, {1, 1, 1}, 3}, {{1, 1}, {-2, 3, 1}, 0.25f}};
  for (const Case& c : cases) {
    GameObject& o = w.createObject("Box");
    o.transform.setLocalScale(c.scale);
    o.body = std::make_unique<Body>();
    o.body->mass = c.mass;
    o.collider = std::make_unique<BoxCollider>();
    o.collider->size = c.size;
    w.physics().attach(o);
    EXPECT_NEAR(b2Of(o)->GetMass(), c.mass, 1e-5f);
    // A mass changed at run time applies before the next step.
    o.body->mass = 2 * c.mass;
    steps(1);
    EXPECT_NEAR(b2Of(o)->GetMass(), 2 * c.mass, 1e-5f);
    w.destroy(o);
  }
  GameObject& bare = make("NoCollider", {0, 0}, {.body = BodyType::Dynamic, .size = {0, 0}});
  EXPECT_NEAR(b2Of(bare)->GetMass(), 1, 1e-6f);
}

TEST_F(PhysicsTest, GravityScaleScalesTheFall) {
  for (float g : {1.0f, 0.0f, 2.0f, -0.5f}) {
    GameObject& o = make("Box", {0, 0}, {.body = BodyType::Dynamic, .gravityScale = g});
    steps(10);
    EXPECT_NEAR(o.body->velocity().y, -9.81f * g * 10 * Time::kPhysicsStep, 1e-4f) << g;
    EXPECT_EQ(o.transform.position().y<0, g> 0) << g;
    w.destroy(o);
    w.frame();
  }
}

// A trigger's box is out of Box2D's tree, yet its body falls, flies and turns exactly as the same
// body with a solid box: the mass, mass centre and inertia its box gives it are the same.
TEST_F(PhysicsTest, TriggerBodyMovesAsTheSameSolidBody) {
  auto make2 = [&](bool trigger) -> GameObject& {
    GameObject& o = make(trigger ? "Trigger" : "Solid", {0.3f, 2},
                         {.body = BodyType::Dynamic,
                          .size = {0.7f, 1.9f},
                          .trigger = trigger,
                          .gravityScale = 0.8f});
    o.collider->offset = {0.4f, -0.25f};
    o.body->mass = 3;
    o.body->fixedRotation = false;
    return o;
  };
  GameObject& solid = make2(false);
  GameObject& trigger = make2(true);
  steps(1);  // the settings and the offset boxes apply
  for (GameObject* o : {&solid, &trigger}) {
    o->body->setVelocity({2.5f, 4});
    b2Of(*o)->SetAngularVelocity(3);
  }
  EXPECT_FLOAT_EQ(b2Of(trigger)->GetMass(), 3);
  EXPECT_EQ(b2Of(trigger)->GetInertia(), b2Of(solid)->GetInertia());
  for (int i = 0; i < 4; ++i) {
    steps(15);
    EXPECT_EQ(trigger.transform.position(), solid.transform.position()) << i;
    EXPECT_EQ(trigger.transform.rotation(), solid.transform.rotation()) << i;
    EXPECT_EQ(trigger.body->velocity(), solid.body->velocity()) << i;
  }
  EXPECT_NE(solid.transform.rotation(), 0);  // it did turn
}

TEST_F(PhysicsTest, SimulationOffHoldsABodyStillAndOutOfContacts) {
  GameObject& ground = make("Ground", {0, -0.6f}, {.body = BodyType::Static, .size = {10, 0.2f}});
  probe(ground);
  GameObject& o = make("Box", {0, 2}, {.body = BodyType::Dynamic, .gravityScale = 1});
  o.body->setVelocity({1, 0});
  o.body->setSimulated(false);
  steps(60);
  EXPECT_EQ(o.transform.position(), (Vec3{0, 2, 0}));
  EXPECT_FALSE(w.physics().raycast({0, 5}, {0, -1}, 10, ~0u).object == &o);
  // Moved by code onto the ground while off: still no contact.
  o.transform.setLocalPosition({0, 0, 0});
  steps(5);
  EXPECT_EQ(take(), Events{});
  o.body->setSimulated(true);
  steps(2);
  EXPECT_EQ(take(), Events{"Ground collision+ Box"});
  EXPECT_GT(o.transform.position().x, 0);  // it kept the velocity it was given
}

TEST_F(PhysicsTest, VelocitySetBeforeEntryAppliesOnEntryAndSurvivesReentry) {
  GameObject& o = w.createObject("Box");
  o.body = std::make_unique<Body>();
  o.body->setGravityScale(0);
  o.body->setVelocity({3, -1});
  EXPECT_EQ(o.body->velocity(), (Vec2{3, -1}));  // kept while outside the world
  EXPECT_FALSE(w.physics().inWorld(o));
  w.physics().attach(o);
  ASSERT_TRUE(w.physics().inWorld(o));
  EXPECT_EQ(o.body->velocity(), (Vec2{3, -1}));  // now the live Box2D value
  steps(1);
  EXPECT_NEAR(o.transform.position().x, 3 * Time::kPhysicsStep, 1e-6f);
  o.setActive(false);
  EXPECT_FALSE(w.physics().inWorld(o));
  o.body->addForce({1, 0}, ForceMode::Impulse);
  o.setActive(true);
  EXPECT_EQ(o.body->velocity(), (Vec2{4, -1}));
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStep) {
  GameObject& o = make("Box", {0, 0}, {.body = BodyType::Dynamic, .gravityScale = 1});
  w.setTimeScale(0);
  for (int i = 0; i < 30; ++i) w.frame();
  EXPECT_EQ(w.physics().stepCount(), 0u);
  EXPECT_EQ(o.transform.position(), (Vec3{0, 0, 0}));
  w.setTimeScale(1);
  for (int i = 0; i < 6; ++i) w.frame();  // 6 frames of 1/60 s hold 5 steps of 0.02 s
  EXPECT_EQ(w.physics().stepCount(), 5u);
  EXPECT_LT(o.transform.position().y, 0);
}

// --- transforms and bodies

TEST_F(PhysicsTest, BodiesFollowCodeAndParentsAndWriteBack) {
  GameObject& parent = w.createObject("Parent");
  GameObject& child = w.createObject("Child", &parent);
  child.transform.setLocalPosition({1, 0, 0});
  child.collider = std::make_unique<BoxCollider>();
  w.physics().attach(child);
  // The parent moves and turns: the child's static body goes along.
  parent.transform.setLocalPosition({10, 5, 0});
  parent.transform.setLocalRotation(90);
  steps(1);
  const b2Vec2 p = PhysicsImpl::fixtureOf(*child.collider)->GetBody()->GetPosition();
  EXPECT_NEAR(p.x, 10, 1e-5f);
  EXPECT_NEAR(p.y, 6, 1e-5f);

  // A falling body under a parent writes its world position back through the parent.
  GameObject& faller = w.createObject("Faller", &parent);
  faller.body = std::make_unique<Body>();
  w.physics().attach(faller);
  const Vec3 before = faller.transform.position();
  steps(5);
  const Vec3 after = faller.transform.position();
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_LT(after.y, before.y);
  EXPECT_NEAR(b2Of(faller)->GetPosition().y, after.y, 1e-4f);
  // Code placing a dynamic body every frame wins over the fall: it drops one step at most
  // (left alone for 40 frames it would fall about 2 units).
  for (int i = 0; i < 40; ++i) {
    faller.transform.setPosition({0, 100, 0});
    w.frame();
  }
  EXPECT_GT(b2Of(faller)->GetPosition().y, 99.8f);
  EXPECT_NEAR(faller.transform.position().y, b2Of(faller)->GetPosition().y, 1e-4f);
}

TEST_F(PhysicsTest, WhichBodiesMeetATrigger) {
  // Box2D needs a dynamic body on one side: scene data gives code-moved objects that must meet
  // static triggers a dynamic body with gravity scale 0.
  struct Case {
    std::optional<BodyType> mover;
    bool meets;
  } cases[] = {{BodyType::Dynamic, true},
               {BodyType::Kinematic, false},
               {BodyType::Static, false},
               {std::nullopt, false}};
  for (const Case& c : cases) {
    GameObject& exit = make("Exit", {0, 0}, {.trigger = true});
    GameObject& mover = make("Mover", {-5, 0}, {.body = c.mover});
    probe(exit);
    probe(mover);
    // Translated by code, 0.25 units a frame, into the trigger and out again.
    auto move = [&] {
      for (int i = 0; i < 20; ++i) {
        mover.transform.translate({0.25f, 0, 0});
        w.frame();
      }
    };
    const int kind = static_cast<int>(c.mover.value_or(BodyType::Static)) + (c.mover ? 0 : 10);
    move();
    EXPECT_EQ(take(), c.meets ? (Events{"Exit trigger+ Mover", "Mover trigger+ Exit"}) : Events{})
        << kind;
    move();
    EXPECT_EQ(take(), c.meets ? (Events{"Exit trigger- Mover", "Mover trigger- Exit"}) : Events{})
        << kind;
    w.destroy(exit);
    w.destroy(mover);
    w.frame();
  }
}

TEST_F(PhysicsTest, CodeMovedTriggerMeetsABody) {
  GameObject& weapon = make("Weapon", {-3, 0}, {.size = {0.5f, 0.2f}, .trigger = true});
  GameObject& hazard = make("Hazard", {0, 0}, {.body = BodyType::Dynamic});
  ContactProbe& hp = probe(hazard);
  probe(weapon);
  hp.setEnabled(false);  // contacts reach disabled components too
  for (int i = 0; i < 12 && events().empty(); ++i) {
    weapon.transform.translateWorld({0.25f, 0, 0});
    w.frame();
  }
  EXPECT_EQ(take(), (Events{"Hazard trigger+ Weapon", "Weapon trigger+ Hazard"}));
}

// A trigger moved by code meets at the first step that finds it at its new place, whatever its
// speed (slow ones step with a lead of their own inside the engine), and stays exactly where the
// code puts it with the velocity the game gave it.
TEST_F(PhysicsTest, CodeMovedTriggerMeetsAtTheStepThatFindsItThere) {
  struct Case {
    BodyType mover;
    float perFrame;  // units
  } cases[] = {{BodyType::Dynamic, 0.05f},
               {BodyType::Kinematic, 0.05f},
               {BodyType::Dynamic, 0.25f},
               {BodyType::Kinematic, 0.25f}};
  // The post's left edge is at -0.5, the mover is 0.5 wide and Box2D counts boxes within 0.02 as
  // touching: it meets once its centre passes -0.77. The start keeps every step clear of that.
  constexpr float kStart = -3.03f, kMeets = -0.77f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mover) << " at " << c.perFrame);
    GameObject& post = make("Post", {0, 0}, {.body = BodyType::Dynamic});
    GameObject& mover =
        make("Mover", {kStart, 0}, {.body = c.mover, .size = {0.5f, 0.5f}, .trigger = true});
    probe(post);
    float x = kStart, atStep = kStart, atStepBefore = kStart;
    for (int i = 0; i < 200 && events().empty(); ++i) {
      const uint64_t s0 = w.physics().stepCount();
      w.frame();
      if (w.physics().stepCount() > s0) atStepBefore = atStep, atStep = x;
      x += c.perFrame;
      mover.transform.translateWorld({c.perFrame, 0, 0});
    }
    EXPECT_EQ(take(), Events{"Post trigger+ Mover"});
    EXPECT_GT(atStep, kMeets);
    EXPECT_LT(atStepBefore, kMeets);
    EXPECT_EQ(mover.transform.position().x, x);
    EXPECT_EQ(mover.body->velocity(), (Vec2{0, 0}));
    w.destroy(post);
    w.destroy(mover);
    w.frame();
  }
}

// Kinematic bodies moved by code move by velocity within the step, as Box2D moves them, so what
// stands on one rides along; a jump further than a body moves in one step stays a jump.
TEST_F(PhysicsTest, CodeMovedKinematicBodyCarriesWhatStandsOnIt) {
  GameObject& platform = make("Platform", {0, 0}, {.body = BodyType::Kinematic, .size = {6, 0.5f}});
  GameObject& box =
      make("Box", {0, 0.5f}, {.body = BodyType::Dynamic, .size = {0.5f, 0.5f}, .gravityScale = 1});
  for (int i = 0; i < 30; ++i) w.frame();
  for (int i = 0; i < 60; ++i) {
    platform.transform.translateWorld({0.03f, 0, 0});
    w.frame();
  }
  w.frame();
  EXPECT_NEAR(platform.transform.position().x, 1.8f, 1e-4f);
  // Friction brings the box up to the platform's speed within the second; a teleporting
  // platform would leave it where it was.
  EXPECT_GT(box.transform.position().x, 0.6f);
  EXPECT_NEAR(box.transform.position().y, 0.5f, 0.05f);
  EXPECT_EQ(platform.body->velocity(), (Vec2{0, 0}));

  platform.transform.setPosition({40, 0, 0});
  steps(1);
  EXPECT_EQ(b2Of(platform)->GetPosition().x, 40.0f);
  EXPECT_EQ(platform.transform.position().x, 40.0f);
  EXPECT_LT(std::abs(box.body->velocity().x), 2.0f);  // not flung by the jump
}

// Triggers are tested for overlap mostly without Box2D's distance test: the answer must be
// Box2D's for boxes of every size, turn and distance, above all near the touching distance.
TEST(PhysicsOverlap, BoxesOverlapAsBox2DDecides) {
  std::mt19937 rng(7);
  auto uni = [&rng](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  int cases = 0, touching = 0;
  for (int i = 0; i < 4000; ++i) {
    const b2Vec2 ha(uni(0.05f, 3), uni(0.05f, 3)), hb(uni(0.05f, 3), uni(0.05f, 3));
    const b2Vec2 ca(uni(-0.5f, 0.5f), uni(-0.5f, 0.5f));
    b2PolygonShape a, b;
    a.SetAsBox(ha.x, ha.y, ca, 0);
    b.SetAsBox(hb.x, hb.y);
    auto ours = [&](const b2Transform& xa, const b2Transform& xb) {
      return boxesOverlap(WorldBox::of(a, ha, ca, xa), WorldBox::of(b, hb, {0, 0}, xb));
    };
    // Unturned, a quarter turn, or any turn; far from the origin, where floats are coarser.
    const float turns[] = {0, b2_pi / 2, uni(-b2_pi, b2_pi)};
    const b2Transform xa({uni(-30, 30), uni(-8, 8)}, b2Rot(turns[i % 3]));
    const b2Rot qb(turns[(i / 3) % 3]);
    // B walks towards A along a random line in steps of 1e-4 across the touching distance:
    // the first step that touches, found by Box2D, is bracketed by the ones around it.
    const b2Vec2 dir(std::cos(uni(-b2_pi, b2_pi)), 0);
    b2Vec2 d(dir.x, std::sqrt(1 - dir.x * dir.x) * (i % 2 ? 1.0f : -1.0f));
    float lo = 0, hi = 12;  // distance along d from A's centre: touching at lo, not at hi
    for (int k = 0; k < 30; ++k) {
      const float mid = 0.5f * (lo + hi);
      const b2Transform xb(xa.p + mid * d, qb);
      (b2TestOverlap(&a, 0, &b, 0, xa, xb) ? lo : hi) = mid;
    }
    for (int k = -30; k <= 30; ++k) {
      const b2Transform xb(xa.p + (lo + 1e-4f * static_cast<float>(k)) * d, qb);
      const bool box2d = b2TestOverlap(&a, 0, &b, 0, xa, xb);
      ASSERT_EQ(ours(xa, xb), box2d) << "case " << i << " step " << k;
      ++cases;
      touching += box2d;
    }
    // And anywhere around.
    const b2Transform xb(xa.p + b2Vec2(uni(-6, 6), uni(-6, 6)), qb);
    ASSERT_EQ(ours(xa, xb), b2TestOverlap(&a, 0, &b, 0, xa, xb)) << "case " << i;
  }
  EXPECT_GT(touching, cases / 4);  // both answers well represented
  EXPECT_LT(touching, 3 * cases / 4);
}

// Box2D's per-island profiling clock is not paid for: the step profile reads 0.
TEST(PhysicsClock, Box2DStepsWithoutReadingTheClock) {
  b2World world({0, -9.81f});
  for (int i = 0; i < 20; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i), 0);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    world.CreateBody(&def)->CreateFixture(&shape, 1);
  }
  world.Step(0.02f, 8, 3);
  EXPECT_EQ(world.GetProfile().step, 0.0f);
  EXPECT_EQ(world.GetProfile().solveVelocity, 0.0f);
}

TEST_F(PhysicsTest, FallingBoxCollidesWithTheGroundAndRests) {
  GameObject& ground = make("Ground", {0, 0}, {.size = {20, 1}});
  ground.setTag("ground");
  GameObject& box = make("Box", {0, 3}, {.body = BodyType::Dynamic, .gravityScale = 1});
  probe(ground);
  probe(box);
  steps(100);
  EXPECT_EQ(take(), (Events{"Box collision+ Ground", "Ground collision+ Box"}));
  EXPECT_NEAR(box.transform.position().y, 1.0f, 0.02f);  // resting on top of the ground
  EXPECT_NEAR(box.body->velocity().y, 0, 0.05f);
  // A collider reshaped at run time: the box grows and still rests on the ground.
  box.collider->size = {1, 3};
  steps(100);
  EXPECT_NEAR(box.transform.position().y, 2.0f, 0.02f);
  EXPECT_EQ(take(), Events{});
}

// --- leaving the world

TEST_F(PhysicsTest, LeavingTheWorldRaisesNoContact) {
  enum class How { Deactivate, Destroy, DeactivateParent };
  for (How how : {How::Deactivate, How::Destroy, How::DeactivateParent}) {
    GameObject& holder = w.createObject("Holder");
    GameObject& a = make("A", {0, 0}, {.body = BodyType::Dynamic});
    a.setParent(&holder);
    GameObject& b = make("B", {0.5f, 0}, {.trigger = true});
    probe(a);
    probe(b);
    steps(1);
    EXPECT_EQ(take(), (Events{"A trigger+ B", "B trigger+ A"}));
    if (how == How::Deactivate) a.setActive(false);
    if (how == How::DeactivateParent) holder.setActive(false);
    if (how == How::Destroy) w.destroy(a);
    if (how == How::Destroy) w.frame();  // destruction takes effect at the end of the frame
    EXPECT_EQ(w.physics().bodyCount(), 1u);
    steps(5);
    EXPECT_EQ(take(), Events{}) << static_cast<int>(how);
    if (how != How::Destroy) {
      // Back in the world: the contact begins again.
      a.setActive(true);
      holder.setActive(true);
      steps(1);
      EXPECT_EQ(take(), (Events{"A trigger+ B", "B trigger+ A"}));
    }
    w.destroy(holder);
    w.destroy(b);
    w.frame();
    EXPECT_EQ(w.physics().bodyCount(), 0u);
    take();
  }
}

TEST_F(PhysicsTest, ContactsOfObjectsPutAwayDuringDeliveryAreSkipped) {
  // The hero meets two triggers in one step; whoever hears first puts the second trigger away.
  GameObject& hero = make("Hero", {0, 0}, {.body = BodyType::Dynamic});
  GameObject& t1 = make("T1", {0.4f, 0}, {.trigger = true});
  GameObject& t2 = make("T2", {-0.4f, 0}, {.trigger = true});
  auto putAway = [&](ContactProbe&, GameObject&) { t2.setActive(false); };
  ContactProbe& heroProbe = probe(hero);
  heroProbe.onBegin = putAway;
  probe(t1).onBegin = putAway;
  probe(t2);
  steps(1);
  const Events got = take();
  for (const auto& e : got) EXPECT_NE(e.rfind("T2 ", 0), 0u) << e;
  EXPECT_NE(std::find(got.begin(), got.end(), "T1 trigger+ Hero"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "Hero trigger+ T1"), got.end());
  steps(3);
  EXPECT_EQ(take(), Events{});
  // Reactivated, it enters again.
  heroProbe.onBegin = nullptr;
  t2.setActive(true);
  steps(1);
  EXPECT_EQ(take(), (Events{"Hero trigger+ T2", "T2 trigger+ Hero"}));
}

// Contacts that begin in the same step go out by entry into the physics world: pair by pair,
// the earlier object of each pair hearing first, whatever order Box2D found them in (a hazard
// struck by two weapons in one step counts the older weapon's hit).
TEST_F(PhysicsTest, ContactsOfOneStepGoOutInEntryOrder) {
  GameObject& a = make("A", {-2, 0}, {.body = BodyType::Dynamic, .size = {0.5f, 0.5f}});
  GameObject& b = make("B", {0, 0}, {.body = BodyType::Dynamic, .size = {0.5f, 0.5f}});
  GameObject& c = make("C", {2, 0}, {.body = BodyType::Dynamic, .size = {0.5f, 0.5f}});
  GameObject& zone = make("Zone", {0, 10}, {.size = {6, 1}, .trigger = true});
  for (GameObject* o : {&a, &b, &c, &zone}) probe(*o);
  auto sweep = [&] {
    events().clear();
    zone.transform.setPosition({0, 0, 0});
    steps(1);
    Events got = events();
    zone.transform.setPosition({0, 10, 0});
    steps(1);
    events().clear();
    return got;
  };
  EXPECT_EQ(sweep(), (Events{"A trigger+ Zone", "Zone trigger+ A", "B trigger+ Zone",
                             "Zone trigger+ B", "C trigger+ Zone", "Zone trigger+ C"}));
  // A re-entered object is the newest: A now comes last, and after the zone.
  a.setActive(false);
  a.setActive(true);
  EXPECT_EQ(sweep(), (Events{"B trigger+ Zone", "Zone trigger+ B", "C trigger+ Zone",
                             "Zone trigger+ C", "Zone trigger+ A", "A trigger+ Zone"}));
}

// A component hears contacts only from the tags its type takes them from; a trigger pair that no
// component on either side takes is not followed at all, and begins once one would take it.
TEST_F(PhysicsTest, ContactsReachOnlyComponentsThatTakeThem) {
  EXPECT_TRUE(TypeRegistry::global().find("PhysicsContactProbe")->hearsContacts);
  EXPECT_FALSE(TypeRegistry::global().find("PhysicsBystander")->hearsContacts);
  const Spec thrown{.body = BodyType::Dynamic, .size = {0.5f, 0.5f}, .trigger = true};
  GameObject& weapon = make("Weapon", {0, 0}, thrown);
  GameObject& shot = make("Shot", {0.2f, 0}, thrown);
  GameObject& enemy = make("Enemy", {0.1f, 0.1f}, {.trigger = true});
  GameObject& friendly = make("Friend", {-0.1f, 0}, {.trigger = true});
  weapon.setTag("shoot");
  shot.setTag("shoot");
  enemy.setTag("enemy");
  probe(weapon, "PhysicsEnemyProbe");
  probe(shot, "PhysicsEnemyProbe");
  probe(friendly, "PhysicsBystander");
  steps(1);
  EXPECT_EQ(take(), (Events{"Shot trigger+ Enemy", "Weapon trigger+ Enemy"}));
  // A listener joins the friend: its overlaps begin at the next step, as if it had just met them;
  // the weapons still do not hear it.
  probe(friendly);
  steps(1);
  EXPECT_EQ(take(), (Events{"Friend trigger+ Shot", "Friend trigger+ Weapon"}));
  friendly.transform.setPosition({5, 0, 0});
  steps(1);
  EXPECT_EQ(take(), (Events{"Friend trigger- Shot", "Friend trigger- Weapon"}));
}

TEST_F(PhysicsTest, HandlersMayChangeBodiesDuringDelivery) {
  // Box2D's world is locked inside its callbacks; our handlers run after the step.
  GameObject& ground = make("Ground", {0, 0}, {.size = {20, 1}});
  GameObject& box = make("Box", {0, 2}, {.body = BodyType::Dynamic, .gravityScale = 1});
  probe(ground);
  probe(box).onBegin = [&](ContactProbe& p, GameObject&) {
    p.gameObject().body->setSimulated(false);
    p.gameObject().collider->setEnabled(false);
    GameObject& spawned = make("Spawned", {0, 0.5f}, {.body = BodyType::Dynamic});
    probe(spawned);
    ground.setActive(false);
  };
  steps(60);
  // The ground hears the contact only if it heard before the box put it away; the new body
  // never touches the ground.
  const Events got = take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "Box collision+ Ground"), 1);
  EXPECT_LE(got.size(), 2u);
  for (const auto& e : got) EXPECT_EQ(e.find("Spawned"), std::string::npos) << e;
  EXPECT_FALSE(ground.activeInHierarchy());
}

// --- ray casts

TEST_F(PhysicsTest, RayCastHitsMaskedSolidCollidersWithinLength) {
  make("Ground", {0, 0}, {.size = {20, 1}, .layer = 8});  // top at y = 0.5
  make("Wall", {5, 0}, {.size = {1, 10}, .layer = 9});    // left face at x = 4.5
  make("Sensor", {0, 2}, {.size = {20, 1}, .trigger = true, .layer = 8});
  GameObject& off = make("Off", {-5, 2}, {.size = {1, 1}, .layer = 8});
  off.collider->setEnabled(false);
  make("High", {-8, 0}, {.size = {1, 1}, .layer = 31});
  const uint32_t ground = Physics::layerBit(8), wall = Physics::layerBit(9);
  struct Case {
    Vec2 from, dir;
    float length;
    uint32_t mask;
    const char* hit;  // null: no hit
    float distance;
  } cases[] = {
      {{0, 0.6f}, {0, -1}, 0.1f, ground, "Ground", 0.1f},  // ground check just above it
      {{0, 0.6f}, {0, -1}, 0.05f, ground, nullptr, 0},     // too short
      {{0, 0.6f}, {0, -1}, 0.1f, wall, nullptr, 0},        // other layer
      {{0, 5}, {0, -1}, 10, ground, "Ground", 4.5f},       // through the trigger
      {{0, 0.45f}, {0, -1}, 0.1f, ground, "Ground", 0},    // starts inside the ground
      {{0, 0.45f}, {0, -1}, 0.1f, wall, nullptr, 0},
      {{0, 1}, {1, 0}, 10, ground | wall, "Wall", 4.5f},  // direction need not be a unit
      {{0, 1}, {2, 0}, 10, ground | wall, "Wall", 4.5f},
      {{0, 1}, {1, 0}, 4, ground | wall, nullptr, 0},  // the wall is beyond the length
      {{-5, 5}, {0, -1}, 10, ground, "Ground", 4.5f},  // through the disabled collider
      {{-8, 5}, {0, -1}, 10, Physics::layerBit(31), "High", 4.5f},
      {{0, 1}, {0, 0}, 10, ~0u, nullptr, 0},  // no direction
      {{0, 1}, {0, -1}, 0, ~0u, nullptr, 0},  // no length
  };
  for (const Case& c : cases) {
    const RayHit h = w.physics().raycast(c.from, c.dir, c.length, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(h) << c.from.x << "," << c.from.y << " mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(h) << c.hit;
    EXPECT_EQ(h.object->name(), c.hit);
    EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.hit;
  }
}

TEST_F(PhysicsTest, ColliderBoxFollowsWorldScaleAndOffset) {
  struct Case {
    Vec3 scale;
    Vec2 offset;
    float leftFace;  // x where a ray from the left meets the box
  } cases[] = {
      {{1, 1, 1}, {0, 0}, -0.5f},  {{2, 1, 1}, {0, 0}, -1},
      {{-2, 1, 1}, {0, 0}, -1},     // mirrored: the size stays positive
      {{2, 1, 1}, {0.5f, 0}, 0},    // offset scaled too
      {{-2, 1, 1}, {0.5f, 0}, -2},  // and mirrored with the object
  };
  for (const Case& c : cases) {
    GameObject& o = w.createObject("Box");
    o.transform.setLocalScale(c.scale);
    o.collider = std::make_unique<BoxCollider>();
    o.collider->offset = c.offset;
    w.physics().attach(o);
    const RayHit h = w.physics().raycast({-10, 0}, {1, 0}, 20, ~0u);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h.point.x, c.leftFace, 1e-4f) << c.scale.x << " " << c.offset.x;
    // A scale change at run time reshapes the box before the next step.
    o.transform.setLocalScale({c.scale.x * 2, c.scale.y, 1});
    steps(1);
    EXPECT_NEAR(w.physics().raycast({-10, 0}, {1, 0}, 20, ~0u).point.x, 2 * c.leftFace, 1e-4f);
    w.destroy(o);
    w.frame();
  }
}

TEST_F(PhysicsTest, PartsAddedOrRemovedAfterEntryArePickedUp) {
  GameObject& o = w.createObject("Late");
  EXPECT_FALSE(w.physics().inWorld(o));
  o.collider = std::make_unique<BoxCollider>();
  steps(1);
  EXPECT_FALSE(w.physics().inWorld(o));  // not attached: the world never heard of it
  w.physics().attach(o);
  EXPECT_TRUE(w.physics().inWorld(o));
  // A body added later turns the static box into a falling one before the next step.
  o.body = std::make_unique<Body>();
  steps(3);
  EXPECT_NE(PhysicsImpl::bodyOf(*o.body), nullptr);
  EXPECT_LT(o.transform.position().y, 0);
  o.body.reset();
  o.collider.reset();
  steps(1);
  EXPECT_FALSE(w.physics().inWorld(o));
  // Objects under a canvas (on-screen controls, in screen units) stay out of the physics world.
  GameObject& canvas = w.createObject("Canvas");
  canvas.canvas = std::make_unique<Canvas>();
  GameObject& button = w.createObject("Button", &canvas);
  button.collider = std::make_unique<BoxCollider>();
  w.physics().attach(button);
  EXPECT_FALSE(w.physics().inWorld(button));
}

}  // namespace
