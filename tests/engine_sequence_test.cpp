// Timed sequences and delayed calls: waits under time scale and real time, stopping, and the
// rule that deactivation ends them while disabling does not.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"

namespace {

// Runs coroutines and delayed calls on a component and steps the engine frame by frame to see when
// they resume and what ends them. The component writes its sequence steps and its updates into one
// list, so a test can compare their order, and the end steps carry the frame number. Starting a
// sequence runs it up to its first wait; after that it moves on only inside a frame. A frame lasts
// 1/60 s here, so a wait of 0.5 s ends in frame 30.
class Seq : public ember::Component {
 public:
  std::vector<std::string> steps;
  int pings = 0;
  void ping() { ++pings; }

  // The tag is taken by value on purpose: a coroutine copies its parameters into its own state,
  // while a reference to the caller's temporary string would dangle after the first wait.
  ember::Task scaled(double s, std::string tag) {
    steps.push_back(tag + ":begin");
    co_await ember::Seconds{s};
    steps.push_back(tag + ":end@" + std::to_string(world().time().frame()));
  }
  ember::Task real(double s, std::string tag) {
    steps.push_back(tag + ":begin");
    co_await ember::RealSeconds{s};
    steps.push_back(tag + ":end@" + std::to_string(world().time().frame()));
  }
  // Never finishes by itself, so it ends only when something else ends it. The wait inside the
  // loop is what hands control back; without it the starting call would not return.
  ember::Task everyFrame() {
    for (;;) {
      steps.push_back("tick");
      co_await ember::NextFrame{};
    }
  }
  // Holds a plain pointer across the wait, so the object must still exist when the wait ends.
  ember::Task hide(double s, ember::GameObject* o) {
    co_await ember::Seconds{s};
    o->setActive(false);
  }
  void onUpdate() override { steps.push_back("update"); }
};
// The type name is what SetUp creates the component from, and the "ping" entry lets invoke find
// the method by its text.
const ember::Registrar<Seq> kSeq("SeqProbe", [](auto& t) { t.op("ping", &Seq::ping); });

struct SequenceTest : ::testing::Test {
  ember::Engine w{{}};
  ember::GameObject* obj = nullptr;
  Seq* seq = nullptr;
  void SetUp() override {
    obj = &w.createObject("S");
    // The cast is unchecked. It holds because kSeq registers Seq under this very name.
    seq = static_cast<Seq*>(&obj->addComponent(ember::TypeRegistry::global().create("SeqProbe")));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame();
  }
};

TEST_F(SequenceTest, RunsToTheFirstWaitInsideTheStartingCall) {
  seq->startSequence("A", seq->scaled(1.0, "a"));
  EXPECT_EQ(seq->steps, std::vector<std::string>{"a:begin"});
}

struct WaitCase {
  const char* name;
  bool real;
  float timeScale;
  int expectEndFrame;  // -1: still waiting after 200 frames
};
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

// SequenceTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SequenceWaits : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWaits, EndFrameFollowsTheClockItWaitsOn) {
  const WaitCase& c = GetParam();
  w.setTimeScale(c.timeScale);
  seq->startSequence("W", c.real ? seq->real(1.0, "w") : seq->scaled(1.0, "w"));
  // Longer than the slowest finishing case, which needs 120 frames, so a missing end step means
  // that the sequence is still waiting.
  frames(200);
  std::string ended;
  for (auto& st : seq->steps)
    if (st.rfind("w:end@", 0) == 0) ended = st;
  if (c.expectEndFrame < 0)
    EXPECT_EQ(ended, "");
  else
    EXPECT_EQ(ended, "w:end@" + std::to_string(c.expectEndFrame));
}

