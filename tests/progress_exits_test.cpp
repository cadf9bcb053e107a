// Level exits: which ninja names open them, and when the result screen shows.
#include <gtest/gtest.h>

#include "fixtures/progress/Harness.h"

using progress_test::Harness;

namespace {

struct Exits : Harness {
  Exits() : Harness({{"Level3", "exits.json"}}) {
    load("Level3");
    frames(1);
  }
  // Passes the contact to every component on the exit, so the tests need not know which class
  // handles it.
  void touch(const char* exit, const char* who) {
    for (auto& c : at(exit).components()) c->onTriggerEnter(at(who));
  }
};

}  // namespace

TEST(LevelExits, AcceptedNinjaNames) {
  struct Case {
    const char* exit;
    const char* who;
    bool opens;
  };
  // The sets of names differ by exit: the earth portal also takes "Player2", the fire portal
  // "Playergirl", and both prisons take "Player" alone. One shared name check would break this
  // table.
  const Case cases[] = {
      {"EarthPortal", "Player", true},      {"EarthPortal", "Player2", true},
      {"EarthPortal", "Playergirl", false}, {"EarthPortal", "Hazard", false},
      {"FirePortal", "Player", true},       {"FirePortal", "Playergirl", true},
      {"FirePortal", "Player2", false},     {"FirePortal", "Hazard", false},
      {"Prison", "Player", true},           {"Prison", "Player2", false},
      {"Prison", "Playergirl", false},      {"PrisonFire", "Player", true},
      {"PrisonFire", "Player2", false},     {"PrisonFire", "Hazard", false},
  };
  for (const Case& c : cases) {
    Exits h;
    h.touch(c.exit, c.who);
    // Longer than the three seconds a prison waits, so the same check serves prisons and portals,
    // and a refused name has had time to show a late result.
    h.seconds(3.5);
    EXPECT_EQ(h.active("Result"), c.opens) << c.exit << " / " << c.who;
    const bool portal = std::string(c.exit).find("Portal") != std::string::npos;
    EXPECT_EQ(h.cueCount("enterportal sound", "play"), c.opens && portal ? 1 : 0)
        << c.exit << " / " << c.who;
  }
}

TEST(LevelExits, APortalShowsTheResultAtOnceAndHidesTheNinja015sLater) {
  Exits h;
  h.touch("EarthPortal", "Player");
  EXPECT_TRUE(h.active("Result"));
  EXPECT_FALSE(h.active("Pause"));
  EXPECT_EQ(h.cueCount("enterportal sound", "play"), 1);
  h.frames(8);  // 0.133 s
  EXPECT_TRUE(h.active("Player"));
  // This cue is not the one played on entry. It is stopped together with the hiding, not at the
  // contact.
  EXPECT_EQ(h.cueCount("portal sound", "stop"), 0);
  h.frames(2);  // 0.167 s
  EXPECT_FALSE(h.active("Player"));
  EXPECT_EQ(h.cueCount("portal sound", "stop"), 1);
}

TEST(LevelExits, APrisonHidesTheKeyAtOnceAndShowsTheResultAfter3sOfRunningTime) {
  Exits h;
  h.touch("Prison", "Player");
  EXPECT_FALSE(h.active("Key"));
  EXPECT_FALSE(h.active("Result"));
  h.seconds(1);
  h.w.setTimeScale(0);
  h.seconds(10);  // paused: the wait stands still
  EXPECT_FALSE(h.active("Result"));
  h.w.setTimeScale(1);
  h.frames(115);  // 2.92 s of running time so far
  EXPECT_FALSE(h.active("Result"));
  // 60 + 115 + 10 = 185 frames of running time, or 3.08 s; the 600 paused frames count for
  // nothing.
  h.frames(10);
  EXPECT_TRUE(h.active("Result"));
}

TEST(LevelExits, TheWaitEndsWithTheExitsObject) {
  Exits h;
  h.touch("Prison", "Player");
  h.seconds(1);
  // The wait belongs to the exit's object. Anything that switches it off within the three seconds
  // also loses the result screen.
  h.at("Prison").setActive(false);
  h.seconds(3);
  EXPECT_FALSE(h.active("Result"));
}
