// Animation controllers: loading and validation of controller files, transitions by trigger,
// boolean and clip end, play(), clip events (timing, arguments, once per pass, unknown
// operations), time scale 0, and objects that vanish or are copied while animating.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Assets.h"
#include "engine/media/AnimationController.h"
#include "engine/media/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;
using ember::Animator;
using ember::Engine;
using ember::GameObject;

// Every clip event of every probe as "object:op", also of probes already destroyed.
std::vector<std::string>& allEvents() {
  // The list lives outside the probes, so what a probe recorded can still be read after its object
  // is destroyed. The tests in this process share it, which is why SetUp clears it.
  static std::vector<std::string> v;
  return v;
}

// Records every clip event it receives as "op(arg)@frame".
class AnimProbe : public ember::Component {
 public:
  std::vector<std::string> calls;
  void note(const std::string& s) {
    // The frame number is taken while the handler runs, so a test can check the exact frame of an
    // event. The first frame run on a new engine is number 1.
    calls.push_back(s + "@" + std::to_string(world().time().frame()));
    allEvents().push_back(gameObject().name() + ":" + s);
  }
  void copy() { note("copy"); }
  void hit(int n) { note("hit(" + std::to_string(n) + ")"); }
  // to_string writes six decimals, so 2.5 becomes "2.500000" and its first four characters give
  // "2.50".
  void fl(float f) { note("fl(" + std::to_string(f).substr(0, 4) + ")"); }
  void say(std::string s) { note("say(" + s + ")"); }
  // The note comes first because the name and the component are needed for it; after destroy() the
  // object is on its way out.
  void vanish() { note("vanish"), world().destroy(gameObject()); }
  void hide() { note("hide"), gameObject().setActive(false); }
  // Changes the state from inside an event of the state playing, which the animator must survive
  // without firing the old clip's remaining events.
  void other() { note("other"), gameObject().animator->play("other"); }
};
// Registers the names that a controller's "call" entries are matched against. This happens during
// static initialisation, before a test can create the component by name.
const ember::Registrar<AnimProbe> kAnimProbe("AnimProbe", [](auto& t) {
  t.op("copy", &AnimProbe::copy)
      .op("hit", &AnimProbe::hit)
      .op("fl", &AnimProbe::fl)
      .op("say", &AnimProbe::say)
      .op("vanish", &AnimProbe::vanish)
      .op("hide", &AnimProbe::hide)
      .op("other", &AnimProbe::other);
});

// A fresh directory per test for controller files written by the test.
fs::path testDir() {
  // gtest knows the current test only while one is running, so this may be called from a test or
  // its fixture but not from a global initialiser.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // The names of parameterised tests contain slashes, which would otherwise turn into nested
  // directories.
  for (char& c : name)
    if (c == '/') c = '_';
  // Per process too: two builds' test runs may share the temporary directory.
  fs::path d = fs::temp_directory_path() / ("ember_anim_test_" + std::to_string(::getpid())) / name;
  // Leftovers of an earlier process with the same ID would be loaded as controllers too, so the
  // directory is emptied first.
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void writeFile(const fs::path& p, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // loader opens the file.
  std::ofstream(p) << text;
}

// One test controller covering every kind of transition and event.
const char* kProbeController = R"({
  "triggers": ["jump", "die", "stop", "again"],
  "bools": {"Jalan": false, "open": true},
  "default": "idle",
  "states": {
    "idle": {"frames": ["f_idle_0", "f_idle_1", "f_idle_2", "f_idle_3"], "fps": 4},
    "jump": {"frames": ["f_jump_0"], "length": 0.5, "loop": false},
    "land": {"length": 1},
    "die": {"length": 1, "loop": false},
    "walk": {"length": 1},
    "ticking": {"length": 1, "events": [
      {"time": 0, "call": "copy"}, {"time": 1, "call": "hit", "arg": 1}]},
    "events": {"length": 1, "events": [
      {"time": 0.75, "call": "say", "arg": "hello"},
      {"time": 0.25, "call": "hit", "arg": 7},
      {"time": 0.5, "call": "fl", "arg": 2.5}]},
    "fast": {"length": 1, "speed": 2, "events": [{"time": 0.5, "call": "copy"}]},
    "unknown": {"length": 0.5, "events": [{"time": 0.1, "call": "nobodyHasThis"}]},
    "vanish": {"length": 1, "events": [
      {"time": 0.5, "call": "vanish"}, {"time": 0.5, "call": "copy"}]},
    "hide": {"length": 1, "events": [{"time": 0.5, "call": "hide"}, {"time": 0.5, "call": "copy"}]},
    "switch": {"length": 1, "events": [{"time": 0.5, "call": "other"}, {"time": 0.5, "call": "copy"}]},
    "other": {"length": 1}
  },
  "transitions": [
    {"from": "any", "to": "die", "trigger": "die"},
    {"from": ["idle", "walk"], "to": "jump", "trigger": "jump"},
    {"from": "jump", "to": "land", "when": {"Jalan": true}},
    {"from": "jump", "to": "idle", "exitTime": true},
    {"from": "idle", "to": "walk", "when": {"Jalan": true, "open": true}},
    {"from": "walk", "to": "walk", "trigger": "again"},
    {"from": "land", "to": "idle", "trigger": "stop", "exitTime": true}
  ]
})";

