#include "engine/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Stop.h"
#include "engine/input/Focus.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/media/Audio.h"
#include "engine/render/Motion.h"
#include "engine/render/PresentPacer.h"
#include "engine/scene/Engine.h"
#include "engine/sdl/InputMap.h"
#include "engine/sdl/PresentStats.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace ember::sdl {

namespace {

std::optional<Insets>& platformInsets() {
  static std::optional<Insets> insets;
  return insets;
}

// "left,top,right,bottom" in window units; anything else is no insets.
Insets insetsFromEnvironment() {
  const char* v = std::getenv("EMBER_SAFE_AREA");
  Insets in;
  if (!v || std::sscanf(v, "%f,%f,%f,%f", &in.left, &in.top, &in.right, &in.bottom) != 4) return {};
  return in;
}

#ifdef __EMSCRIPTEN__
EM_JS(void, browserVibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
#endif

// The game's haptics (Haptics.h) in the player's hands: every open gamepad rumbles; with none, a
// phone's vibration motor where SDL has one, or the browser's navigator.vibrate.
class PadRumble final : public Haptics::Device {
 public:
  explicit PadRumble(const std::map<SDL_JoystickID, SDL_GameController*>& pads) : pads_(pads) {}
  ~PadRumble() override {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    if (phone_) SDL_HapticClose(phone_);
    if (phoneTried_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
#endif
  }
  void play(float strength, int ms) override {
    const auto low = static_cast<Uint16>(strength * 0xffff), high = static_cast<Uint16>(low / 2);
    for (const auto& pad : pads_) SDL_GameControllerRumble(pad.second, low, high, ms);
    if (!pads_.empty()) return;
#ifdef __EMSCRIPTEN__
    browserVibrate(ms);
#elif defined(__ANDROID__) || defined(__IPHONEOS__)
    if (!phoneTried_) {  // the phone's own motor, opened on first use
      phoneTried_ = true;
      if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0 &&
          (phone_ = SDL_HapticOpen(0)) && SDL_HapticRumbleInit(phone_) != 0) {
        SDL_HapticClose(phone_);
        phone_ = nullptr;
      }
    }
    if (phone_) SDL_HapticRumblePlay(phone_, strength, static_cast<Uint32>(ms));
#endif
  }

 private:
  const std::map<SDL_JoystickID, SDL_GameController*>& pads_;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  SDL_Haptic* phone_ = nullptr;
  bool phoneTried_ = false;
#endif
};

// The window's event handling: devices to game input, focus to holding still.
class WindowLoop {
 public:
  WindowLoop(Engine& w, SDL_Window* win, SDL_Renderer* r, SdlAudio& audio, bool watchOnly)
      : world_(w), window_(win), audio_(audio), watchOnly_(watchOnly), renderer(r) {
    if (!watchOnly_) world_.haptics().setDevice(&haptics_);  // a replay's pulses stay silent
  }
  ~WindowLoop() {
    world_.haptics().setDevice(nullptr);
    for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad);
  }

  void handle(const SDL_Event& e);
  // The kinds of event handle() passes on.
  void handleKey(const SDL_KeyboardEvent& ev, bool down);
  void handlePointer(const SDL_Event& e);
  void handlePad(const SDL_Event& e);
  // The window's size, density and safe area to the screen layout; turned upright or back, the
  // game holds or resumes.
  void updateScreen();
  // Logic frames run while the window has focus and is not upright.
  bool running() const { return focused_ && !upright_; }
  bool focused() const { return focused_; }
  bool quit = false;
  PresentPacer pacer;

 private:
  void key(uint32_t source, Key k, bool down) {
    const auto edge = down ? router_.press(source, k) : router_.release(source, k);
    if (edge) world_.input().keyEvent(k, *edge);
  }
  Vec2 mouse(int x, int y) {
    updateScreen();  // the window may have changed since the last picture
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    return windowToScreen(world_.ui().screen(), static_cast<float>(x), static_cast<float>(y),
                          static_cast<float>(w), static_cast<float>(h));
  }
  Vec2 finger(const SDL_TouchFingerEvent& f) {
    updateScreen();
    return fingerToScreen(world_.ui().screen(), f.x, f.y);
  }
  void hold(bool held);
  void soundHeld();  // sound paused exactly while no logic frames run
  void stick(SDL_JoystickID pad, int16_t x, int16_t y);
  void usingPad(SDL_JoystickID pad);
  // Lets go of whatever game key `source` holds (a key rebound while held, a pad unplugged).
  void releaseEverywhere(uint32_t source);
  // Whether `source` went down for a binding (its release is then swallowed too).
  bool eraseCaptured(uint32_t source);
  void toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  Engine& world_;
  SDL_Window* window_;
  SdlAudio& audio_;
  bool watchOnly_;

 public:
  Renderer renderer;

 private:
  KeyRouter router_;
  FingerPointers fingers_;
  bool focused_ = true;
  bool upright_ = false;  // the window is taller than wide
  bool soundPaused_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_JoystickID, std::pair<int16_t, int16_t>> axes_;
  SDL_JoystickID padInUse_ = -1;    // the pad that last moved or pressed
  std::vector<uint32_t> captured_;  // keys down that went to a binding
  PadRumble haptics_{pads_};
};

void WindowLoop::hold(bool held) {
  if (held == !focused_) return;
  focused_ = !held;
  if (held) {
    // Keys let go while away would otherwise stay down for the game.
    for (Key k : router_.releaseAll()) world_.input().keyEvent(k, false);
    axes_.clear();
    // A replay's game has its focus changes from the recording; the store is committed all the
    // same.
    if (watchOnly_)
      world_.prefs().commit();
    else
      enterBackground(world_);  // the store committed, the moment recorded
  } else {
    if (!watchOnly_) enterForeground(world_);
    pacer.reset();  // no catching up on the time away
  }
  soundHeld();
}

void WindowLoop::soundHeld() {
  if (soundPaused_ == !running()) return;
  soundPaused_ = !running();
  audio_.pauseAll(soundPaused_);
}

void WindowLoop::updateScreen() {
  if (watchOnly_) return;  // a replay's game keeps the recorded screen
  int ww, wh, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer.sdl(), &ow, &oh);
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
  world_.ui().setScreen(windowMetrics(static_cast<float>(ww), static_cast<float>(wh),
                                      static_cast<float>(ow), static_cast<float>(oh), dpi,
                                      safeAreaInsets()));
  const bool upright = world_.ui().screen().portrait();
  if (upright == upright_) return;
  upright_ = upright;
  if (upright) {
    for (Key k : router_.releaseAll()) world_.input().keyEvent(k, false);
  } else {
    pacer.reset();
    // Turned back mid-level: the level's pause button (the P shortcut) waits for the player.
    world_.input().keyEvent(Key::P, true, KeySource::OnScreen);
    world_.input().keyEvent(Key::P, false, KeySource::OnScreen);
  }
  soundHeld();
}

