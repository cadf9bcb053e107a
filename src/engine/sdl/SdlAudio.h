// Sound through SDL2_mixer: every audio source plays on a channel of its own, at the volume the
// engine gives it (source volume x its mixer group's gain), looping when the source loops.
// Clips are synthesised from the sound catalogue while a scene loads (prepare(): every clip its
// audio sources and templates may play), or at the latest the first time they play; the clips
// of scenes left go then too (a track of music is megabytes), unless they still sound. Without
// an audio device the game runs silent: open() fails and nothing is installed.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/scene/Ref.h"

namespace ember::sdl {

class SdlAudio : public AudioBackend {
 public:
  explicit SdlAudio(Engine& world) : world_(world) {}
  ~SdlAudio() override;
  bool open(std::string& why);  // the device; false: run silent
  bool isOpen() const { return open_; }

  void apply(const AudioSource& src, std::string_view action, float effectiveVolume) override;
  void pauseAll(bool paused) override;
  void mixAhead() override;
  // Once per display frame: follows mixer changes into playing volumes, and stops the channels
  // of sources whose object is gone or inactive (a scene load ends the old scene's music).
  void sync();
  // The clips the world's scene may play made now; the others released.
  void prepare(Engine& world);

 private:
  struct Playing {
    ObjectId owner;
    const AudioSource* src;
  };
  Mix_Chunk* chunk(const std::string& clip);
  int channelOf(const AudioSource& src) const;
  bool alive(const Playing& p) const;

  Engine& world_;
  bool open_ = false;
  bool allPaused_ = false;
  int rate_ = 44100;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<Playing> channels_;  // by channel number; src null when free
};

}  // namespace ember::sdl