// Gives each test an engine with the probe controller loaded and one bound object, with the
// default state entered but no frame run yet. Frame counts in the tests therefore start from zero.
struct AnimationTest : ::testing::Test {
  fs::path dir = testDir();
  Engine w{{}};
  GameObject* obj = nullptr;
  AnimProbe* probe = nullptr;

  void SetUp() override {
    allEvents().clear();
    writeFile(dir / "probe.json", kProbeController);
    std::string err;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use obj and
    // probe without a null check.
    ASSERT_TRUE(w.animation().loadControllers(dir.string(), err)) << err;
    obj = &make(w.createObject("Spawner"));
    probe = probeOf(*obj);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Does by hand what is needed for an animated object: an animator that knows its owner, the
  // controller's name and a probe to receive events. An object that is not active in the hierarchy
  // is left unbound, which is what the template test relies on.
  GameObject& make(GameObject& o) {
    o.animator = std::make_unique<Animator>();
    o.animator->owner_ = &o;
    o.animator->controller = "probe";
    o.addComponent(ember::TypeRegistry::global().create("AnimProbe"));
    std::string err;
    if (o.activeInHierarchy()) {
      // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
      // function that returns a reference.
      EXPECT_TRUE(w.animation().bind(*o.animator, err)) << err;
    }
    return o;
  }
  static AnimProbe* probeOf(GameObject& o) { return o.get<AnimProbe>(); }
  Animator& anim() { return *obj->animator; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame();
  }
  // Counts log lines that contain the text, so a test can tell a message logged once from one
  // repeated in each frame or pass.
  int logCount(const std::string& needle) {
    int n = 0;
    for (auto& l : w.log().lines())
      if (l.find(needle) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(AnimationTest, BindEntersTheDefaultStateWithDeclaredDefaults) {
  EXPECT_EQ(anim().stateName(), "idle");
  EXPECT_TRUE(anim().isInState("idle"));
  EXPECT_EQ(anim().bools().size(), 2u);
  EXPECT_FALSE(anim().getBool("Jalan"));
  EXPECT_TRUE(anim().getBool("open"));
  // No trigger is set at first, although the controller declares four: this set holds the pending
  // ones, not the declared ones.
  EXPECT_TRUE(anim().triggers().empty());
}

struct TransitionCase {
  // One row of the table: what to set up, how many frames to run, which state must result and
  // which triggers must still be pending. The leftovers matter because a transition consumes its
  // own trigger and leaves others set.
  const char* name;
  std::function<void(Animator&)> before;  // runs before the first frame
  int frames;
  const char* state;
  std::vector<std::string> triggersLeft;
};

TEST_F(AnimationTest, TransitionsByTriggerBooleanAndOrder) {
  const std::vector<TransitionCase> cases = {
      {"trigger fires and is consumed", [](Animator& a) { a.setTrigger("jump"); }, 1, "jump", {}},
      {"trigger with no transition from here stays set",
       [](Animator& a) { a.setTrigger("stop"); },
       3,
       "idle",
       {"stop"}},
      {"boolean condition", [](Animator& a) { a.setBool("Jalan", true); }, 1, "walk", {}},
      {"every boolean of a condition must hold",
       [](Animator& a) { a.setBool("Jalan", true), a.setBool("open", false); },
       3,
       "idle",
       {}},
      {"\"any\" is tried first",
       [](Animator& a) { a.setTrigger("jump"), a.setTrigger("die"); },
       1,
       "die",
       {"jump"}},
      {"\"any\" does not re-enter the state playing",
       [](Animator& a) { a.play("die"), a.setTrigger("die"); },
       2,
       "die",
       {"die"}},
      {"one transition per update (jump, then land)",
       [](Animator& a) { a.setTrigger("jump"), a.setBool("Jalan", true); },
       1,
       "jump",
       {}},
      {"...and the next one in the following update",
       [](Animator& a) { a.setTrigger("jump"), a.setBool("Jalan", true); },
       2,
       "land",
       {}},
      {"reset trigger",
       [](Animator& a) { a.setTrigger("jump"), a.resetTrigger("jump"); },
       1,
       "idle",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case starts in "idle" with no trigger pending, so no case inherits
    // parameters from the one before. It is destroyed at the end and a frame is run before the
    // next case begins.
    GameObject& o = make(w.createObject(c.name));
    // Runs after make() has bound the animator, so setters are checked against the declared
    // parameters and play() can find its state.
    c.before(*o.animator);
    frames(c.frames);
    EXPECT_EQ(o.animator->stateName(), c.state);
    EXPECT_EQ(
        std::vector<std::string>(o.animator->triggers().begin(), o.animator->triggers().end()),
        c.triggersLeft);
    w.destroy(o);
    frames(1);
  }
}

TEST_F(AnimationTest, SelfTransitionFromANamedStateRestartsIt) {
  anim().play("walk");
  // 30 frames bring "walk" to 0.5 s. Had the self-transition not restarted the state, its time
  // would be about 0.517 s afterwards instead of 1/60.
  frames(30);
  anim().setTrigger("again");
  frames(1);
  EXPECT_EQ(anim().stateName(), "walk");
  EXPECT_NEAR(anim().stateTime(), 1.0 / 60, 1e-4);  // restarted, then one frame of play
  EXPECT_TRUE(anim().triggers().empty());
}

TEST_F(AnimationTest, PlayRestartsAnotherStateButLetsTheCurrentOnePlayOn) {
  // 20 frames are a third of a second. That is well inside the one-second clip, so the time cannot
  // have wrapped and a restart would show.
  frames(20);
  const float t = anim().stateTime();
  EXPECT_GT(t, 0.3f);
  anim().play("idle");
  EXPECT_FLOAT_EQ(anim().stateTime(), t);
  anim().play("walk");
  EXPECT_EQ(anim().stateName(), "walk");
  EXPECT_FLOAT_EQ(anim().stateTime(), 0);
  // An unknown state leaves the current one playing. The second call is there to prove that the
  // message is not logged again.
  anim().play("no such state");
  anim().play("no such state");
  EXPECT_EQ(anim().stateName(), "walk");
  EXPECT_EQ(logCount("no state named 'no such state'"), 1);
}

TEST_F(AnimationTest, UndeclaredParametersAreLoggedOnceAndIgnored) {
  anim().setTrigger("jmup");
  anim().setTrigger("jmup");
  // The controller declares "Jalan" with a capital letter, so this also shows that parameter names
  // are case-sensitive.
  anim().setBool("jalan", true);
  EXPECT_TRUE(anim().triggers().empty());
  EXPECT_EQ(anim().bools().count("jalan"), 0u);
  EXPECT_EQ(logCount("no trigger named 'jmup'"), 1);
  EXPECT_EQ(logCount("no boolean named 'jalan'"), 1);
}

TEST_F(AnimationTest, ExitTimeWaitsForTheClipEnd) {
  anim().setTrigger("jump");  // jump: 0.5 s, not looping; back to idle at its end
  frames(30);                 // frame 1 enters and plays 1/60 s; frame 30 reaches 0.5 s
  EXPECT_EQ(anim().stateName(), "jump");
  // The clip is finished but the state has not changed yet: an update looks for a transition first
  // and advances the clip afterwards, so the end reached in frame 30 is acted on in frame 31.
  EXPECT_TRUE(anim().clipFinished());
  EXPECT_EQ(anim().currentSprite(), "f_jump_0");
  frames(1);
  EXPECT_EQ(anim().stateName(), "idle");
}

TEST_F(AnimationTest, ExitTimeTogetherWithATriggerNeedsBoth) {
  anim().play("land");  // looping, 1 s; to idle on "stop" once a pass is done
  anim().setTrigger("stop");
  // 59 frames are 0.983 s, just short of a full pass. The trigger alone must not fire the
  // transition and must stay pending while it waits.
  frames(59);
  EXPECT_EQ(anim().stateName(), "land");
  EXPECT_EQ(anim().triggers().count("stop"), 1u);
  frames(2);  // the pass ends at frame 60, the transition is taken at frame 61
  EXPECT_EQ(anim().stateName(), "idle");
  EXPECT_TRUE(anim().triggers().empty());
}

TEST_F(AnimationTest, FramesFollowTheClipTime) {
  // idle: four frames at 4 fps, looping.
  std::vector<std::string> seen;
  for (int i = 0; i < 75; ++i) {
    // The sprite is read before the frame runs, so seen[i] is the picture after i frames, at i/60
    // s. At 4 fps a picture lasts 15 frames: index 45 is 0.75 s and the fourth picture, index 60
    // is 1 s and the first again.
    seen.push_back(anim().currentSprite());
    w.frame();
  }
  EXPECT_EQ(seen[0], "f_idle_0");
  EXPECT_EQ(seen[14], "f_idle_0");
  EXPECT_EQ(seen[15], "f_idle_1");  // 0.25 s
  EXPECT_EQ(seen[45], "f_idle_3");
  EXPECT_EQ(seen[60], "f_idle_0");  // wrapped at 1 s
  anim().play("land");
  EXPECT_EQ(anim().currentSprite(), "");  // a clip without frames
}

TEST_F(AnimationTest, EventsFireAtTheirFrameWithTheirArgument) {
  anim().play("events");
  frames(60);
  // The controller lists these events as 0.75, 0.25 and 0.5 s. They must fire in order of time, at
  // 0.25 * 60 = frame 15, then 30 and 45, with an integer, a float and a text argument.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"hit(7)@15", "fl(2.50)@30", "say(hello)@45"}));
}

TEST_F(AnimationTest, EventsFireOncePerPassOfALoopingClip) {
  anim().play("ticking");  // copy at 0, hit(1) at the clip's end (1 s)
  frames(180);
  // At the wrap both ends of the clip fall in one frame: the old pass finishes with its event at 1
  // s before the new pass starts with its event at 0. The very first pass fires its start event in
  // frame 1.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"copy@1", "hit(1)@60", "copy@60", "hit(1)@120",
                                                    "copy@120", "hit(1)@180", "copy@180"}));
}

TEST_F(AnimationTest, SpeedScalesTheClip) {
  anim().play("fast");  // event at 0.5 s of clip time, speed 2
  frames(60);
  // At speed 2 the clip reaches 0.5 s after a quarter of a second, which is frame 15. A whole pass
  // takes 30 frames, so the second one fires at frame 45.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"copy@15", "copy@45"}));
}

TEST_F(AnimationTest, AnEventNoComponentTakesIsReportedOnceAndSkipped) {
  anim().play("unknown");
  frames(120);  // four passes
  // The clip lasts 0.5 s, so two seconds raise the event four times, but the log must hold one
  // line. The loop count shows that the clip went on regardless.
  EXPECT_EQ(logCount("'nobodyHasThis'"), 1);
  EXPECT_EQ(anim().loops(), 4);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesClipsEventsAndTransitions) {
  anim().play("ticking");
  frames(10);
  const float t = anim().stateTime();
  w.setTimeScale(0);
  // Set while the clock stands still, this trigger must wait. It is taken in the first frame after
  // the scale is back at 1, through the "any" transition, even though the state has become "walk"
  // by then.
  anim().setTrigger("die");
  frames(120);
  EXPECT_FLOAT_EQ(anim().stateTime(), t);
  EXPECT_EQ(anim().stateName(), "ticking");
  EXPECT_EQ(probe->calls, std::vector<std::string>{"copy@1"});
  anim().play("walk");  // play still switches at once
  EXPECT_EQ(anim().stateName(), "walk");
  w.setTimeScale(1);
  frames(1);
  EXPECT_EQ(anim().stateName(), "die");
}

TEST_F(AnimationTest, InactiveObjectsDoNotAdvance) {
  frames(10);
  const float t = anim().stateTime();
  obj->setActive(false);
  frames(30);
  // The state keeps its place while the object is inactive. Afterwards it goes on from there
  // instead of starting again.
  EXPECT_FLOAT_EQ(anim().stateTime(), t);
  obj->setActive(true);
  frames(1);
  EXPECT_GT(anim().stateTime(), t);
}

// In the three states used here two events share the time 0.5 s, and the first one destroys, hides
// or switches. The second, "copy", belongs to a situation that no longer holds and must be
// dropped.
TEST_F(AnimationTest, AHandlerThatRemovesOrSwitchesStopsTheRestOfTheEvents) {
  GameObject& gone = make(w.createObject("gone"));
  gone.animator->play("vanish");
  GameObject& hidden = make(w.createObject("hidden"));
  hidden.animator->play("hide");
  GameObject& switched = make(w.createObject("switched"));
  switched.animator->play("switch");
  // These two probes outlive the run, so their pointers stay valid. The probe of "gone" is
  // destroyed with its object, so its events are read from allEvents() instead.
  AnimProbe* hiddenProbe = probeOf(hidden);
  AnimProbe* switchedProbe = probeOf(switched);
  frames(30);
  EXPECT_EQ(hiddenProbe->calls, std::vector<std::string>{"hide@30"});
  EXPECT_EQ(switchedProbe->calls, std::vector<std::string>{"other@30"});
  EXPECT_EQ(switched.animator->stateName(), "other");
  EXPECT_EQ(w.find("gone"), nullptr);
  EXPECT_EQ(std::count(allEvents().begin(), allEvents().end(), "gone:vanish"), 1);
  EXPECT_EQ(std::count(allEvents().begin(), allEvents().end(), "gone:copy"), 0);
  // A dropped event is not held back for later: the hidden object still shows a single call after
  // another second.
  frames(60);
  EXPECT_EQ(hiddenProbe->calls.size(), 1u);
}

TEST_F(AnimationTest, CopiesOfATemplateStartInTheDefaultStateAndFireTheirOwnEvents) {
  GameObject& t = make(w.objects().createTemplate("HazardSpawner"));
  t.animator->play("ticking");  // asked for on the template: copies start there
  GameObject& a = w.instantiate(t, {1, 0, 0}, 0);
  // The first copy is one frame older than the second. After 59 more frames it has played 60 and
  // wrapped at 1 s, while the second has played 59 and has fired just its start event, in frame 2.
  frames(1);
  GameObject& b = w.instantiate(t, {2, 0, 0}, 0);
  // A copied animator must point at its own object. If it kept the template's pointer, events
  // would be delivered to the wrong components.
  EXPECT_EQ(a.animator->owner_, &a);
  EXPECT_EQ(a.animator->stateName(), "ticking");
  EXPECT_EQ(b.animator->stateName(), "ticking");
  frames(59);
  EXPECT_EQ(probeOf(a)->calls, (std::vector<std::string>{"copy@1", "hit(1)@60", "copy@60"}));
  EXPECT_EQ(probeOf(b)->calls, std::vector<std::string>{"copy@2"});
  // The template is the pattern for the copies and must not be animated itself, although a state
  // was chosen on it.
  EXPECT_TRUE(probeOf(t)->calls.empty());
}

TEST_F(AnimationTest, ParametersSetBeforeBindingAreKept) {
  GameObject& t = w.objects().createTemplate("T");
  t.animator = std::make_unique<Animator>();
  t.animator->controller = "probe";
  t.animator->setBool("Jalan", true);
  // Before binding there is no controller to check the name against, so the value is accepted for
  // now. Binding drops it, keeps "Jalan" as set and fills in "open" from the declared default.
  t.animator->setBool("undeclared", true);
  GameObject& c = w.instantiate(t);
  EXPECT_TRUE(c.animator->getBool("Jalan"));
  EXPECT_TRUE(c.animator->getBool("open"));
  EXPECT_EQ(c.animator->bools().count("undeclared"), 0u);
}

// --- loading and validation

struct BadCase {
  const char* name;
  const char* json;
  // Left empty where no single field is to blame. An empty text is found in any message, so that
  // check then passes by itself.
  const char* field;  // the field the error must name
  const char* hint;   // part of what the error says
};

TEST(AnimationLoad, ErrorsNameTheFileAndTheField) {
  const fs::path dir = testDir();
  const std::vector<BadCase> cases = {
      {"not json", "{", "", "not valid JSON"},
      {"unknown key", R"({"default": "a", "states": {"a": {"length": 1}}, "stats": 1})",
       "field 'stats'", "unknown key"},
      {"no states", R"({"default": "a"})", "field 'states'", "expected an object of states"},
      {"default missing", R"({"default": "b", "states": {"a": {"length": 1}}})", "field 'default'",
       "no state named 'b'"},
      {"clip without length", R"({"default": "a", "states": {"a": {"frames": ["x"]}}})",
       "field 'states.a'", "\"fps\""},
      {"fps and length",
       R"({"default": "a", "states": {"a": {"frames": ["x"], "fps": 4, "length": 1}}})",
       "field 'states.a.fps'", "not both"},
      {"fps without frames", R"({"default": "a", "states": {"a": {"fps": 4}}})",
       "field 'states.a.fps'", "needs \"frames\""},
      {"negative length", R"({"default": "a", "states": {"a": {"length": -1}}})",
       "field 'states.a.length'", "positive"},
      {"state key typo", R"({"default": "a", "states": {"a": {"length": 1, "lop": false}}})",
       "field 'states.a.lop'", "unknown key"},
      {"event outside clip",
       R"({"default": "a", "states": {"a": {"length": 1, "events": [{"time": 2, "call": "copy"}]}}})",
       "field 'states.a.events[0].time'", "within the clip"},
      {"event without call",
       R"({"default": "a", "states": {"a": {"length": 1, "events": [{"time": 0}]}}})",
       "field 'states.a.events[0].call'", "operation"},
      {"event arg list",
       R"({"default": "a", "states": {"a": {"length": 1, "events": [{"time": 0, "call": "c", "arg": [1]}]}}})",
       "field 'states.a.events[0].arg'", "integer"},
      {"undeclared trigger",
       R"({"default": "a", "states": {"a": {"length": 1}}, "transitions": [{"from": "a", "to": "a", "trigger": "t"}]})",
       "field 'transitions[0].trigger'", "declare it under \"triggers\""},
      {"undeclared boolean",
       R"({"default": "a", "states": {"a": {"length": 1}}, "transitions": [{"from": "a", "to": "a", "when": {"b": true}}]})",
       "field 'transitions[0].when.b'", "declare it under \"bools\""},
      {"unknown target state",
       R"({"default": "a", "states": {"a": {"length": 1}}, "transitions": [{"from": "any", "to": "z", "exitTime": true}]})",
       "field 'transitions[0].to'", "no state named 'z'"},
      {"unknown source state",
       R"({"triggers": ["t"], "default": "a", "states": {"a": {"length": 1}}, "transitions": [{"from": ["a", "q"], "to": "a", "trigger": "t"}]})",
       "field 'transitions[0].from[1]'", "no state named 'q'"},
      {"no condition",
       R"({"default": "a", "states": {"a": {"length": 1}}, "transitions": [{"from": "a", "to": "a"}]})",
       "field 'transitions[0]'", "needs a condition"},
      {"exit time from any",
       R"({"default": "a", "states": {"a": {"length": 1}}, "transitions": [{"from": "any", "to": "a", "exitTime": true}]})",
       "field 'transitions[0].exitTime'", "give a \"from\" state"},
      {"parameter of two kinds",
       R"({"triggers": ["p"], "bools": {"p": true}, "default": "a", "states": {"a": {"length": 1}}})",
       "field 'bools.p'", "already a trigger"},
      {"boolean default not a bool",
       R"({"bools": {"p": 1}, "default": "a", "states": {"a": {"length": 1}}})", "field 'bools.p'",
       "true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine is new for each case, so a controller found at the end could only have come from
    // this load.
    Engine w{{}};
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A valid file stands beside the broken one to show that loading is all or nothing: its
    // controller must not be registered either.
    writeFile(dir / "good.json", R"({"default": "a", "states": {"a": {"length": 1}}})");
    writeFile(dir / "broken.json", c.json);
    std::string err;
    EXPECT_FALSE(w.animation().loadControllers(dir.string(), err));
    // The message must start the detail with the file's name, since a directory may hold many
    // controllers.
    EXPECT_NE(err.find("broken.json: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.field), std::string::npos) << err;
    EXPECT_NE(err.find(c.hint), std::string::npos) << err;
    EXPECT_FALSE(w.animation().has("good"));  // a directory with an error adds nothing
  }
  fs::remove_all(dir);
}

TEST(AnimationLoad, FrameNamesAreCheckedOnceTheArtCatalogueHasSprites) {
  const fs::path dir = testDir();
  writeFile(dir / "c.json",
            R"({"default": "a", "states": {"a": {"frames": ["ok", "missing"], "fps": 2}}})");
  {
    Engine w{{}};
    std::string err;
    // With an empty catalogue a frame name cannot be checked, so even "missing" is accepted. This
    // lets controllers load in tests that have no art.
    EXPECT_TRUE(w.animation().loadControllers(dir.string(), err)) << err;  // no art yet
  }
  Engine w{{}};
  // One sprite is enough to switch the check on. "ok" then passes and "missing" is reported by its
  // place in the list, index 1.
  w.assets().add("sprite", "ok");
  std::string err;
  EXPECT_FALSE(w.animation().loadControllers(dir.string(), err));
  EXPECT_NE(err.find("c.json: field 'states.a.frames[1]': no sprite named 'missing'"),
            std::string::npos)
      << err;
  fs::remove_all(dir);
}

// --- the game's controllers

struct AnimationContent : ::testing::Test {
  Engine w{{}};
  void SetUp() override {
    // With the art catalogue, so that every frame name is checked against it.
    std::string err;
    ASSERT_TRUE(w.assets().load(EMBER_CONTENT_DIR, err)) << err;
    // The art must be loaded first. In the other order the catalogue would still be empty and a
    // misspelt frame name would pass unnoticed.
    ASSERT_TRUE(w.animation().loadControllers(EMBER_CONTENT_DIR "/anim", err)) << err;
  }
};

// A parameter name the controller does not declare is just logged and ignored at run time, so a
// renamed trigger would leave the ninja stuck in a pose without a failure. This table catches that
// early.
TEST_F(AnimationContent, TheNinjaControllersOfferWhatThePlayerComponentsUse) {
  struct Need {
    const char* controller;
    std::vector<const char*> triggers, bools, states;
  };
  const std::vector<Need> needs = {
      {"ninja",
       {"jump", "henti", "lari", "die", "shoot", "stopshoot", "katana", "stopkatana", "hurt"},
       {"Jalan", "moving"},
       {"idle", "run", "jump", "fall", "throw", "katana", "hurt", "playerdie"}},
      {"ninja_final",
       {"playerjalan", "melompat", "hentilompat", "playerhenti", "die", "shoot", "stopshoot",
        "katana", "stopkatana", "hurt"},
       {"lompat", "moving"},
       {"playerfinal", "run", "jump", "fall", "hurt", "playerdie"}},
  };
  for (const auto& n : needs) {
    SCOPED_TRACE(n.controller);
    const ember::ControllerAsset* c = w.animation().find(n.controller);
    // Fatal, because the checks below dereference the pointer.
    ASSERT_NE(c, nullptr);
    for (auto* t : n.triggers) EXPECT_TRUE(c->hasTrigger(t)) << t;
    for (auto* b : n.bools) EXPECT_TRUE(c->hasBool(b)) << b;
    // A negative index stands for a state that does not exist; 0 is a valid state.
    for (auto* s : n.states) EXPECT_GE(c->stateIndex(s), 0) << s;
  }
}

// Both kinds of ninja controller, fed the parameters their components set, frame by frame: a
// step of a script sets parameters, runs frames and names the state it must end in.
TEST_F(AnimationContent, NinjasStandRunJumpFallLandFlinchAndDie) {
  // Parameters not named in a step keep their value from earlier steps, so "moving" set in the
  // second step still holds when the ninja lands and makes it run on.
  struct Step {
    std::vector<std::pair<const char*, bool>> bools;
    std::vector<const char*> triggers;
    int frames;
    const char* state;
  };
  struct Script {
    const char* controller;
    const char* ground;  // the boolean the controller reads for the ground
    bool onGround;       // its value there
    std::vector<Step> steps;
  };
  // Level ninja: "Jalan" true on the ground. Boss-stage ninja: "lompat" false on the ground.
  auto script = [](const char* controller, const char* ground, bool on, const char* idle,
                   const char* jump) {
    // One list of steps serves both kinds. The ground boolean has opposite meanings in them, so
    // steps use `on` and `!on`: in the air "Jalan" is false, but "lompat" is true. The idle
    // state's name and the jump trigger differ as well.
    return Script{controller,
                  ground,
                  on,
                  {
                      {{{ground, on}}, {}, 5, idle},
                      {{{"moving", true}}, {}, 2, "run"},
                      {{{ground, !on}}, {jump}, 1, "jump"},
                      {{}, {}, 30, "fall"},            // over the top, still in the air
                      {{{ground, on}}, {}, 1, "run"},  // landed while walking on
                      {{{"moving", false}}, {}, 1, idle},
                      {{}, {"hurt"}, 1, "hurt"},
                      {{}, {}, 30, idle},  // the flinch ends
                      {{}, {"shoot"}, 1, "throw"},
                      {{}, {"hurt"}, 1, "hurt"},
                      {{}, {"die"}, 1, "playerdie"},
                      {{{ground, !on}}, {jump, "hurt"}, 60, "playerdie"},
                  }};
  };
  const Script scripts[] = {script("ninja", "Jalan", true, "idle", "jump"),
                            script("ninja2", "Jalan", true, "idle", "jump"),
                            script("ninja_final", "lompat", false, "playerfinal", "melompat"),
                            script("ninja2_final", "lompat", false, "playerfinal", "melompat")};
  for (const Script& sc : scripts) {
    SCOPED_TRACE(sc.controller);
    GameObject& o = w.createObject("Player");
    o.animator = std::make_unique<Animator>();
    o.animator->owner_ = &o;
    o.animator->controller = sc.controller;
    std::string err;
    ASSERT_TRUE(w.animation().bind(*o.animator, err)) << err;
    Animator& a = *o.animator;
    int n = 0;
    for (const Step& st : sc.steps) {
      // The step's number goes into the failure message, since several steps expect the same state
      // and the name alone would not tell them apart.
      SCOPED_TRACE("step " + std::to_string(++n));
      for (auto& [b, v] : st.bools) a.setBool(b, v);
      for (const char* t : st.triggers) a.setTrigger(t);
      // The boss-stage ninja's controller lands on the trigger its ground check sets every
      // frame on the ground.
      for (int f = 0; f < st.frames; ++f) {
        // The trigger is set again before each frame on the ground because a transition that takes
        // it also clears it.
        if (std::string(sc.ground) == "lompat" && !a.getBool("lompat")) a.setTrigger("hentilompat");
        w.frame();
      }
      EXPECT_EQ(a.stateName(), st.state);
    }
    // The four controllers use different sprite names, so just the shared ending is compared. The
    // last step also asked for a jump and a flinch, which must not bring a dead ninja back.
    EXPECT_EQ(a.currentSprite().substr(a.currentSprite().size() - 6), "_die_3");
    w.destroy(o);
    w.frame();
  }
}

TEST_F(AnimationContent, SpawnerRhythmsCallCopyAtTheirInterval) {
  for (int seconds : {1, 2, 3}) {
    SCOPED_TRACE(seconds);
    GameObject& o = w.createObject("Spawner");
    o.animator = std::make_unique<Animator>();
    o.animator->owner_ = &o;
    o.animator->controller = "spawner_" + std::to_string(seconds) + "s";
    auto* p =
        static_cast<AnimProbe*>(&o.addComponent(ember::TypeRegistry::global().create("AnimProbe")));
    // The engine is shared by the three rounds and its frame counter runs on, so expected frames
    // are counted from the start of the round. The animator is not bound by hand here.
    const int start = static_cast<int>(w.time().frame());
    for (int i = 0; i < 360; ++i) w.frame();
    std::vector<std::string> expected;
    // 360 frames are six seconds. For an interval of 2 that means three calls, at 120, 240 and 360
    // frames after the start; the first comes after a full interval and not at once.
    for (int k = 1; k <= 6 / seconds; ++k)
      expected.push_back("copy@" + std::to_string(start + k * seconds * 60));
    EXPECT_EQ(p->calls, expected);
    w.destroy(o);
    w.frame();
  }
}

}  // namespace