void WindowLoop::stick(SDL_JoystickID pad, int16_t x, int16_t y) {
  const auto& [ox, oy] = axes_[pad];
  const StickKeys was = keysForStick(ox, oy), now = keysForStick(x, y);
  axes_[pad] = {x, y};
  if (was.left != now.left) key(gamepadSource(pad, kStickLeft), Key::Left, now.left);
  if (was.right != now.right) key(gamepadSource(pad, kStickRight), Key::Right, now.right);
  if (was.up != now.up) key(gamepadSource(pad, kStickUp), Key::Up, now.up);
  if (now.left || now.right || now.up) usingPad(pad);
}

void WindowLoop::usingPad(SDL_JoystickID pad) {
  padInUse_ = pad;
  // A pad in the hands: neither touch controls nor keyboard hints, until a touch or a key.
  renderer.hideTouchControls = true;
  renderer.showKeyboardHints = false;
}

void WindowLoop::releaseEverywhere(uint32_t source) {
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
    const auto edge = router_.release(source, static_cast<Key>(k));
    if (edge) world_.input().keyEvent(static_cast<Key>(k), *edge);
  }
}

bool WindowLoop::eraseCaptured(uint32_t source) {
  const auto it = std::find(captured_.begin(), captured_.end(), source);
  if (it == captured_.end()) return false;
  captured_.erase(it);
  return true;
}

