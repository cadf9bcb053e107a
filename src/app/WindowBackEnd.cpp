/*
 * Supplies the window back end in one of two ways, chosen at build time: loaded with dlopen from a
 * module beside the binary, or linked in and returned directly. The loaded variant keeps its
 * outcome in function statics, so setUp can ask twice in one run.
 */
#include "app/WindowBackEnd.h"

#ifdef EMBER_HAVE_SDL

#ifdef EMBER_SDL_MODULE
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace emberstone::app {

#ifdef EMBER_SDL_MODULE
namespace {

// The module lies beside the binary, whatever the working directory.
std::string modulePath() {
  char self[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length; on failure the
  // directory falls back to ".".
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
  const size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
  return dir + "/" EMBER_SDL_MODULE;
}

}  // namespace

const ember::sdl::BackEnd* windowBackEnd(std::string& error) {
  static const ember::sdl::BackEnd* loaded = nullptr;
  static std::string failure;
  // After a success `failure` is empty, so this also clears `error`; a failed load is not retried.
  if (loaded || !failure.empty()) {
    error = failure;
    return loaded;
  }
  const std::string path = modulePath();
  // The handle is never closed, because the returned back end lives in the module.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = const ember::sdl::BackEnd* (*)();
  Entry entry = handle ? reinterpret_cast<Entry>(dlsym(handle, EMBER_SDL_BACK_END_ENTRY)) : nullptr;
  if (!entry) {
    const char* why = dlerror();
    failure = "cannot load the window back end " + path + " (" + (why ? why : "no entry point") +
              "); build it with the game (cmake --build build) or run with --headless";
    error = failure;
    return nullptr;
  }
  loaded = entry();
  return loaded;
}
#else
const ember::sdl::BackEnd* windowBackEnd(std::string&) {
  return ember_sdl_back_end();
}
#endif

}  // namespace emberstone::app

#endif  // EMBER_HAVE_SDL
