/*
 * Turns pending notices into fading bands stacked down the top of the output. draw() picks the
 * notices that are still young enough and asks line() for each one's picture, which is rendered
 * once into a slot of lines_ and reused until the font size or wrap width changes. It holds its
 * own font handle and textures, so it has to be destroyed before the SDL renderer and SDL_ttf are
 * shut down.
 */
#include "engine/sdl/NoticeOverlay.h"

#include <algorithm>
#include <chrono>

namespace ember::sdl {

NoticeOverlay::~NoticeOverlay() {
  for (auto& l : lines_) SDL_DestroyTexture(l.tex);
  if (font_) TTF_CloseFont(font_);
}

const NoticeOverlay::Line& NoticeOverlay::line(size_t index, const std::string& text, int px,
                                               int wrap) {
  if (lines_.size() <= index) lines_.resize(index + 1);
  Line& l = lines_[index];
  if (l.px == px && l.wrap == wrap) return l;
  SDL_DestroyTexture(l.tex);
  // The size and wrap are recorded before rendering, so a line that fails is not tried again each
  // frame; it keeps a null texture, which draw() skips.
  l = {nullptr, 0, 0, px, wrap};
  if (fontPx_ != px) {
    if (font_) TTF_CloseFont(font_);
    font_ = TTF_OpenFont(fontPath_.c_str(), px);
    fontPx_ = px;
  }
  if (!font_) return l;
  TTF_SetFontWrappedAlign(font_, TTF_WRAPPED_ALIGN_CENTER);
  if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
          font_, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap))) {
    l.tex = SDL_CreateTextureFromSurface(r_, s);
    l.w = s->w, l.h = s->h;
    SDL_FreeSurface(s);
  }
  return l;
}

void NoticeOverlay::draw(const Notices& notices, int outW, int outH) {
  if (fontPath_.empty() || !TTF_WasInit()) return;
  const auto now = Notices::Clock::now();
  const int px = std::max(10, outH / 40);  // 18 px in a 720 px high picture
  const int wrap = std::max(1, outW * 9 / 10);
  float y = static_cast<float>(px) / 2;
  const auto& list = notices.list();
  for (size_t i = 0; i < list.size(); ++i) {
    // A notice raised before this overlay existed is timed from start_, so it still gets its full
    // time on show.
    const double age = std::chrono::duration<double>(now - std::max(list[i].at, start_)).count();
    if (age >= Notices::kShowSeconds) continue;
    // The seconds left, capped at 1, are the opacity: with 0.25 s left the band's alpha is 57 and
    // the text's 63.
    const float alpha = static_cast<float>(std::clamp(Notices::kShowSeconds - age, 0.0, 1.0));
    const Line& l = line(i, list[i].text, px, wrap);
    if (!l.tex) continue;
    const float pad = static_cast<float>(px) / 2;
    const SDL_FRect band{(static_cast<float>(outW) - l.w) / 2 - pad, y, l.w + 2 * pad, l.h + pad};
    SDL_SetRenderDrawColor(r_, 20, 14, 28, static_cast<Uint8>(230 * alpha));
    SDL_RenderFillRectF(r_, &band);
    const SDL_FRect dst{band.x + pad, y + pad / 2, static_cast<float>(l.w),
                        static_cast<float>(l.h)};
    SDL_SetTextureAlphaMod(l.tex, static_cast<Uint8>(255 * alpha));
    SDL_RenderCopyF(r_, l.tex, nullptr, &dst);
    y += band.h + pad / 2;
  }
}

}  // namespace ember::sdl