void WindowLoop::handle(const SDL_Event& e) {
  if (watchOnly_) {  // a replay: the devices only close the window and change the view
    const bool viewKey = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
    if (!viewKey &&
        (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
         e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP ||
         e.type == SDL_FINGERMOTION ||
         (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED)))
      return;
    if (viewKey && keyForScancode(e.key.keysym.scancode, world_.prefs())) return;
  }
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
#ifdef __EMSCRIPTEN__
      // A page being left (SDL hears its beforeunload) may come back from the browser's
      // back/forward cache: it is held as in the background, not ended.
      hold(true);
#else
      quit = true;
#endif
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      hold(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      hold(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          hold(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:  // a browser tab seen again may not get its focus back
          hold(false);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handlePointer(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      handlePad(e);
      break;
    default:
      break;
  }
}

void WindowLoop::handleKey(const SDL_KeyboardEvent& ev, bool down) {
  Input& in = world_.input();
  const SDL_Scancode sc = ev.keysym.scancode;
  if (down && !ev.repeat) {
    if (sc == SDL_SCANCODE_F11 || (sc == SDL_SCANCODE_RETURN && (ev.keysym.mod & KMOD_ALT))) {
      toggleFullscreen();
      return;
    }
    if (sc == SDL_SCANCODE_F3) {
      renderer.debugColliders = !renderer.debugColliders;
      return;
    }
  }
  if (ev.repeat) return;
  if (down && in.capturing() == KeyDevice::Keyboard) {  // a key for a binding
    in.captured(KeyDevice::Keyboard, scancodeName(sc));
    captured_.push_back(keyboardSource(sc));
    return;
  }
  if (!down && eraseCaptured(keyboardSource(sc))) return;  // its release works nothing
  if (auto k = keyForScancode(sc, world_.prefs())) {
    key(keyboardSource(sc), *k, down);
    if (down) renderer.hideTouchControls = true, renderer.showKeyboardHints = true;
  } else if (!down) {
    releaseEverywhere(keyboardSource(sc));  // bound to something else while it was held
  }
}

void WindowLoop::handlePointer(const SDL_Event& e) {
  Input& in = world_.input();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        in.pointerDown(0, mouse(e.button.x, e.button.y));
        renderer.hideTouchControls = false;
        renderer.showKeyboardHints = true;  // a mouse: a desktop, with a keyboard
      } else {
        in.pointerUp(0, mouse(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) in.pointerMove(0, mouse(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
      in.pointerDown(fingers_.down(e.tfinger.fingerId), finger(e.tfinger));
      renderer.hideTouchControls = false;
      renderer.showKeyboardHints = false;
      break;
    case SDL_FINGERMOTION:
      if (auto p = fingers_.find(e.tfinger.fingerId)) in.pointerMove(*p, finger(e.tfinger));
      break;
    case SDL_FINGERUP:
      if (auto p = fingers_.up(e.tfinger.fingerId)) in.pointerUp(*p, finger(e.tfinger));
      break;
    default:
      break;
  }
}

void WindowLoop::handlePad(const SDL_Event& e) {
  Input& in = world_.input();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id))
          SDL_GameControllerClose(pad);  // already open (reported at start and again)
        else
          pads_[id] = pad;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      const SDL_JoystickID id = e.cdevice.which;
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) releaseEverywhere(gamepadSource(id, b));
      stick(id, 0, 0);
      axes_.erase(id);
      if (auto it = pads_.find(id); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // The pad the player held is gone: a level waits paused for them.
        if (padInUse_ == id) {
          padInUse_ = -1;
          in.controllerLost();
        }
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      const uint32_t source = gamepadSource(e.cbutton.which, e.cbutton.button);
      if (down) usingPad(e.cbutton.which);
      if (down && in.capturing() == KeyDevice::Gamepad) {
        in.captured(KeyDevice::Gamepad, gamepadButtonName(button));
        captured_.push_back(source);
        break;
      }
      if (!down && eraseCaptured(source)) break;
      if (auto k = keyForGamepadButton(button, world_.prefs()))
        key(source, *k, down);
      else if (!down)
        releaseEverywhere(source);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto& [x, y] = axes_[e.caxis.which];
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick(e.caxis.which, e.caxis.value, y);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick(e.caxis.which, x, e.caxis.value);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void setSafeAreaInsets(Insets windowUnits) {
  platformInsets() = windowUnits;
}

Insets safeAreaInsets() {
  if (platformInsets()) return *platformInsets();
  static const Insets fromEnvironment = insetsFromEnvironment();
  return fromEnvironment;
}

namespace {

// Starts SDL's video for a window that shows. Left to itself, SDL falls back from a display
// server that does not answer to drivers that draw nowhere ("offscreen"), and the game would run
// invisibly: on a desktop Linux only the servers the environment names are tried, and a driver
// that shows nothing is refused. False with a one-line reason.
bool startVideo(Uint32 subsystems, std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!std::getenv("SDL_VIDEODRIVER")) {
    const bool wayland = std::getenv("WAYLAND_DISPLAY"), x11 = std::getenv("DISPLAY");
    if (!wayland && !x11) return why = "neither DISPLAY nor WAYLAND_DISPLAY is set", false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER,
                wayland && x11 ? "wayland,x11" : (wayland ? "wayland" : "x11"));
  }
#endif
  // A display server that is busy refuses connections for a moment (X's socket backlog full:
  // EAGAIN): try again for about a second and a half before giving up.
  bool started = SDL_InitSubSystem(subsystems) == 0;
  for (Uint32 wait = 50; !started && wait <= 800; wait *= 2) {
    SDL_Delay(wait);
    started = SDL_InitSubSystem(subsystems) == 0;
  }
  if (!started) {
    why = std::string("SDL video does not start: ") + SDL_GetError();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
      if (const char* v = std::getenv(name)) why += std::string(", ") + name + "=" + v;
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
    why = std::string("SDL's video driver '") + (driver ? driver : "none") + "' shows no window";
    SDL_QuitSubSystem(subsystems);
    return false;
  }
  return true;
}

// The refresh rate of the window's display in Hz (0: unknown). EMBER_REFRESH_HZ stands in, to
// try a faster display on a desktop (with SDL_RENDER_VSYNC=0 where the real one is slower).
double displayRefresh(SDL_Window* window) {
  if (const char* v = std::getenv("EMBER_REFRESH_HZ")) return std::atof(v);
#ifdef __EMSCRIPTEN__
  (void)window;
  return 0;  // a page learns its rate from its animation frames (observe())
#endif
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace

bool displayAvailable(std::string& why) {
  // Left running for the window that follows (SDL counts its users): starting the video twice
  // costs a start-up tens of milliseconds.
  return startVideo(SDL_INIT_VIDEO, why);
}

namespace {

// The window and its renderer, and the SDL parts they need.
struct OpenWindow final : Window {
  bool video = false, ttf = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  ~OpenWindow() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttf) TTF_Quit();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  // False with the reason.
  bool open(const Options& opt, std::string& why);
};

bool OpenWindow::open(const Options& opt, std::string& why) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is pointer 0, not a finger
  if (!startVideo(SDL_INIT_VIDEO | SDL_INIT_EVENTS, why)) return false;
  video = true;
  ttf = TTF_Init() == 0;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow("Emberstone", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                            opt.height, flags);
  if (window) {
    renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | (opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);  // no GPU
  }
  if (!window || !renderer) return why = SDL_GetError(), false;
  return true;
}

}  // namespace

std::unique_ptr<Window> openWindow(const Options& options) {
  auto w = std::make_unique<OpenWindow>();
  std::string why;
  if (!w->open(options, why)) return nullptr;  // the session tries again and says why
  return w;
}

// The window session: Impl holds the window, renderer, audio and event loop.
class WindowSession final : public Session {
 public:
  WindowSession(Engine& world, const Options& options, std::function<bool(Engine&)> perFrame);
  ~WindowSession() override;
  bool open(std::unique_ptr<Window> opened);
  bool step() override;
  void pace(double frameStart) override;
  double seconds() const override;
  uint64_t presents() const override;
  Shown shown() const override;
  void watchUnder(Engine* watched) override;
  bool renewRenderer() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct WindowSession::Impl {
  Engine& world;
  Options opt;
  std::function<bool(Engine&)> perFrame;
  bool vsynced = false;
  // Gamepads are looked for after the first picture (it takes a while).
  bool padsLooked = false, pads = false;
  std::unique_ptr<OpenWindow> shell;  // the window and renderer; goes last
  SDL_Window* window = nullptr;       // shell's
  SDL_Renderer* renderer = nullptr;   // shell's
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<WindowLoop> loop;
  double freq = 1;
  Uint64 last = 0;
  Motion motion;
  PresentStats stats;
  uint64_t scenes = 0;         // the world's scenesLoaded() the textures were made for
  bool interpolated = false;   // the last picture was drawn between logic frames
  Engine* watched = nullptr;   // a watched run drawn under the watch bar (watchUnder)
  bool presentedLast = false;  // the last step presented
  bool redrawDue = false;      // an event taken while away left the picture stale (uncovered)
  double lastPresent = 0;      // seconds() at the end of the last present
  double drawTook = 0;         // seconds the last picture took to build and rasterise
  double presentTook = 0;      // seconds the last present call took
  uint64_t presents = 0;

  double now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; }
  void draw(bool inputArrived, bool forced);

  Impl(Engine& w, const Options& o, std::function<bool(Engine&)> f)
      : world(w), opt(o), perFrame(std::move(f)) {}
  ~Impl() {
    if (loop) stats.print(now());
    loop.reset();
    if (audio) world.audio().setBackend(nullptr);
    audio.reset();
    if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool open(std::unique_ptr<Window> opened);
};

bool WindowSession::Impl::open(std::unique_ptr<Window> opened) {
  // A window opened ahead is this module's own kind (openWindow).
  shell.reset(static_cast<OpenWindow*>(opened.release()));
  if (!shell) {
    shell = std::make_unique<OpenWindow>();
    std::string why;
    if (!shell->open(opt, why)) {
      std::fprintf(stderr, "emberstone: cannot open the window: %s\n", why.c_str());
      return false;
    }
  }
  window = shell->window;
  renderer = shell->renderer;
  SDL_SetWindowMinimumSize(window, 320, 180);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  vsynced = info.flags & SDL_RENDERER_PRESENTVSYNC;
  audio = std::make_unique<SdlAudio>(world);
  std::string why, warning;
  if (audio->open(why))
    world.audio().setBackend(audio.get());
  else
    std::fprintf(stderr, "emberstone: %s; playing silent\n", why.c_str());
  loop = std::make_unique<WindowLoop>(world, window, renderer, *audio, opt.watchOnly);
  loop->pacer.step /= opt.speed;  // a replay watched faster: more logic frames a picture
  loop->pacer.maxSteps *= opt.speed;
  // A phone starts with its fingers: no keyboard hints until a key is pressed.
  loop->renderer.showKeyboardHints = SDL_GetNumTouchDevices() == 0;
  loop->renderer.outputIsTheScreen = !opt.watchOnly;
  for (DrawLayer* layer : opt.layers) loop->renderer.builder().addLayer(layer);
  loop->updateScreen();
  if (!loop->renderer.init(world.assets(), world.config().contentDir, why, warning)) {
    std::fprintf(stderr, "emberstone: %s\n", why.c_str());
    return false;
  }
  if (!warning.empty()) std::fprintf(stderr, "emberstone: %s\n", warning.c_str());
  freq = static_cast<double>(SDL_GetPerformanceFrequency());
  last = SDL_GetPerformanceCounter();
  loop->pacer.setRefresh(displayRefresh(window));
  stats.started(now());
  return true;
}

WindowSession::WindowSession(Engine& world, const Options& options,
                             std::function<bool(Engine&)> perFrame)
    : impl_(std::make_unique<Impl>(world, options, std::move(perFrame))) {}
WindowSession::~WindowSession() = default;

bool WindowSession::open(std::unique_ptr<Window> opened) {
  return impl_->open(std::move(opened));
}

namespace {

// Events that change what the game does or shows: a present follows them.
bool isInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return true;
    default:
      return false;
  }
}

// The window's picture may be gone or stale (uncovered, resized, shown again): draw it anew.
bool needsRedraw(const SDL_Event& e) {
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool WindowSession::step() {
  Impl& m = *impl_;
  WindowLoop& loop = *m.loop;
  bool inputArrived = false, forced = m.presents == 0 || m.redrawDue;
  m.redrawDue = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    loop.handle(e);
    if (isInput(e)) {
      // When it came (SDL's clock, milliseconds), not when this step took it.
      inputArrived = true;
      const Uint32 age = SDL_GetTicks() - e.common.timestamp;
      m.stats.input(m.now() - (age < 1000 ? age : 0) / 1000.0);
    }
    if (needsRedraw(e)) forced = true;
  }
  if (loop.quit || stopRequested()) return false;
  loop.updateScreen();
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - m.last) / m.freq;
  m.last = now;
  PresentPacer& pacer = loop.pacer;
  pacer.setInterpolation(m.world.prefs().getInt(kSmoothMotionKey, 1) != 0);
  const bool interpolating = pacer.interpolating();
  if (interpolating != m.interpolated) m.motion.reset();
  bool running = true;
  PresentPacer::Tick tick;
#ifdef __EMSCRIPTEN__
  pacer.observe(dt);  // one step per animation frame: the display's rate
#endif
  if (loop.running()) {
    tick = pacer.advance(dt);
    for (int i = 0; i < tick.frames && running; ++i) {
      if (!m.perFrame(m.world))
        running = false;
      else
        m.world.frame();
      if (m.world.quitRequested()) running = false;
      m.stats.logicFrameRan();
      if (interpolating) m.motion.capture(m.world);
    }
  }
  // The first picture comes first: what it shows is made as it is drawn, the rest of the first
  // scene (and the gamepads) right after it.
  if (m.presents > 0 && !m.padsLooked) {
    m.padsLooked = true;
    m.pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (m.presents > 0 && m.world.scenesLoaded() != m.scenes) {
    // A new scene: its textures, texts and sounds now, not on its first pictures.
    m.scenes = m.world.scenesLoaded();
    loop.renderer.prepare(m.world);
    m.audio->prepare(m.world);
    m.motion.reset();
#ifdef __GLIBC__
    malloc_trim(0);  // the scene left (its sounds, texts, objects) back to the system
#endif
  }
  m.audio->sync();
  m.interpolated = interpolating;
  m.motion.setAlpha(tick.alpha);
  // Falling behind a fast display: one present per logic frame, whatever else changed.
  const bool due = !pacer.fellBack() || tick.frames > 0 || inputArrived || forced;
  if (due) m.draw(inputArrived, forced);
  return running;
}

void WindowSession::Impl::draw(bool inputArrived, bool forced) {
  const double start = now();
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  Renderer& r = loop->renderer;
  const bool changed = watched ? r.buildUnder(*watched, world, "WatchOverlay", ow, oh)
                               : r.build(world, ow, oh, interpolated ? &motion : nullptr);
  presentedLast = changed || inputArrived || forced;
  if (!presentedLast) return;
  r.rasterise();
  const double queued = now();
  drawTook = queued - start;
  stats.drawn(drawTook);
  SDL_RenderPresent(renderer);
  const double end = now();
  presentTook = end - queued;
  if (presents > 0 && lastPresent > 0) loop->pacer.presented(end - lastPresent);
  lastPresent = end;
  ++presents;
  stats.presented(end);
}

void WindowSession::pace(double) {
  Impl& m = *impl_;
  if (!m.loop->focused()) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) {  // idle while away
      m.loop->handle(e);
      // Uncovered or given back its focus while away: the next step draws the still picture
      // anew, or the window would show what covered it until something moved.
      if (needsRedraw(e)) m.redrawDue = true;
    }
    return;
  }
  const PresentPacer& pacer = m.loop->pacer;
  // A present that waited for the display has paced this frame already.
  if (m.presentedLast && m.vsynced && m.presentTook > 0.3 * pacer.period()) return;
  // Otherwise sleep until the next logic frame is due (a still picture changes no sooner), or
  // until the next display frame less what the last picture took to make, while a moving
  // picture is drawn between frames, or until an event comes.
  double wait = pacer.untilNextFrame();
  const bool display = m.interpolated && m.presentedLast;
  if (display)
    wait = std::min(wait,
                    m.lastPresent + pacer.period() - m.drawTook - m.presentTook - 0.0005 - m.now());
  if (wait <= 0) return;
  const double ms = wait * 1000;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(display ? std::floor(ms) : std::ceil(ms)));
}

