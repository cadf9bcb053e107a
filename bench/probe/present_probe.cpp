// A shim for the window figures (tools/window_figures.py): loaded with LD_PRELOAD into the game
// (or any SDL program), it writes one line per SDL_RenderPresent to the file EMBER_PROBE_OUT:
// "END_NS DRAW_NS SWAP_NS": the present's end on CLOCK_MONOTONIC; the main thread's drawing of
// the picture, from its first clear to the call of SDL_RenderPresent (what the program does
// itself: building, culling, making textures, queueing); and the present call (the GL driver
// rasterising what was queued, and the wait for the display's vertical blank when vsync is on).
// It changes nothing the program does; any build of the game can be measured the same way.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

namespace {

long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

int out() {
  static int fd = [] {
    const char* path = std::getenv("EMBER_PROBE_OUT");
    return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

long long drawStart = 0;

// SDL's own function. A program that loads SDL privately (the game's window module is opened
// with RTLD_LOCAL) has it outside the global scope, where RTLD_NEXT looks: ask SDL itself.
template <typename F>
F real(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f)
    if (void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOLOAD | RTLD_LAZY)) f = dlsym(sdl, name);
  if (!f) std::abort();
  return reinterpret_cast<F>(f);
}

}  // namespace

extern "C" int SDL_RenderClear(SDL_Renderer* r) {
  static auto next = real<int (*)(SDL_Renderer*)>("SDL_RenderClear");
  if (!drawStart) drawStart = nowNs();
  return next(r);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* r) {
  static auto next = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  const long long start = drawStart ? drawStart : nowNs();
  const long long queued = nowNs();
  next(r);
  const long long end = nowNs();
  drawStart = 0;
  if (out() < 0) return;
  char line[64];
  const int n =
      std::snprintf(line, sizeof line, "%lld %lld %lld\n", end, queued - start, end - queued);
  if (write(out(), line, static_cast<size_t>(n)) < 0) return;
}
