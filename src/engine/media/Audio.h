// Sound: audio sources on objects, two mixer groups with named parameters in decibels, and a
// record of every cue action (headless) or a back end that plays them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Parts.h"
#include "engine/scene/World.h"

namespace ember {

class AudioSource {
 public:
  std::string clip;  // sound catalogue name
  float volume = 1;  // 0..1
  bool loop = false;
  std::string group;  // mixer group: "Music" or "SFX" (empty: none)
  bool playOnAwake = false;

  void play();
  void stop();
  void pause();
  void resume();  // the un-pause
  void setVolume(float v);
  bool isPlaying() const { return playing_ && !paused_; }

  bool playing_ = false;
  bool paused_ = false;
  GameObject* owner_ = nullptr;
};

// Scene data "audio": {"clip": NAME, "volume": 0..1, "loop", "group": "Music"|"SFX",
// "playOnAwake"}.
extern const PartOps kAudioPart;

struct SoundRecord {
  uint64_t frame;
  std::string cue;     // the object's name
  std::string action;  // play, stop, pause, resume, volume
  float volume;        // effective: source volume x mixer group gain
  // The same cue, action and volume in each of the frames frame .. frame + repeat - 1 (a cue
  // restarted every frame is one entry).
  uint32_t repeat = 1;
};

// What actually makes noise; the headless build has none.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void apply(const AudioSource& src, std::string_view action, float effectiveVolume) = 0;
  virtual void pauseAll(bool paused) = 0;
  // A long task on the frame thread comes next (a scene load): a back end that mixes on that
  // thread (the browser's) mixes ahead now, so that the sound plays on through it.
  virtual void mixAhead() {}
};

// Hears of every cue action as it happens (drawn-only effects: a coin's sound, a portal's); it
// only reads.
class CueWatcher {
 public:
  virtual ~CueWatcher() = default;
  virtual void cueAction(const AudioSource& src, std::string_view action) = 0;
};

class Audio {
 public:
  explicit Audio(World& world);
  // Mixer parameters in decibels ("BgmVol", "SfxVol", ...); each mixer group follows one.
  void setMixerParameter(std::string_view name, float db);
  float mixerParameter(std::string_view name) const;
  void bindGroup(std::string group, std::string parameter);  // group gain follows parameter
  float effectiveVolume(const AudioSource& s) const;
  void record(const AudioSource& s, std::string_view action);
  // The record, for tests and the state dump, oldest first: at least the latest kKeptRecords
  // entries (base/Records.h); older ones are dropped and counted. A player's window
  // session turns it off unless a dump or a script reads it.
  static constexpr size_t kKeptRecords = 20000;
  const std::vector<SoundRecord>& records() const { return records_; }
  uint64_t recordsDropped() const { return dropped_; }
  void setRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  void setBackend(AudioBackend* b) { backend_ = b; }
  void beforeLongTask() {
    if (backend_) backend_->mixAhead();
  }
  // At most one watcher (null: none).
  void setWatcher(CueWatcher* w) { watcher_ = w; }
  CueWatcher* watcher() const { return watcher_; }

 private:
  World& world_;
  std::map<std::string, float, std::less<>> params_;
  std::map<std::string, std::string, std::less<>> groupParam_;
  std::vector<SoundRecord> records_;
  uint64_t dropped_ = 0;
  // By cue and action, the entries that repeats in the next frame extend: the k-th time a frame
  // records it extends the entry of the k-th time in the frame before (a cue played twice a frame
  // is two entries). Entry numbers count the dropped ones too.
  struct Repeats {
    uint64_t frame = 0;
    uint32_t times = 0;  // in that frame so far
    std::vector<uint64_t> entries;
  };
  // By cue, then by action (play, stop, pause, resume, volume).
  std::map<std::string, std::array<Repeats, 5>, std::less<>> repeats_;
  AudioBackend* backend_ = nullptr;
  CueWatcher* watcher_ = nullptr;
  bool recording_ = true;
};

// The cue named `name` (an object with an audio source), or null; a miss is logged once.
AudioSource* soundCue(World& world, std::string_view name);

}  // namespace ember
