// The yardstick for the game's start-up and memory: a bare SDL window with a renderer (the same
// flags as the game's), cleared and presented once; with --hold it goes on presenting until a
// termination signal, so that its memory can be read. tools/window_figures.py times both to
// their first present and holds the game's memory against this window's.
#include <SDL.h>

#include <csignal>
#include <cstring>

namespace {
volatile std::sig_atomic_t stop = 0;
void stopHere(int) {
  stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
  const bool hold = argc > 1 && std::strcmp(argv[1], "--hold") == 0;
  std::signal(SIGTERM, stopHere);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                   720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r =
      w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!r) return 1;
  do {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 20, 16, 24, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (hold) SDL_Delay(16);  // about the display's rate, vsync or not
  } while (hold && !stop);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
