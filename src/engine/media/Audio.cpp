/*
 * Turns actions on audio sources into calls to an optional back end and watcher, and into a
 * compact record. Each source method changes its own flags or volume first and then, if it has an
 * owner, reports through the world's Audio::record(). That computes the effective volume from the
 * source and its group's decibel parameter, informs the listeners, and folds actions repeated in
 * consecutive frames into one entry. The closing functions read sources from scene data and copy
 * them for templates.
 */
#include "engine/media/Audio.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Records.h"
#include "engine/content/Assets.h"
#include "engine/content/PartReader.h"
#include "engine/scene/Engine.h"

namespace ember {

Audio::Audio(World& world) : world_(world) {}

// Only stores the value; it takes effect the next time effectiveVolume() is computed.
void Audio::setMixerParameter(std::string_view name, float db) {
  auto it = params_.find(name);
  if (it == params_.end())
    params_.emplace(std::string(name), db);
  else
    it->second = db;
}

// A parameter never set reads as 0 dB, which is a gain of 1, so its group plays unchanged.
float Audio::mixerParameter(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? 0.0f : it->second;
}

void Audio::bindGroup(std::string group, std::string parameter) {
  groupParam_[std::move(group)] = std::move(parameter);
}

float Audio::effectiveVolume(const AudioSource& s) const {
  float gain = 1;
  auto g = groupParam_.find(s.group);
  if (g != groupParam_.end()) {
    // Decibels to a linear gain; -80 dB and below is silence.
    const float db = mixerParameter(g->second);
    // At -20 dB the gain is 10^-1 = 0.1, so a source at volume 0.5 comes out at 0.05. A group
    // bound to no parameter keeps gain 1.
    gain = db <= -80 ? 0.0f : std::pow(10.0f, db / 20.0f);
  }
  return s.volume * gain;
}

void Audio::record(const AudioSource& s, std::string_view action) {
  const float v = effectiveVolume(s);
  if (backend_) backend_->apply(s, action, v);
  if (watcher_) watcher_->cueAction(s, action);
  // The back end and watcher have been served by now; switching recording off stops only the
  // bookkeeping below.
  if (!recording_) return;
  const uint64_t frame = world_.time().frame();
  static const std::string kNoCue;
  const std::string& cue = s.owner_ ? s.owner_->name() : kNoCue;
  static constexpr std::string_view kActions[] = {"play", "stop", "pause", "resume", "volume"};
  // The position in this list is the index into the cue's Repeats array, so both must keep the
  // same length and order. An unlisted action gives 5, one past the end.
  const size_t a = static_cast<size_t>(std::find(std::begin(kActions), std::end(kActions), action) -
                                       std::begin(kActions));
  auto byCue = repeats_.find(std::string_view(cue));
  if (byCue == repeats_.end()) byCue = repeats_.emplace(cue, std::array<Repeats, 5>{}).first;
  if (a >= byCue->second.size()) {  // no action of the record's: kept as it comes
    dropOldest(records_, kKeptRecords, dropped_);
    records_.push_back({frame, cue, std::string(action), v});
    return;
  }
  Repeats& rep = byCue->second[a];
  if (rep.frame != frame) rep.frame = frame, rep.times = 0;
  // k numbers this action's occurrences within the frame, from 0; the line above restarts it when
  // the frame changes.
  const size_t k = rep.times++;
  // Entry numbers keep counting across drops, so one below dropped_ is gone. With 100 dropped,
  // entry 105 is records_[5].
  if (k < rep.entries.size() && rep.entries[k] >= dropped_) {
    SoundRecord& r = records_[static_cast<size_t>(rep.entries[k] - dropped_)];
    // An entry from frame 10 with repeat 3 covers 10 to 12 and can grow only in frame 13; a gap or
    // another volume starts a new entry.
    if (r.frame + r.repeat == frame && r.volume == v && r.repeat < UINT32_MAX) {
      ++r.repeat;
      return;
    }
  }
  dropOldest(records_, kKeptRecords, dropped_);
  records_.push_back({frame, cue, std::string(action), v});
  if (rep.entries.size() <= k) rep.entries.resize(k + 1);
  // Computed after dropping and appending, since both change the terms of the sum.
  rep.entries[k] = dropped_ + records_.size() - 1;
}

// Flags change before the report, so the back end sees the new state. Playing again while already
// playing is reported too.
void AudioSource::play() {
  playing_ = true;
  paused_ = false;
  if (owner_) owner_->world().audio().record(*this, "play");
}
void AudioSource::stop() {
  playing_ = false;
  // Clearing the pause as well leaves nothing for a later resume() to continue.
  paused_ = false;
  if (owner_) owner_->world().audio().record(*this, "stop");
}
void AudioSource::pause() {
  // Pausing a stopped source changes no flag, though the action is still reported.
  if (playing_) paused_ = true;
  if (owner_) owner_->world().audio().record(*this, "pause");
}
void AudioSource::resume() {
  if (playing_) paused_ = false;
  if (owner_) owner_->world().audio().record(*this, "resume");
}
void AudioSource::setVolume(float v) {
  // Limited to 0..1, so 1.5 is stored and reported as 1.
  volume = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (owner_) owner_->world().audio().record(*this, "volume");
}

// Callers must handle null. The object keeps ownership of the source returned.
AudioSource* soundCue(World& world, std::string_view name) {
  GameObject* o = world.find(name);
  if (!o || !o->audio) {
    world.log().once("sound cue \"" + std::string(name) + "\" is missing from the scene");
    return nullptr;
  }
  return o->audio.get();
}

// --- the part in scene data and template copies

namespace {

bool readAudio(PartReader& r, GameObject& o) {
  auto a = std::make_unique<AudioSource>();
  a->owner_ = &o;
  if (!r.known({"clip", "volume", "loop", "group", "playOnAwake"}) || !r.text("clip", a->clip) ||
      !r.number("volume", a->volume, limits::kUnit) || !r.flag("loop", a->loop) ||
      !r.text("group", a->group) || !r.flag("playOnAwake", a->playOnAwake))
    return false;
  if (!a->clip.empty() && !r.world().assets().has("clip", a->clip))
    return r.fail("clip", "no sound clip named '" + limits::shortText(a->clip) +
                              "' in the sound catalogue (content/sound/clips.json)");
  // Handed over only after all checks, so a failed read leaves the object's audio as it was.
  o.audio = std::move(a);
  return true;
}

void copyAudio(const GameObject& src, GameObject& dst) {
  dst.audio = std::make_unique<AudioSource>(*src.audio);
  dst.audio->owner_ = &dst;
  // The copy takes the settings but starts silent; the flags are set directly, so no stop is
  // reported.
  dst.audio->playing_ = dst.audio->paused_ = false;
}

}  // namespace

constinit const PartOps kAudioPart{"audio",   readAudio, nullptr, partPresent<&GameObject::audio>,
                                   copyAudio, nullptr,   nullptr};

}  // namespace ember
