// The player's back end: a window with the game drawn, played and heard (SDL2).
//
//   std::string why;
//   if (!ember::sdl::displayAvailable(why)) ...          // no DISPLAY / WAYLAND_DISPLAY, or no
//   video int rc = ember::sdl::run(world, {1280, 720}, perFrame); ember::sdl::screenshot(world,
//   "shot.png", 120, 1280, 720, perFrame, error);
//
// `perFrame` runs before every logic frame (the automation script); returning false ends the run.
// The World must have its content loaded (the art and sound catalogues) and a scene in place.
//
// In the window:
// - The 1280x720 reference picture fills any landscape window from 4:3 to 21:9 (the view
//   extends; anchored controls follow the edges of the safe area, see ScreenLayout.h); HiDPI
//   aware; resizable; F11 or Alt+Enter toggles fullscreen; F3 toggles collider outlines
//   (triggers magenta, on-screen pointer areas cyan, switched-off colliders grey).
// - A window taller than wide (a phone held upright) shows "turn your phone" instead of the
//   game and holds it still (no logic frames, sound paused); turned back, the level's pause
//   button is pressed, so play resumes only when the player says so.
// - Keys: arrows, F, Escape, P (WASD and Space as aliases); the mouse is pointer 0 and every
//   finger its own pointer; gamepads (hot-plugged): d-pad and left stick to arrows, south button
//   Up, west button F, start P (pause), back Escape.
// - Objects tagged "TouchControl" (the on-screen move and fire controls) are hidden while a
//   keyboard or gamepad is in use and come back at the next touch or mouse press; objects tagged
//   "KeyboardHint" are hidden after a touch until a key or the mouse is used. Only their drawing
//   is hidden: the game's objects and their state are left alone.
// - Touch controls are sized for the display's density (SDL's DPI, or 160 per window unit when
//   it reports none).
// - Logic runs in fixed 1/60 s frames, at most 5 per display frame (beyond that the game slows
//   down); after them the scene's draw list is built, and the window presents only when it
//   differs from the last picture, an input came, or the window must be drawn anew; otherwise it
//   sleeps until the next event or logic frame. On a display faster than 60 Hz moving pictures
//   are drawn between the last two logic frames at the display's rate (render/PresentPacer.h;
//   the store key "SmoothMotion" 0 turns that off). A new scene's textures and sounds are made
//   as it loads.
// - When the window loses focus or the app goes to the background: no logic frames, sound
//   paused, the store committed; all resumes on return. The game's time scale is left alone.
//   Input hears of both (Input::focusChanged), for the session's recording.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ScreenLayout.h"
#include "engine/scene/Engine.h"

namespace ember {
class DrawLayer;
}

namespace ember::sdl {

// The platform's safe area (notch, rounded corners, system bars), in window units (the units of
// the window's size: CSS pixels in a browser, points on a phone). Whoever knows it calls this
// (the browser page from env(safe-area-inset-*), a phone's glue from its window insets), at any
// time and from the main thread; the next picture and the pointers follow. SDL 2 itself reports
// no insets. Without a call, the environment variable EMBER_SAFE_AREA="left,top,right,bottom"
// (window units) stands in, to try a notch on a desktop.
void setSafeAreaInsets(Insets windowUnits);
Insets safeAreaInsets();

struct Options {
  int width = 1280, height = 720;  // window size in screen points
  bool fullscreen = false;
  bool vsync = true;
  // A replay: the devices drive nothing (only closing, fullscreen and outlines work), and logic
  // frames run `speed` times as fast.
  bool watchOnly = false;
  double speed = 1;
  // Drawn-only layers every picture carries (the feedback effects, render/Effects.h); they
  // outlive the session.
  std::vector<DrawLayer*> layers;
};

// False with the reason when no window can open here.
bool displayAvailable(std::string& why);
// A window session driven one display frame at a time, so that a caller that must hand control
// back every frame (the browser's main loop) shares the frame with the native loop in run().
// Made by openSession(); an interface, so that it works across the loaded module.
class Session {
 public:
  virtual ~Session() = default;  // closes the window, the audio device and SDL's video

  // One display frame: events, the logic frames due (perFrame before each), sound, drawing.
  // False once the window closes, the game quits or perFrame says stop.
  virtual bool step() = 0;
  // Native loops only (it may block): idles while away; else returns at once after a present
  // that waited for the display, or sleeps until the next logic frame is due (or the next
  // display frame, while drawing between logic frames), or an event comes. `frameStart` is
  // seconds() at the start of the display frame.
  virtual void pace(double frameStart) = 0;
  virtual double seconds() const = 0;
  // Pictures presented so far: a step presents only when the picture changed, an input came or
  // the window needs it drawn anew.
  virtual uint64_t presents() const = 0;
  // What the picture draws of the device hints now: the touch controls (not while a keyboard or
  // gamepad is in use, back at a touch or a mouse press) and the keyboard hints (not after a
  // touch, nor while a gamepad is in use).
  struct Shown {
    bool touchControls = true, keyboardHints = true;
  };
  virtual Shown shown() const = 0;
  // A watched run (WatchDesk.h): while `watched` is set, pictures show it under the game's
  // objects tagged "WatchOverlay" (the watch bar), which alone take the pointers and keys as
  // ever; null: the game again.
  virtual void watchUnder(Engine* watched) = 0;
  // The GPU's context came back after a loss (a browser's webglcontextrestored): the renderer
  // and its textures are made anew and the next step draws. False when no renderer can be made.
  virtual bool renewRenderer() = 0;
};

// A window with its renderer, opened ahead of its session: the display's connection and the GL
// driver are most of a start-up, and need no world, so the content can load on another thread
// meanwhile. Closed with what a session did not take over.
class Window {
 public:
  virtual ~Window() = default;
};
// The window and renderer for `options` (its size, fullscreen, vsync), on the thread that runs
// the session; null when they cannot be made (openSession then tries again and says why).
std::unique_ptr<Window> openWindow(const Options& options);

// Opens the window (or takes over `opened`, from openWindow), audio and renderer; null with the
// reason on stderr.
std::unique_ptr<Session> openSession(Engine& world, const Options& options,
                                     std::function<bool(Engine&)> perFrame,
                                     std::unique_ptr<Window> opened = nullptr);

// Opens the window and plays until the window closes, the game quits or perFrame says stop.
// Returns 0, or 1 when the window or renderer cannot be made (the reason on stderr).
int run(Engine& world, const Options& options, std::function<bool(Engine&)> perFrame);
// Runs `frames` logic frames (perFrame before each; it may stop earlier) off-screen on a w x h
// screen (the layout is that size from the first frame on), then draws the picture at w x h
// pixels with the software renderer and writes it as a PNG, with `layers` (drawn-only effects)
// over it. False with `error` when the art is bad or the file cannot be written. `under`: a
// watched run, drawn under the world's watch bar (Session::watchUnder).
bool screenshot(Engine& world, const std::string& png, int frames, int w, int h,
                std::function<bool(Engine&)> perFrame, std::string& error,
                const std::vector<DrawLayer*>& layers = {}, Engine* under = nullptr);

}  // namespace ember::sdl
