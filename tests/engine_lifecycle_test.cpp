// Lifecycle order, activation, copies and destruction through the scene model.
#include <gtest/gtest.h>

#include "engine/content/SceneCatalogue.h"
#include "engine/scene/Engine.h"
#include "support/Probe.h"

using testing_support::Probe;
using testing_support::probeCalls;

namespace {

struct LifecycleTest : ::testing::Test {
  ember::Engine w{{"", "", 1}};
  void SetUp() override {
    probeCalls().clear();
    w.scenes().add("Fixture", std::string(EMBER_TEST_DIR) + "/fixtures/engine/lifecycle.json");
    std::string err;
    ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;
  }
  std::vector<std::string> take() {
    auto c = probeCalls();
    probeCalls().clear();
    return c;
  }
  Probe& probe(const char* path) { return *w.objects().findPath(path)->get<Probe>(); }
};

TEST_F(LifecycleTest, OrderForObjectsActiveAtLoadActivatedLaterAndEnabledLater) {
  // At load: created for active objects only (disabled components too), nothing else yet.
  EXPECT_EQ(take(), (std::vector<std::string>{"A:create", "C:create", "Child:create"}));
  w.frame();
  // First frame: every start before the first update; the disabled C neither starts nor updates.
  EXPECT_EQ(take(),
            (std::vector<std::string>{"A:start", "Child:start", "A:update", "Child:update"}));
  // Activated during a frame's gap: created at once, started before its first update.
  w.objects().findPath("B")->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"B:create"}));
  probe("C").setEnabled(true);
  w.frame();
  EXPECT_EQ(take(), (std::vector<std::string>{"B:start", "C:start", "A:update", "B:update",
                                              "C:update", "Child:update"}));
  // Deactivating and reactivating never creates or starts again.
  w.objects().findPath("B")->setActive(false);
  w.objects().findPath("B")->setActive(true);
  w.frame();
  EXPECT_EQ(take(), (std::vector<std::string>{"A:update", "B:update", "C:update", "Child:update"}));
}

TEST_F(LifecycleTest, FieldsAndReferencesComeFromSceneData) {
  Probe& a = probe("A");
  EXPECT_EQ(a.count, 3);
  EXPECT_FLOAT_EQ(a.speed, 1.5f);  // registered default kept
  EXPECT_EQ(a.target.get(), w.objects().findPath("B"));
  EXPECT_EQ(a.peer.get(), w.objects().findPath("B")->get<Probe>());
  // Lookups by name see only active objects; paths see all.
  EXPECT_EQ(w.find("B"), nullptr);
  EXPECT_NE(w.objects().findPath("B"), nullptr);
  // World transform follows the parent's rotation.
  const ember::Vec3 p = w.objects().findPath("Parent/Child")->transform.position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
}

TEST_F(LifecycleTest, CopiesRemapInternalReferencesAndAreCreatedInsideTheCall) {
  take();
  ember::GameObject* tmpl = probe("C").target.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->isTemplate());
  ember::GameObject& copy = w.instantiate(*tmpl, {5, 6, 0}, 30);
  EXPECT_EQ(take(), (std::vector<std::string>{"Shot:create", "Tip:create"}));
  EXPECT_EQ(copy.parent(), nullptr);
  EXPECT_EQ(copy.transform.localPosition(), (ember::Vec3{5, 6, 0}));
  EXPECT_FLOAT_EQ(copy.transform.rotation(), 30);
  Probe* cp = copy.get<Probe>();
  EXPECT_EQ(cp->label, "shot");
  // The reference into the template now points into the copy.
  EXPECT_EQ(cp->target.get(), copy.child("Tip"));
  EXPECT_NE(cp->target.get(), tmpl->child("Tip"));
  // A copy of a copy is independent of the first.
  ember::GameObject& second = w.instantiate(copy, {0, 0, 0}, 0);
  EXPECT_EQ(second.get<Probe>()->target.get(), second.child("Tip"));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndHandlesReadEmpty) {
  w.frame();
  ember::GameObject* b = w.objects().findPath("B");
  Probe& a = probe("A");
  ember::ObjectRef ref(w.objects().findPath("Parent"));
  w.destroy(*w.objects().findPath("Parent"));
  EXPECT_TRUE(ref);  // still there until the frame ends
  w.frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(w.objects().findPath("Parent/Child"), nullptr);
  // A delayed destroy lands in the frame in which the delay has passed.
  w.destroy(*b, 0.5);
  for (int i = 0; i < 29; ++i) w.frame();
  EXPECT_TRUE(a.target);
  w.frame();
  EXPECT_FALSE(a.target);
  EXPECT_FALSE(a.peer);
  // A slot reused by a new object never revives an old handle.
  ember::GameObject& n = w.createObject("New");
  EXPECT_FALSE(a.target);
  EXPECT_NE(ember::ObjectRef(&n).get(), nullptr);
}

// A component that deactivates or destroys things from its own update.
class Saboteur : public ember::Component {
 public:
  ember::ObjectRef victim;
  bool destroySelf = false;
  void onUpdate() override {
    if (auto* v = victim.get()) v->setActive(false);
    if (destroySelf) world().destroy(gameObject());
  }
};
const ember::Registrar<Saboteur> kSaboteur("Saboteur", [](auto& t) {
  t.field("victim", &Saboteur::victim).field("destroySelf", &Saboteur::destroySelf);
});

TEST(Lifecycle, ObjectDeactivatedEarlierInTheFrameIsNotUpdated) {
  probeCalls().clear();
  ember::Engine w({});
  auto& sab = w.createObject("Sab");
  auto& vic = w.createObject("Vic");
  auto& s =
      static_cast<Saboteur&>(sab.addComponent(ember::TypeRegistry::global().create("Saboteur")));
  vic.addComponent(ember::TypeRegistry::global().create("Probe"));
  s.victim = &vic;
  s.destroySelf = true;
  w.frame();
  EXPECT_EQ(probeCalls(), (std::vector<std::string>{"Vic:create", "Vic:start"}));
  EXPECT_EQ(w.find("Sab"), nullptr);
}

// A lookup by name finds the first active object of that name in scene order, whichever was
// made first, through renames, moves, copies and destruction; templates are never found.
TEST(Lifecycle, FindByNameIsTheFirstActiveInSceneOrder) {
  ember::Engine w({});
  ember::GameObject& a = w.createObject("A");
  ember::GameObject& b = w.createObject("B");
  ember::GameObject& late = w.createObject("Twin", &b);  // made first, but under B
  ember::GameObject& early = w.createObject("Twin", &a);
  ember::GameObject& tmpl = w.objects().createTemplate("Twin");
  EXPECT_EQ(w.find("Twin"), &early);
  early.setActive(false);
  EXPECT_EQ(w.find("Twin"), &late);
  early.setActive(true);
  early.setParent(&b);  // now after `late` among B's children
  EXPECT_EQ(w.find("Twin"), &late);
  late.setName("Other");
  EXPECT_EQ(w.find("Twin"), &early);
  EXPECT_EQ(w.find("Other"), &late);
  ember::GameObject& copy = w.instantiate(tmpl, {0, 0, 0}, 0);  // a new root, after A and B
  w.destroy(early);
  w.frame();
  EXPECT_EQ(w.find("Twin"), &copy);
  w.destroy(copy);
  w.frame();
  EXPECT_EQ(w.find("Twin"), nullptr);
  EXPECT_EQ(w.find("B/Other"), &late);  // paths as before
}

}  // namespace
