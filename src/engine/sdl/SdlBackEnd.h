// The SDL back end's entry points as one table, for a game binary that loads the back end as a
// module only when it opens a window or draws a screenshot (a headless run then maps none of
// SDL's libraries). Linked in statically, the same table is there without loading anything.
#pragma once

#include "engine/sdl/SdlApp.h"

namespace ember::sdl {

struct BackEnd {
  decltype(&sdl::displayAvailable) displayAvailable;
  decltype(&sdl::run) run;
  decltype(&sdl::screenshot) screenshot;
  decltype(&sdl::setSafeAreaInsets) setSafeAreaInsets;  // the platform's notch and bars
  decltype(&sdl::openSession) openSession;
  decltype(&sdl::openWindow) openWindow;
};

}  // namespace ember::sdl

// The name the module is looked up by.
#define EMBER_SDL_BACK_END_ENTRY "ember_sdl_back_end"
extern "C" const ember::sdl::BackEnd* ember_sdl_back_end();
