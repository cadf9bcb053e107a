// The recording file: every kind of record read back as written, a file cut at any byte read up
// to its last whole frame (never past the bytes it has), damage and newer versions refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/replay/ContentHash.h"
#include "engine/replay/Recording.h"

namespace {

using ember::parseRecording;
using ember::ReadStatus;
using ember::RecordedEvent;
using ember::Recording;
using ember::RecordKind;

// Fields a kind does not use keep their defaults here, and expectSame compares those too, so a
// value leaking from one record into another shows up.
RecordedEvent ev(RecordKind k, uint64_t frame) {
  RecordedEvent e;
  e.kind = k;
  e.frame = frame;
  return e;
}

// What a reader should have once this mark is whole in the file. eventsBefore counts from the
// start of the file, not from the previous mark.
struct Mark {
  size_t endsAt;  // byte offset just past the mark
  uint64_t frame;
  size_t eventsBefore;
};

// The written bytes beside the values they were made from, so a test can compare a parse with what
// went in.
struct Sample {
  ember::RecordingHeader header;
  size_t headerEnd = 0;
  std::vector<RecordedEvent> events;
  std::vector<Mark> marks;
  ember::RecordingEnd end;
  std::string bytes;
};

// A file with every kind of record, frame gaps below, at and far above the tag's 4 bits, and
// marks between them.
Sample sample() {
  Sample s;
  s.header.contentHash = 0x0123456789abcdefull;
  // Bit 40 is lost if the seed passes through 32 bits.
  s.header.seed = 1ull << 40;
  s.header.startScene = "Level1";
  s.header.wallClock = 638000000000000000ull;
  s.header.flags = ember::kRecordedSounds;
  s.header.store = {{"CoinsAmount", int32_t{-7}},
                    {"Level1", int32_t{1}},
                    {"Level1_lifeScoreCount", int32_t{3}},
                    {"SfxVolume", 0.25f},
                    {"lastRewardOpen", std::string("63800 0000")}};
  s.header.log = {"store: a line from the start"};

  RecordedEvent key = ev(RecordKind::Key, 0);
  key.key = 2, key.down = true, key.source = 3;
  RecordedEvent release = ev(RecordKind::Key, 14);
  release.key = ember::kEveryKey, release.source = 1;  // every key of the gamepad
  // y is no multiple of 1/16, so this position cannot be stored as grid steps and must come back
  // as the exact floats.
  RecordedEvent finger = ev(RecordKind::Pointer, 15);
  finger.op = 1, finger.pointer = 3, finger.x = -612.375f, finger.y = 1e-3f;
  // In steps of 1/16, x is 1608 and y is -49, so a negative step count is covered as well.
  RecordedEvent touch = ev(RecordKind::Pointer, 15);  // on the 1/16 grid: stored as steps
  touch.op = 0, touch.pointer = 20, touch.x = 100.5f, touch.y = -3.0625f;
  // Only x moves, by 0.5 or eight steps, while y stays where it was.
  RecordedEvent drag = touch;
  drag.op = 1, drag.x = 101.0f;
  // The slot needs more than 16 bits and the generation more than a signed 32-bit number holds.
  RecordedEvent on = ev(RecordKind::Pointer, 15);
  on.op = 3, on.pointer = 1, on.slot = 70000, on.generation = 4000000000u;
  on.text = "Canvas/Touch/Controls/tombollompat";
  RecordedEvent click = ev(RecordKind::Pointer, 200);
  click.op = 4, click.pointer = 1, click.ahead = 2;
  // The double space has to survive, so the text cannot be split into words and joined again.
  RecordedEvent cmd = ev(RecordKind::Command, 5000000);
  cmd.text = "store set Name text two  words";
  // Same frame as the command before it: a gap of zero, where only file order tells which came
  // first.
  RecordedEvent focus = ev(RecordKind::Focus, 5000000);
  focus.down = true;
  RecordedEvent clock = ev(RecordKind::Clock, 5000001);
  clock.ticks = ~0ull;
  // The frame count equals the last mark's, so a complete file and one cut just after that mark
  // report the same wholeFrames.
  s.end = {5000002, 3, 0xfeedfacecafebeefull, "Level1 finished lives=3 frames=1916"};

  ember::RecordWriter w;
  w.beginFile(s.header);
  s.headerEnd = w.bytes().size();
  auto add = [&](const RecordedEvent& e) {
    w.event(e);
    s.events.push_back(e);
  };
  // The size is taken after the mark is written, since a cut inside the mark must not count it.
  auto mark = [&](uint64_t frame) {
    w.mark(frame);
    s.marks.push_back({w.bytes().size(), frame, s.events.size()});
  };
  // Events go in by rising frame, and each mark's frame lies past the events before it. The marks
  // at 1, 30, 210 and 5000002 have 1, 6, 7 and 10 events before them.
  add(key);
  mark(1);
  add(release);
  add(finger);
  add(touch);
  add(drag);
  add(on);
  mark(30);
  add(click);
  mark(210);
  add(cmd);
  add(focus);
  add(clock);
  mark(5000002);
  w.end(s.end);
  s.bytes = w.bytes();
  return s;
}

// Positions are compared exactly, without a tolerance: storing them must lose nothing.
void expectSame(const RecordedEvent& a, const RecordedEvent& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.source, b.source);
  EXPECT_EQ(a.down, b.down);
  EXPECT_EQ(a.op, b.op);
  EXPECT_EQ(a.ahead, b.ahead);
  EXPECT_EQ(a.pointer, b.pointer);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.slot, b.slot);
  EXPECT_EQ(a.generation, b.generation);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.ticks, b.ticks);
}

