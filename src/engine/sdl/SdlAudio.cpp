#include "engine/sdl/SdlAudio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/content/Assets.h"
#include "engine/media/SoundSynth.h"
#include "engine/scene/Engine.h"

namespace ember::sdl {

namespace {
constexpr int kChannels = 64;

// A mono 16-bit WAV image of `pcm`, so SDL_mixer converts it to whatever the device wants.
std::vector<Uint8> wav(const std::vector<float>& pcm, int rate) {
  // Two bytes a sample after a 44-byte header: 100 samples give 200 data bytes, a 244-byte image
  // and a RIFF size field of 236.
  const Uint32 data = static_cast<Uint32>(pcm.size() * 2);
  std::vector<Uint8> out(44 + data);
  auto put32 = [&](size_t at, Uint32 v) { std::memcpy(&out[at], &v, 4); };  // little-endian host
  auto put16 = [&](size_t at, Uint16 v) { std::memcpy(&out[at], &v, 2); };
  std::memcpy(&out[0], "RIFF", 4);
  put32(4, 36 + data);
  std::memcpy(&out[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, static_cast<Uint32>(rate));
  put32(28, static_cast<Uint32>(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&out[36], "data", 4);
  put32(40, data);
  // Full scale is 32767, so 1.0 becomes 32767 and -0.5 becomes -16384.
  for (size_t i = 0; i < pcm.size(); ++i)
    put16(44 + 2 * i, static_cast<Uint16>(static_cast<Sint16>(std::lround(pcm[i] * 32767))));
  return out;
}

// The mixer's scale ends at 128: 0.5 gives 64, and anything above 1 stays at 128.
int mixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Chunks go after the channels are halted and before the mixer closes; failed clips are null
  // entries here.
  for (auto& [_, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  // Mono: every clip is synthesised mono and nothing is panned, and the mixer keeps each clip in
  // the device's format, so a stereo device would hold every clip twice over (SDL spreads the
  // one channel over the speakers).
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
    why = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int freq = 44100, chans = 2;
  Uint16 fmt = 0;
  if (Mix_QuerySpec(&freq, &fmt, &chans)) rate_ = freq;
  Mix_AllocateChannels(kChannels);
  channels_.assign(kChannels, Playing{ObjectId{}, nullptr});
  open_ = true;
  return true;
}

void SdlAudio::mixAhead() {
#ifdef __EMSCRIPTEN__
  // The page's sound output (web/page.js) mixes a few hundred milliseconds ahead.
  EM_ASM({
    if (Module.emberMixAhead) Module.emberMixAhead();
  });
#endif
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (const auto* def = world_.assets().definition("clip", clip)) {
    std::vector<float> pcm;
    std::string error;
    if (synthesise(*def, rate_, pcm, error)) {
      const std::vector<Uint8> bytes = wav(pcm, rate_);
      // The mixer keeps its own converted copy, so `bytes` may go out of scope; the 1 makes it
      // close the stream.
      c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    } else {
      world_.log().once("sound clip '" + clip + "': " + error);
    }
  } else if (!clip.empty()) {
    world_.log().once("sound clip '" + clip + "' is not in the sound catalogue");
  }
  chunks_[clip] = c;  // a failure is remembered too: tried once
  return c;
}

void SdlAudio::prepare(Engine& world) {
  if (!open_) return;
  sync();  // the sounds of the scene left stop first
  std::set<std::string> clips;
  std::vector<const GameObject*> stack;
  for (GameObject* o : world.sceneOrder()) stack.push_back(o);
  for (GameObject* t : world.objects().sceneTemplates()) stack.push_back(t);
  for (GameObject* t : world.objects().sharedTemplates()) stack.push_back(t);
  while (!stack.empty()) {
    const GameObject& o = *stack.back();
    stack.pop_back();
    if (o.isTemplate())
      for (const GameObject* c : o.children()) stack.push_back(c);  // templates: whole trees
    if (o.audio && !o.audio->clip.empty()) clips.insert(o.audio->clip);
  }
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool sounding = false;
    for (int ch = 0; ch < static_cast<int>(channels_.size()) && !sounding; ++ch)
      sounding = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second;
    if (clips.count(it->first) || sounding || !it->second) {
      ++it;
      continue;
    }
    Mix_FreeChunk(it->second);
    it = chunks_.erase(it);
  }
  for (const std::string& clip : clips) chunk(clip);
}

int SdlAudio::channelOf(const AudioSource& src) const {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].src == &src) return static_cast<int>(i);
  return -1;
}

void SdlAudio::apply(const AudioSource& src, std::string_view action, float volume) {
  if (!open_) return;
  int ch = channelOf(src);
  if (action == "play") {
    if (ch >= 0) Mix_HaltChannel(ch);  // a source plays one sound at a time: restart
    Mix_Chunk* c = chunk(src.clip);
    if (!c) return;
    // A channel of -1 lets the mixer pick a free one, while a restarted source keeps its own.
    ch = Mix_PlayChannel(ch, c, src.loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: this sound is dropped
    if (ch >= static_cast<int>(channels_.size())) channels_.resize(static_cast<size_t>(ch) + 1);
    // Another source that last used this channel has finished with it.
    channels_[static_cast<size_t>(ch)] = {src.owner_ ? src.owner_->id() : ObjectId{}, &src};
    Mix_Volume(ch, mixVolume(volume));
    // A sound started while everything is held waits for pauseAll(false).
    if (allPaused_) Mix_Pause(ch);
  } else if (ch < 0) {
    return;
  } else if (action == "stop") {
    Mix_HaltChannel(ch);
    channels_[static_cast<size_t>(ch)].src = nullptr;
  } else if (action == "pause") {
    Mix_Pause(ch);
  } else if (action == "resume") {
    if (!allPaused_) Mix_Resume(ch);
  } else if (action == "volume") {
    Mix_Volume(ch, mixVolume(volume));
  }
}

void SdlAudio::pauseAll(bool paused) {
  if (!open_ || paused == allPaused_) return;
  allPaused_ = paused;
  if (paused) {
    Mix_Pause(-1);
    return;
  }
  // Back from the background: only what the game itself has not paused plays on.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].src && alive(channels_[i]) && !channels_[i].src->paused_)
      Mix_Resume(static_cast<int>(i));
}

// Looks the owner up by id and only compares `src` as a pointer, so a source that no longer exists
// is never read. Callers check this before dereferencing it.
bool SdlAudio::alive(const Playing& p) const {
  const GameObject* o = world_.get(p.owner);
  return o && o->audio.get() == p.src && o->activeInHierarchy() && !o->destroyed();
}

void SdlAudio::sync() {
  if (!open_) return;
  for (size_t i = 0; i < channels_.size(); ++i) {
    Playing& p = channels_[i];
    if (!p.src) continue;
    const int ch = static_cast<int>(i);
    // A paused channel still counts as playing, so a pause does not lose the record.
    if (!Mix_Playing(ch)) {
      p.src = nullptr;
      continue;
    }
    if (!alive(p)) {
      Mix_HaltChannel(ch);
      p.src = nullptr;
      continue;
    }
    Mix_Volume(ch, mixVolume(world_.audio().effectiveVolume(*p.src)));
  }
}

}  // namespace ember::sdl
