// The game binary's window back end. Built as a module (the usual desktop build), it is loaded
// from beside the binary on first use, so that a headless run does not pay for loading SDL and
// the system libraries behind it; linked in (a static build), it is simply there.
#pragma once

#include <string>

#include "engine/sdl/SdlBackEnd.h"

namespace emberstone::app {

// The back end; null with `error` (what failed and how to fix it) when it cannot be loaded.
const ember::sdl::BackEnd* windowBackEnd(std::string& error);

}  // namespace emberstone::app
