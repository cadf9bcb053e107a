// Draws the engine's notices (Notices.h) over the picture: each one for Notices::kShowSeconds
// from when this window could first show it, fading out over the last second, as a dark band
// with white text across the top of the output, newest at the bottom.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/base/Notices.h"

namespace ember::sdl {

class NoticeOverlay {
 public:
  explicit NoticeOverlay(SDL_Renderer* r) : r_(r), start_(Notices::Clock::now()) {}
  ~NoticeOverlay();
  NoticeOverlay(const NoticeOverlay&) = delete;
  NoticeOverlay& operator=(const NoticeOverlay&) = delete;

  void setFont(const std::string& path) { fontPath_ = path; }  // no font: nothing is drawn
  // Into an output of w x h pixels, on top of whatever is drawn.
  void draw(const Notices& notices, int outW, int outH);

 private:
  struct Line {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0, px = 0, wrap = 0;
  };
  const Line& line(size_t index, const std::string& text, int px, int wrap);

  SDL_Renderer* r_;
  Notices::Clock::time_point start_;
  std::string fontPath_;
  TTF_Font* font_ = nullptr;
  int fontPx_ = 0;
  std::vector<Line> lines_;  // by notice index
};

}  // namespace ember::sdl
