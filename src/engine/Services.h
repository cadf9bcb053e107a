// The engine as the game sees it: every header a component may include, one line each. Game code
// (src/core, player, weapons, hazards, bosses, progress, economy, menus, ads) includes these and
// no other engine header; tools/include_graph.py --check holds it to that. Everything else under
// src/engine/ (the scene loader, the frame loop's plumbing, the store's files, automation, the
// back ends) is the engine's own.
//
// Including this one header brings all of them.
#pragma once

// --- the scene model: objects, components, references, and the engine a component talks to
#include "engine/scene/Component.h"   // Component: the base of every game component, its sequences
#include "engine/scene/GameObject.h"  // GameObject, Transform: name, tag, activity, hierarchy, parts
#include "engine/scene/Ref.h"         // ObjectRef, Ref<T>: references that never dangle
#include "engine/scene/TypeRegistry.h"  // EMBER_COMPONENT: a component's fields and operations
#include "engine/scene/World.h"  // World: lookups, copies, destruction, time, scenes, services

// --- values and time
#include "engine/base/Math.h"       // Vec2, Vec3, Color
#include "engine/base/Value.h"      // Value: an operation's argument
#include "engine/scene/Sequence.h"  // Task, Seconds, RealSeconds: timed sequences
#include "engine/scene/Time.h"      // Time, WallClock: the frame, the time scale, the wall clock

// --- services (World gives each: world().physics(), .audio(), ...)
#include "engine/ads/Ads.h"    // AdsService: world().ads(): banners, interstitials, rewarded videos
#include "engine/base/Keys.h"  // Key: the game's keys
#include "engine/base/Log.h"   // Log: the debug log
#include "engine/base/Random.h"          // Random: seeded whole and real numbers in a range
#include "engine/input/Haptics.h"        // Haptics: rumble and vibration pulses
#include "engine/input/Input.h"          // Input: keys held, pressed and released this frame
#include "engine/input/KeyBindings.h"    // the player's key and gamepad bindings
#include "engine/input/PlayerOptions.h"  // the player's options' store keys
#include "engine/media/Animator.h"  // Animator: triggers, booleans, states of an object's controller
#include "engine/media/Audio.h"     // AudioSource, soundCue(): sound sources and mixers
#include "engine/media/Sprite.h"    // Sprite: the picture of an object, its tint
#include "engine/physics/Physics.h"  // Body, BoxCollider, ray casts
#include "engine/store/Prefs.h"      // Prefs: the preferences store
#include "engine/replay/WatchDesk.h"         // WatchDesk: the attempt just played, watched again
#include "engine/store/ProgressTransfer.h"  // ProgressTransfer: the progress file's export/import
#include "engine/ui/Ui.h"            // Label, Image, Button, Slider: on-screen controls
#include "engine/ui/UiSystem.h"      // Ui: clicks, slider values, the screen's layout