TEST(RecordingFile, EveryRecordReadsBackAsWritten) {
  const Sample s = sample();
  Recording r;
  uint32_t version = 0;
  std::string why;
  ASSERT_EQ(parseRecording(s.bytes, r, version, why), ReadStatus::Ok) << why;
  EXPECT_EQ(version, ember::kRecordingVersion);
  EXPECT_EQ(r.status, Recording::Status::Complete);
  EXPECT_EQ(r.header.contentHash, s.header.contentHash);
  EXPECT_EQ(r.header.seed, s.header.seed);
  EXPECT_EQ(r.header.startScene, s.header.startScene);
  EXPECT_EQ(r.header.wallClock, s.header.wallClock);
  EXPECT_EQ(r.header.flags, s.header.flags);
  EXPECT_EQ(r.header.store, s.header.store);
  EXPECT_EQ(r.header.log, s.header.log);
  const std::vector<RecordedEvent> events = ember::allEvents(r);
  ASSERT_EQ(events.size(), s.events.size());
  for (size_t i = 0; i < s.events.size(); ++i) expectSame(events[i], s.events[i]);
  EXPECT_EQ(r.wholeFrames, s.end.frames);
  EXPECT_EQ(r.end.exitCode, s.end.exitCode);
  EXPECT_EQ(r.end.digest, s.end.digest);
  EXPECT_EQ(r.end.result, s.end.result);
}

TEST(RecordingFile, CutAtAnyByteReadsUpToItsLastMark) {
  const Sample s = sample();
  uint32_t version = 0;
  std::string why;
  // n stops one short of the full size, so even the longest cut lacks a byte and must read as
  // Truncated, not Complete.
  for (size_t n = 0; n < s.bytes.size(); ++n) {
    Recording r;
    const ReadStatus st = parseRecording(std::string_view(s.bytes).substr(0, n), r, version, why);
    if (n < s.headerEnd) {
      EXPECT_NE(st, ReadStatus::Ok) << "cut at " << n << " inside the header";
      continue;
    }
    ASSERT_EQ(st, ReadStatus::Ok) << "cut at " << n << ": " << why;
    ASSERT_EQ(r.status, Recording::Status::Truncated) << "cut at " << n;
    // Before the first mark is whole, the expected result is frame 0 and no events, even if the
    // key's record is already there.
    EXPECT_FALSE(r.damage.empty());
    // Whole up to the last mark it has: that mark's frame, and exactly the events before it.
    Mark last{0, 0, 0};
    // Marks are in file order, so the last match wins. A cut after the click but before mark 210
    // still expects frame 30 and 6 events.
    for (const Mark& m : s.marks)
      if (m.endsAt <= n) last = m;
    EXPECT_EQ(r.wholeFrames, last.frame) << "cut at " << n;
    const std::vector<RecordedEvent> events = ember::allEvents(r);
    // Stops here on a mismatch, because the loop below indexes s.events by the parsed count.
    ASSERT_EQ(events.size(), last.eventsBefore) << "cut at " << n;
    for (size_t i = 0; i < events.size(); ++i) expectSame(events[i], s.events[i]);
  }
}

TEST(RecordingFile, DamagedNewerAndForeignFilesAreRefused) {
  const Sample s = sample();
  Recording r;
  uint32_t version = 0;
  std::string why;

  std::string flipped = s.bytes;
  flipped[flipped.size() / 2] ^= 0x01;  // inside the records: the checksum catches it
  EXPECT_EQ(parseRecording(flipped, r, version, why), ReadStatus::Damaged);

  // One byte after the end record is damage, not something to skip.
  std::string extra = s.bytes + "x";
  EXPECT_EQ(parseRecording(extra, r, version, why), ReadStatus::Damaged);

  std::string newer = s.bytes;
  newer[ember::kRecordingMagic.size()] = static_cast<char>(ember::kRecordingVersion + 1);
  EXPECT_EQ(parseRecording(newer, r, version, why), ReadStatus::NewerVersion);
  EXPECT_EQ(version, ember::kRecordingVersion + 1);
  EXPECT_NE(why.find("version " + std::to_string(ember::kRecordingVersion + 1)), std::string::npos)
      << why;

  EXPECT_EQ(parseRecording("{\"frame\": 1}", r, version, why), ReadStatus::NotARecording);
  // An empty file has no magic, so it counts as foreign rather than as a recording cut short.
  EXPECT_EQ(parseRecording("", r, version, why), ReadStatus::NotARecording);
}

// A recording names its content by a hash: scene data changes it, a font does not (the browser's
// font is cut to the glyphs the game shows, and replays the same runs).
TEST(RecordingFile, TheContentHashFollowsTheGameNotItsFont) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("hash-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "fonts");
  fs::create_directories(dir / "scenes");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next hash.
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  auto hash = [&] {
    uint64_t h = 0;
    std::string error;
    EXPECT_TRUE(ember::contentHash(dir.string(), h, error)) << error;
    return h;
  };
  write("scenes/a.json", "{}");
  write("fonts/f.ttf", "all the glyphs");
  const uint64_t first = hash();
  write("fonts/f.ttf", "some");
  EXPECT_EQ(hash(), first);
  // The same JSON value with one more space: the hash follows the file's bytes, not their parsed
  // meaning.
  write("scenes/a.json", "{ }");
  EXPECT_NE(hash(), first);
  fs::remove_all(dir);
}

}  // namespace
