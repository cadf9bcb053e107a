// The records the dump carries (sound cues, log lines) stay bounded over any run, and a cue that
// repeats every frame is one entry with a count.
#include <gtest/gtest.h>

#include <memory>

#include "engine/automation/StateDump.h"
#include "engine/media/Audio.h"
#include "engine/replay/Recording.h"
#include "engine/scene/Engine.h"

using namespace ember;

namespace {

// Gives each test its own engine and attaches sound sources to it by hand, without loading a
// scene. The name passed to cue() is the one that later appears in the audio records, and owner_
// is the link from the source back to the object bearing it. Tests step the engine with frame()
// and call the sources in between, so the frame numbers in the records follow from the loop
// counts. The object owns the source, so the returned reference is good only while that object
// lives.
struct Cues {
  Engine w{WorldConfig{"", "", 1}};
  AudioSource& cue(const char* name) {
    GameObject& o = w.createObject(name);
    o.audio = std::make_unique<AudioSource>();
    o.audio->owner_ = &o;
    return *o.audio;
  }
};

}  // namespace

TEST(Records, ACueRepeatedInConsecutiveFramesIsOneEntryWithACount) {
  Cues c;
  AudioSource& run = c.cue("run sound");
  AudioSource& jump = c.cue("jump sound");
  for (int i = 0; i < 300; ++i) {
    c.w.frame();
    run.play();
    // Plays at i = 0, 100 and 200, which are frames 1, 101 and 201: too far apart to merge, so
    // they become entries 1 to 3.
    if (i % 100 == 0) jump.play();  // another cue between the repeats
  }
  c.w.frame();  // a frame without it ends the repeat
  c.w.frame();
  run.play();
  run.stop();  // another action is its own entry
  // The volume change takes an entry of its own, number 6, so the last play is number 7.
  run.setVolume(0.5f);
  c.w.frame();
  run.play();  // another volume too
  const auto& r = c.w.audio().records();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0].cue, "run sound");
  EXPECT_EQ(r[0].frame, 1u);
  EXPECT_EQ(r[0].repeat, 300u);
  EXPECT_EQ(r[1].cue, "jump sound");
  EXPECT_EQ(r[1].repeat, 1u);
  EXPECT_EQ(r[4].frame, 302u) << "after a gap, a new entry";
  EXPECT_EQ(r[4].repeat, 1u);
  EXPECT_EQ(r[5].action, "stop");
  EXPECT_EQ(r[7].volume, 0.5f);

  const nlohmann::json dump = stateDump(c.w);
  EXPECT_EQ(dump["sounds"][0]["repeat"], 300);
  EXPECT_FALSE(dump["sounds"][1].contains("repeat"));
  EXPECT_FALSE(dump.contains("soundsDropped"));
}

TEST(Records, ACuePlayedTwiceAFrameIsTwoEntriesThatKeepEveryPlay) {
  Cues c;
  AudioSource& run = c.cue("run sound");
  for (int i = 0; i < 100; ++i) {
    c.w.frame();
    run.play();  // the controller checks the ground twice a frame
    run.play();
  }
  const auto& r = c.w.audio().records();
  // Two plays in one frame never share an entry, so frame 1 opens both and each later frame adds
  // one play to each. The sum is checked so that no play goes missing.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].repeat + r[1].repeat, 200u);
  EXPECT_EQ(r[1].frame, 1u);
}

TEST(Records, LongRunsKeepTheLatestEntriesAndCountTheDropped) {
  Cues c;
  AudioSource& hit = c.cue("hit sound");
  // Past twice the kept amount, so old entries must have been dropped by the end of the run.
  const size_t total = 2 * Audio::kKeptRecords + 123;
  for (size_t i = 0; i < total; ++i) {
    c.w.frame();
    if (i % 2)
      hit.play();
    else
      hit.stop();  // a new entry every frame
    c.w.log().line("line " + std::to_string(i));
  }
  const Audio& a = c.w.audio();
  EXPECT_GE(a.records().size(), Audio::kKeptRecords);
  // The size may lie anywhere between one and two times the limit, which lets old entries be
  // dropped in batches instead of one per frame.
  EXPECT_LE(a.records().size(), 2 * Audio::kKeptRecords);
  EXPECT_EQ(a.recordsDropped() + a.records().size(), total);
  EXPECT_EQ(a.records().back().frame, total);
  // With one entry per frame from frame 1, dropping 10 entries would leave frame 11 at the front.
  EXPECT_EQ(a.records().front().frame, a.recordsDropped() + 1) << "oldest first, none lost between";
  const Log& log = c.w.log();
  EXPECT_GE(log.lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.dropped() + log.lines().size(), total);
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(total - 1));

  const nlohmann::json dump = stateDump(c.w);
  EXPECT_EQ(dump["soundsDropped"], a.recordsDropped());
  EXPECT_EQ(dump["logDropped"], log.dropped());
  EXPECT_EQ(dump["sounds"].size(), a.records().size());
}

TEST(Records, TheDumpIsWrittenEntryByEntryExactlyAsAWholeDocument) {
  Cues c;
  AudioSource& hit = c.cue("hit sound");
  c.w.log().line("a line with \"quotes\" and\ttabs");
  // The first pass covers an empty sound list. In the second, the extra frame after each play
  // leaves a gap, so three plays make three entries rather than one with a count.
  for (int n : {0, 3}) {
    for (int i = 0; i < n; ++i) {
      c.w.frame();
      hit.play();
      c.w.frame();
    }
    for (int indent : {-1, 1, 2}) {
      const nlohmann::json whole = stateDump(c.w);
      EXPECT_EQ(stateDumpText(c.w, indent),
                whole.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace))
          << n << " sounds, indent " << indent;
    }
    nlohmann::json noClock = stateDump(c.w);
    // The digest leaves out the wall clock, which differs between otherwise equal runs, and hashes
    // the compact text of the rest.
    noClock.erase("realtime");
    EXPECT_EQ(stateDigest(c.w), fnv1a(noClock.dump()));
  }
}