// At scale 0.5 a frame adds 1/120 s of scaled time, so 1 s takes 120 frames; at scale 0 that clock
// stands still. Real waits take 60 frames at either scale.
INSTANTIATE_TEST_SUITE_P(Table, SequenceWaits,
                         ::testing::Values(WaitCase{"scaled_at_1", false, 1.0f, 60},
                                           WaitCase{"scaled_at_half", false, 0.5f, 120},
                                           WaitCase{"scaled_frozen", false, 0.0f, -1},
                                           WaitCase{"real_at_1", true, 1.0f, 60},
                                           WaitCase{"real_frozen_still_runs", true, 0.0f, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, ResumedAfterThePerFrameCallsInStartOrder) {
  seq->startSequence("T1", seq->everyFrame());
  seq->startSequence("A", seq->scaled(0.0, "zero"));
  // Both sequences have already written a step inside their starting calls; clearing leaves only
  // what the frames add. A wait of 0 s still ends in frame 1, not at once.
  seq->steps.clear();
  frames(2);
  EXPECT_EQ(seq->steps,
            (std::vector<std::string>{"update", "tick", "zero:end@1", "update", "tick"}));
}

TEST_F(SequenceTest, StopByNameEndsEveryOneOfThatNameAndOnlyThose) {
  seq->startSequence("A", seq->scaled(1.0, "a1"));
  seq->startSequence("A", seq->scaled(1.0, "a2"));
  auto b = seq->startSequence("B", seq->scaled(1.0, "b"));
  EXPECT_EQ(w.scheduler().countNamed(*seq, "A"), 2u);
  seq->stopSequence("A");
  // One frame more than the wait needs, so B has ended and its handle is stale when it is checked
  // and stopped below.
  frames(61);
  auto has = [&](const std::string& s) {
    return std::count(seq->steps.begin(), seq->steps.end(), s) > 0;
  };
  EXPECT_TRUE(has("b:end@60"));
  EXPECT_FALSE(has("a1:end@60") || has("a2:end@60"));
  EXPECT_FALSE(w.scheduler().running(b));
  // Stopping by handle after it ended is harmless.
  seq->stopSequence(b);
}

TEST_F(SequenceTest, StopByHandleLeavesSiblingsOfTheSameName) {
  auto first = seq->startSequence("A", seq->scaled(1.0, "a1"));
  seq->startSequence("A", seq->scaled(1.0, "a2"));
  seq->stopSequence(first);
  frames(60);
  EXPECT_EQ(std::count(seq->steps.begin(), seq->steps.end(), "a2:end@60"), 1);
  EXPECT_EQ(std::count(seq->steps.begin(), seq->steps.end(), "a1:end@60"), 0);
}

TEST_F(SequenceTest, DeactivationEndsSequencesButDisablingDoesNot) {
  seq->startSequence("A", seq->scaled(0.5, "a"));
  seq->setEnabled(false);
  frames(30);
  EXPECT_EQ(seq->steps.back(), "a:end@30");  // disabled: no update, but the sequence ran

  // Starts in frame 30, so it would have ended in frame 60 had it lived. Switching the parent back
  // on must not revive it, nor the delayed call.
  seq->startSequence("B", seq->scaled(0.5, "b"));
  seq->invoke("ping", 0.25);
  ember::GameObject& parent = w.createObject("Parent");
  obj->setParent(&parent);
  parent.setActive(false);  // an ancestor is enough
  parent.setActive(true);
  frames(60);
  EXPECT_EQ(std::count(seq->steps.begin(), seq->steps.end(), "b:end@60"), 0);
  EXPECT_EQ(seq->pings, 0);
  EXPECT_EQ(w.scheduler().count(), 0u);
}

// A sequence that hides an object ends that object's sequences at once, in the middle of the
// frame's resumes: the sequences due after it in the same frame still run, each once.
TEST_F(SequenceTest, HidingFromASequenceKeepsTheFramesOtherResumes) {
  ember::GameObject& other = w.createObject("Other");
  auto* victim =
      static_cast<Seq*>(&other.addComponent(ember::TypeRegistry::global().create("SeqProbe")));
  seq->startSequence("H", seq->hide(0.1, &other));
  // These wait 5 s, or 300 frames, so within 10 frames only hiding can end them. They sit between
  // H and the sequences A and B in start order, so entries vanish while the later ones are still
  // to be resumed in frame 6.
  for (int i = 0; i < 3; ++i) victim->startSequence("V", victim->scaled(5, "v"));
  seq->startSequence("A", seq->scaled(0.1, "a"));
  seq->startSequence("B", seq->scaled(0.1, "b"));
  frames(10);
  EXPECT_EQ(std::count(seq->steps.begin(), seq->steps.end(), "a:end@6"), 1);
  EXPECT_EQ(std::count(seq->steps.begin(), seq->steps.end(), "b:end@6"), 1);
  EXPECT_EQ(w.scheduler().count(), 0u);
}

TEST_F(SequenceTest, UntilDestroyedSequenceOutlivesHidingButNotDestruction) {
  seq->startSequence("Kept", seq->real(0.5, "kept"), ember::SequenceLife::UntilDestroyed);
  seq->startSequence("Plain", seq->real(0.5, "plain"));
  obj->setActive(false);
  frames(30);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"kept:begin", "plain:begin", "kept:end@30"}));
  obj->setActive(true);
  // Endless and meant to outlive hiding, so a count of 0 below can come only from the destruction.
  seq->startSequence("Kept", seq->everyFrame(), ember::SequenceLife::UntilDestroyed);
  w.destroy(*obj);
  w.frame();
  EXPECT_EQ(w.scheduler().count(), 0u);
}

TEST_F(SequenceTest, DestroyedObjectEndsItsSequencesAndDelayedCalls) {
  seq->startSequence("A", seq->everyFrame());
  // Due in frame 6, so the single frame below cannot have used it up; the count of 0 means it was
  // dropped.
  seq->invoke("ping", 0.1);
  w.destroy(*obj);
  w.frame();
  EXPECT_EQ(w.scheduler().count(), 0u);
}

TEST_F(SequenceTest, DelayedCallRunsOperationByNameAndCanBeCancelled) {
  seq->invoke("ping", 0.5);
  seq->invoke("ping", 1.0);
  frames(30);
  EXPECT_EQ(seq->pings, 1);
  // The second call is due in frame 60. The frames below run on to 90, well past it, and the count
  // must stay at 1.
  seq->cancelInvoke("ping");
  frames(60);
  EXPECT_EQ(seq->pings, 1);
  // An operation the component does not have is logged once, not a crash.
  seq->invoke("nothing", 0.0);
  seq->invoke("nothing", 0.0);
  frames(2);
  EXPECT_EQ(std::count_if(w.log().lines().begin(), w.log().lines().end(),
                          [](const std::string& l) { return l.find("nothing") != l.npos; }),
            1);
}

}  // namespace
