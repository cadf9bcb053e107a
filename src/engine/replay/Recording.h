// A recorded session: what a replay needs to play a run again exactly, and its file format.
//
// The engine is deterministic (fixed 1/60 s frame, seeded random numbers, a wall clock that
// follows the logic frames while recording), so a run is its start plus every input that came
// from outside the frame loop: keys from every source, pointer and finger events in screen
// units (the 1280x720 reference picture as the engine received them), presses on objects,
// focus loss and return, the automation's own commands (time scale, clock, store, calls,
// sliders, loads) and wall-clock corrections of a live window.
//
// File (all integers little-endian; "varint" is LEB128, "zigzag" a signed varint):
//   "EMBERREC"  varint format version  varint header length  header
//   header: u64 content hash, varint seed, text start scene, u64 wall clock at start (ticks),
//           varint flags, screen, varint store entries {varint length of the beginning shared with
//           the previous key, text rest of the key, u8 kind, int zigzag | f32 | text},
//           varint log lines {text}
//   records: u8 tag = kind (low 4 bits) | frame delta (high 4 bits; 15: a varint of delta - 15
//            follows), then the kind's payload. The frame is the count of logic frames done
//            when the input came; it applies before the next frame.
//     Mark      none: every frame up to this count is complete (written every half second)
//     Key       u8 key | down << 3 | source << 4 (key 7: every key of the source let go)
//     Pointer   u8 op | (phases ahead - 1) << 3 | pointer << 4 (pointer 15: a varint of
//               pointer - 15 follows), then by op:
//               0-2 down, move, up on the 1/16-unit grid (Input keeps positions there): zigzag
//                   x and y in 1/16 units, each less the pointer's last such position
//               5-7 down, move, up anywhere: f32 x, f32 y
//               3   a press on an object: varint slot, varint generation, text path (the
//                   replay checks that the object there has that path)
//               4   its release: nothing
//     Command   text: an automation command line, run again as it was
//     Focus     u8 1 = focus returned, 0 = lost
//     Clock     u64 wall clock set to (ticks)
//     Screen    the screen the layout now follows (a window resized, turned, moved)
//     End       varint frames, zigzag exit code, u64 final state digest, text result line,
//               u64 checksum (FNV-1a of every byte before it)
//   A text is a varint length and its UTF-8 bytes. A screen is f32 width, height, safe-area
//   left, top, right, bottom, dpi (ScreenMetrics).
//
// A file without its End record was cut short (a crash, a full disk, the size limit): it is
// whole up to its last Mark, and replays that far only when asked to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ScreenLayout.h"
#include "engine/store/Prefs.h"

