// Scene data: templates with overrides, validation errors that name file, object path and field,
// and the rule that a scene name resolves only through the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Engine.h"
#include "support/Probe.h"

namespace {

using Json = nlohmann::json;
using testing_support::Probe;

// Feeds small JSON scenes to the loader and checks either the objects that come out or the text of
// the error. The bad scenes form one table run through a single parameterised test, while template
// merging, name lookup, the catalogue and deferred loads have tests of their own. A scene built
// from text goes through buildJson and then attachAll before its objects are looked up.
class NeedsCue : public ember::Component {};
// Registered during static initialisation, so the type name is known before a scene mentions it.
// The needed_object case relies on this need: its scene has no object called "jump sound".
const ember::Registrar<NeedsCue> kNeeds("NeedsCue", [](auto& t) { t.needs("jump sound"); });

struct BadCase {
  const char* name;
  const char* scene;
  const char* expect;  // a part of the error text
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase. It
// makes a failure print the case's name.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class SceneErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneErrors, LoadFailsWithFileObjectPathAndField) {
  const BadCase& c = GetParam();
  ember::Engine w({});
  // The only sprite known here, so the swapped letters in the missing_sprite case name one that
  // does not exist.
  w.assets().add("sprite", "ninja_idle_0");
  ember::SceneLoader loader(w);
  ember::SceneLoader::Built built;
  std::string err;
  // Json::parse throws on malformed text, so each scene in the table must be valid JSON; the
  // refusal has to come from the loader.
  EXPECT_FALSE(loader.buildJson(Json::parse(c.scene), "bad.json", built, err));
  EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  // rfind with position 0 can match only at the very start, so this says that the message begins
  // with the file name.
  EXPECT_EQ(err.rfind("bad.json", 0), 0u) << err;
  // A failed build must leave nothing half made, neither in the result nor in the engine's scene
  // order.
  EXPECT_TRUE(built.roots.empty());
  EXPECT_TRUE(w.sceneOrder().empty());
}

// The last argument turns each name into the end of a test name, so names must be unique and use
// only letters, digits and underscores. Object paths join names with slashes and component indexes
// count from 0: B under A is 'A/B', and its first component is 'components[0]'. In
// template_points_outside the object A does exist; the reference fails because it leaves the
// template.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneErrors,
    ::testing::Values(
        BadCase{"unknown_type", R"({"objects":[{"name":"A","children":[{"name":"B",
          "components":[{"type":"Nope"}]}]}]})",
                "object 'A/B', field 'components[0].type': unknown component type 'Nope'"},
        BadCase{"unknown_field", R"({"objects":[{"name":"A","components":[{"type":"Probe",
          "fields":{"cuont":1}}]}]})",
                "field 'components[0].cuont': component 'Probe' has no field 'cuont'"},
        BadCase{"wrong_type", R"({"objects":[{"name":"A","components":[{"type":"Probe",
          "fields":{"count":"three"}}]}]})",
                "'components[0].count': (Probe) expected an integer"},
        BadCase{"missing_object", R"({"objects":[{"name":"A","components":[{"type":"Probe",
          "fields":{"target":"Nowhere/X"}}]}]})",
                "no object at path 'Nowhere/X'"},
        BadCase{"missing_template", R"({"objects":[{"name":"A","components":[{"type":"Probe",
          "fields":{"target":{"template":"Ghost"}}}]}]})",
                "no template named 'Ghost'"},
        BadCase{"missing_instance_template", R"({"objects":[{"name":"A","template":"Ghost"}]})",
                "field 'template': no template named 'Ghost'"},
        BadCase{"missing_sprite",
                R"({"objects":[{"name":"A","sprite":{"sprite":"ninja_idel_0"}}]})",
                "field 'sprite.sprite': no sprite named 'ninja_idel_0'"},
        BadCase{"unknown_part_setting", R"({"objects":[{"name":"A","body":{"typ":"static"}}]})",
                "field 'body.typ': unknown setting"},
        BadCase{"needed_object", R"({"objects":[{"name":"A","components":[{"type":"NeedsCue"}]}]})",
                "needs an object named \"jump sound\""},
        BadCase{"template_points_outside", R"({"templates":{"T":{"name":"T","components":[
          {"type":"Probe","fields":{"target":"A"}}]}},"objects":[{"name":"A"}]})",
                "a template refers only into itself"},
        BadCase{"bad_binding", R"({"objects":[{"name":"A","rect":{},"button":{"onClick":[
          {"target":"A","operation":"fly"}]}, "components":[{"type":"Probe"}]}]})",
                "field 'button.onClick[0].operation'"},
        BadCase{"no_name", R"({"objects":[{"tag":"enemy"}]})",
                "every object needs a non-empty name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneData, TemplateInstancesMergeOverridesAndResolveRelativeReferences) {
  ember::Engine w({});
  const Json scene = Json::parse(R"({
    "templates": {"Hazard": {"name": "Hazard", "tag": "enemy",
      "components": [{"type": "Probe", "fields": {"count": 1, "target": "./Tip", "label": "base"}}],
      "children": [{"name": "Tip", "position": [1, 0, 0]}]}},
    "objects": [
      {"name": "H1", "template": "Hazard", "position": [5, 0, 0],
       "components": [{"type": "Probe", "fields": {"count": 7}}],
       "children": [{"name": "Tip", "position": [2, 0, 0]}]},
      {"name": "H2", "template": "Hazard"}
    ]})");
  ember::SceneLoader loader(w);
  ember::SceneLoader::Built built;
  std::string err;
  ASSERT_TRUE(loader.buildJson(scene, "t.json", built, err)) << err;
  w.attachAll(built.roots);
  ember::GameObject* h1 = w.objects().findPath("H1");
  ASSERT_NE(h1, nullptr);
  Probe* p = h1->get<Probe>();
  EXPECT_EQ(h1->tag(), "enemy");
  EXPECT_EQ(p->count, 7);                            // overridden
  EXPECT_EQ(p->label, "base");                       // kept from the template
  EXPECT_EQ(p->target.get(), w.objects().findPath("H1/Tip"));  // "./Tip" is inside this instance
  EXPECT_FLOAT_EQ(w.objects().findPath("H1/Tip")->transform.localPosition().x, 2);
  // H2 overrides nothing, yet its reference leads to its own Tip and not to the one in H1: "./Tip"
  // is resolved anew for every instance.
  EXPECT_EQ(w.objects().findPath("H2")->get<Probe>()->target.get(), w.objects().findPath("H2/Tip"));
  EXPECT_EQ(w.objects().findPath("H1")->children().size(), 1u);  // matched by name, not appended
}

