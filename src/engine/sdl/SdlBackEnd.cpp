/*
 * Hands out the SDL entry points through one unmangled C symbol.
 */
#include "engine/sdl/SdlBackEnd.h"

extern "C" const ember::sdl::BackEnd* ember_sdl_back_end() {
  // Filled by position, so entries must follow BackEnd's field order.
  static const ember::sdl::BackEnd table{
      &ember::sdl::displayAvailable,  &ember::sdl::run,         &ember::sdl::screenshot,
      &ember::sdl::setSafeAreaInsets, &ember::sdl::openSession, &ember::sdl::openWindow};
  return &table;
}