namespace ember {

constexpr uint32_t kRecordingVersion = 1;
constexpr uint8_t kEveryKey = 7;  // a Key record's key: every key of the source let go
constexpr std::string_view kRecordingMagic = "EMBERREC";
// Frames between two marks: how much a crash can lose at most (0.5 s of play).
constexpr uint64_t kRecordingMarkEvery = 30;

// What the recorder can write, and so all that a reader takes: a file is outside input, and
// every count and length it gives is checked before it costs memory.
constexpr uint64_t kMaxRecordingBytes = 64u << 20;  // a recording stops growing here (hours)
constexpr uint64_t kMaxRecordedLogLines = 4096;     // lines logged before the first scene
constexpr uint64_t kMaxRecordedPointer = 4095;  // mouse 0, fingers, shortcuts 1000+, script 2000+
constexpr int kMaxRecordedExitCode = 125;       // the exit codes a run has (0 to 3 today)

enum class RecordKind : uint8_t { Mark, Key, Pointer, Command, Focus, Clock, Screen, End = 15 };

// Header flags.
constexpr uint32_t kRecordedSounds = 1;  // the run kept its sound-cue record (dump, script)
constexpr uint32_t kAdsFromContent = 2;  // the ad settings came from the content folder given

struct RecordingHeader {
  uint64_t contentHash = 0;
  uint64_t seed = 1;
  std::string startScene;
  uint64_t wallClock = 0;  // ticks at frame 0
  uint32_t flags = 0;
  ScreenMetrics screen;  // the layout's screen at frame 0
  std::vector<std::pair<std::string, Prefs::Value>> store;
  std::vector<std::string> log;  // lines logged before the first scene (store, settings)
};

// One input, as it reached the engine.
struct RecordedEvent {
  RecordKind kind = RecordKind::Mark;
  uint64_t frame = 0;  // logic frames done when it came
  // Key
  uint8_t key = 0, source = 0;
  bool down = false;  // Key; Focus: focus is back
  // Pointer
  uint8_t op = 0, ahead = 1;
  int pointer = 0;
  float x = 0, y = 0;
  uint32_t slot = 0, generation = 0;
  // Command: the line; Pointer: the pressed object's path
  std::string text;
  // Clock
  uint64_t ticks = 0;
  // Screen
  ScreenMetrics screen;
};

struct RecordingEnd {
  uint64_t frames = 0;
  int exitCode = 0;
  uint64_t digest = 0;
  std::string result;  // the line the run printed as its result (the bot's), or empty
};

struct Recording {
  enum class Status { Complete, Truncated };
  Status status = Status::Complete;
  RecordingHeader header;
  // The records' bytes (read with RecordCursor), checked whole: up to the end record, or up to
  // the last mark when truncated.
  std::string records;
  uint64_t wholeFrames = 0;  // frames known complete (the end's, or the last mark's)
  RecordingEnd end;          // when complete
  std::string damage;        // why reading stopped early, for a truncated file
};

// The records of a read recording, one at a time, in order (marks left out): a replay holds the
// file's bytes, never a decoded copy of every record.
class RecordCursor {
 public:
  using Grid = std::map<int, std::pair<int64_t, int64_t>>;  // each pointer's last grid position
  explicit RecordCursor(const Recording& r) : bytes_(r.records) {}
  // The next record; false after the last one.
  bool next(RecordedEvent& e);

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  uint64_t frame_ = 0;
  Grid grid_;
};
// Every record at once (tests, tools).
std::vector<RecordedEvent> allEvents(const Recording& r);

// --- writing

// Appends records; `checksum()` covers every byte appended so far.
class RecordWriter {
 public:
  std::string& bytes() { return out_; }
  const std::string& bytes() const { return out_; }
  void clear() { out_.clear(); }

  void beginFile(const RecordingHeader& h);
  void event(const RecordedEvent& e);  // its frame must not be before the last record's
  void mark(uint64_t frame);
  void end(const RecordingEnd& e);
  uint64_t lastFrame() const { return last_; }

 private:
  void tag(RecordKind k, uint64_t frame);
  void put(std::string_view b);
  void byte(uint8_t b) { put(std::string_view(reinterpret_cast<const char*>(&b), 1)); }
  void varint(uint64_t v);
  void u64(uint64_t v);
  void f32(float v);
  void text(std::string_view s);
  void screen(const ScreenMetrics& m);

  std::string out_;
  uint64_t last_ = 0;
  uint64_t sum_ = 0xcbf29ce484222325ull;             // FNV-1a 64 offset basis
  std::map<int, std::pair<int64_t, int64_t>> grid_;  // each pointer's last position, 1/16 units
};

// --- reading

enum class ReadStatus { Ok, Unreadable, NotARecording, NewerVersion, Damaged };

// Parses a whole file's bytes. Ok also for a truncated recording (status Truncated, the reason in
// `damage`); NewerVersion with the file's version in `version`; Damaged when even the header is
// incomplete or beyond the limits above, or a complete file fails its checksum. Never throws
// but for memory, and then only within the limits.
ReadStatus parseRecording(std::string_view bytes, Recording& out, uint32_t& version,
                          std::string& why);
// Unreadable for what is not a regular file (a FIFO, a device, a directory), one beyond
// kMaxRecordingBytes, or a read error.
ReadStatus readRecordingFile(const std::string& file, Recording& out, uint32_t& version,
                             std::string& why);

// The wall clock at the start of the recording `file` (its header's), read from its first bytes
// without following a link; false for what is not a readable recording of a regular file.
bool recordingStartTime(const std::string& file, uint64_t& ticks);

// --- identity

// FNV-1a 64 of `data`, continuing from `h`.
uint64_t fnv1a(std::string_view data, uint64_t h = 0xcbf29ce484222325ull);

}  // namespace ember