TEST(SceneData, SceneNameNeverResolvesAsAPath) {
  ember::Engine w({});
  w.scenes().add("Real", std::string(EMBER_TEST_DIR) + "/fixtures/engine/lifecycle.json");
  std::string err;
  // A relative path, an absolute path, the right name with an extension and the right name in the
  // wrong case: the lookup is an exact match on "Real". Both the immediate load and the request
  // must refuse each of them.
  for (const char* name :
       {"../tests/fixtures/engine/lifecycle", "/etc/passwd", "Real.json", "real"}) {
    EXPECT_FALSE(w.loadSceneNow(name, err)) << name;
    EXPECT_FALSE(w.loadScene(name)) << name;
  }
  EXPECT_TRUE(w.loadSceneNow("Real", err)) << err;
  EXPECT_EQ(w.sceneName(), "Real");
  EXPECT_EQ(w.sceneIndex(), 0);
}

TEST(SceneData, CatalogueRejectsFilesOutsideTheScenesFolder) {
  const std::string dir = ::testing::TempDir() + "/catalogue_test";
  std::filesystem::create_directories(dir + "/scenes");
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before load reads it.
  std::ofstream(dir + "/scenes/catalogue.json")
      << R"({"scenes": [{"name": "A", "file": "../../etc/passwd"}]})";
  ember::SceneCatalogue c;
  std::string err;
  EXPECT_FALSE(c.load(dir, err));
  EXPECT_NE(err.find("inside content/scenes"), std::string::npos) << err;
}

TEST(SceneData, LoadRequestTakesEffectAtTheEndOfTheFrameAndKeepsRunState) {
  struct Coins {
    int amount = 0;
  };
  ember::Engine w({});
  w.scenes().add("One", std::string(EMBER_TEST_DIR) + "/fixtures/engine/lifecycle.json");
  // Both names share one file, so the second load brings in the same content. The reference taken
  // from the first scene must still go empty and not move to a new object at the same path.
  w.scenes().add("Two", std::string(EMBER_TEST_DIR) + "/fixtures/engine/lifecycle.json");
  std::string err;
  ASSERT_TRUE(w.loadSceneNow("One", err)) << err;
  w.runState<Coins>().amount = 5;
  ember::ObjectRef a(w.objects().findPath("A"));
  EXPECT_TRUE(w.loadScene(1));
  EXPECT_EQ(w.sceneName(), "One");  // not yet
  w.frame();
  EXPECT_EQ(w.sceneName(), "Two");
  EXPECT_EQ(w.sceneIndex(), 1);
  EXPECT_FALSE(a);  // the old scene's objects are gone
  EXPECT_EQ(w.runState<Coins>().amount, 5);
  // One entry for each load carried out, in order: "One" at 0 and "Two" at 1.
  ASSERT_EQ(w.loads().size(), 2u);
  EXPECT_EQ(w.loads()[1].scene, "Two");
  // Only indexes 0 and 1 exist, so the request itself is refused, without waiting for a frame.
  EXPECT_FALSE(w.loadScene(7));
}

}  // namespace