uint64_t WindowSession::presents() const {
  return impl_->presents;
}

void WindowSession::watchUnder(Engine* watched) {
  if (impl_->watched == watched) return;
  impl_->watched = watched;
  impl_->loop->renderer.invalidate();
}

Session::Shown WindowSession::shown() const {
  const Renderer& r = impl_->loop->renderer;
  return {!r.hideTouchControls, r.showKeyboardHints};
}

bool WindowSession::renewRenderer() {
  Impl& m = *impl_;
  Renderer& r = m.loop->renderer;
  r.rebind(nullptr);  // the old textures go with the old renderer
  SDL_DestroyRenderer(m.renderer);
  m.renderer = SDL_CreateRenderer(
      m.window, -1, SDL_RENDERER_ACCELERATED | (m.opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  m.shell->renderer = m.renderer;
  if (!m.renderer) {
    std::fprintf(stderr, "emberstone: cannot make the renderer again: %s\n", SDL_GetError());
    return false;
  }
  r.rebind(m.renderer);
  r.prepare(m.world);
  return true;
}

double WindowSession::seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / impl_->freq;
}

std::unique_ptr<Session> openSession(Engine& world, const Options& options,
                                     std::function<bool(Engine&)> perFrame,
                                     std::unique_ptr<Window> opened) {
  auto session = std::make_unique<WindowSession>(world, options, std::move(perFrame));
  if (!session->open(std::move(opened))) return nullptr;
  return session;
}

int run(Engine& world, const Options& opt, std::function<bool(Engine&)> perFrame) {
  auto session = openSession(world, opt, std::move(perFrame));
  if (!session) return 1;
  for (;;) {
    const double start = session->seconds();
    if (!session->step()) break;
    session->pace(start);
  }
  return 0;
}

bool screenshot(Engine& world, const std::string& png, int frames, int w, int h,
                std::function<bool(Engine&)> perFrame, std::string& error,
                const std::vector<DrawLayer*>& layers, Engine* under) {
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    error = "screenshot size must be 1..8192 pixels a side";
    return false;
  }
  // The picture's shape from the first frame on: anchored controls are where a pointer (a
  // script's finger) expects them.
  world.ui().setScreen(windowMetrics(static_cast<float>(w), static_cast<float>(h),
                                     static_cast<float>(w), static_cast<float>(h), 0,
                                     safeAreaInsets()));
  for (int i = 0; i < frames; ++i) {
    if (!perFrame(world)) break;
    world.frame();
  }
  // Off-screen: the dummy video driver, the software renderer drawing into a surface.
  bool video = false;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  const bool ttf = TTF_Init() == 0;
  bool ok = false;
  // No alpha channel: blending rounds the picture's alpha down to 254 here and there, and a
  // screenshot must be opaque everywhere.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    error = std::string("cannot draw off-screen: ") + SDL_GetError();
  } else {
    {
      Renderer renderer(r);
      std::string warning;
      if (renderer.init(world.assets(), world.config().contentDir, error, warning)) {
        for (DrawLayer* layer : layers) renderer.builder().addLayer(layer);
        if (under) {
          renderer.buildUnder(*under, world, "WatchOverlay", w, h);
          renderer.rasterise();
        } else {
          renderer.draw(world, w, h);
        }
        SDL_RenderFlush(r);
        ok = true;
      }
    }
    SDL_DestroyRenderer(r);
    if (ok && IMG_SavePNG(s, png.c_str()) != 0) {
      error = "cannot write " + png + ": " + IMG_GetError();
      ok = false;
    }
  }
  if (s) SDL_FreeSurface(s);
  if (ttf) TTF_Quit();
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

}  // namespace ember::sdl
