// The engine as the game sees it: every header a component may include, one line each. Game code
// (src/core, player, weapons, hazards, bosses, progress, economy, menus, ads) includes these and
// no other engine header; tools/include_graph.py --check holds it to that. Everything else under
// src/engine/ (the scene loader, the frame loop's plumbing, the store's files, automation, the
// back ends) is the engine's own.
//
// Including this one header brings all of them.
#pragma once

// --- the scene model: objects, components, references, and the engine a component talks to
#include "engine/Component.h"     // Component: the base of every game component, its sequences
#include "engine/GameObject.h"    // GameObject, Transform: name, tag, activity, hierarchy, parts
#include "engine/Ref.h"           // ObjectRef, Ref<T>: references that never dangle
#include "engine/TypeRegistry.h"  // EMBER_COMPONENT: a component's fields and operations
#include "engine/World.h"         // World: lookups, copies, destruction, time, scenes, services

// --- values and time
#include "engine/Math.h"      // Vec2, Vec3, Color
#include "engine/Sequence.h"  // Task, Seconds, RealSeconds: timed sequences
#include "engine/Time.h"      // Time, WallClock: the frame, the time scale, the wall clock
#include "engine/Value.h"     // Value: an operation's argument

// --- services (World gives each: world().physics(), .audio(), ...)
#include "engine/Ads.h"       // ads(world): banners, interstitials, rewarded videos
#include "engine/Animator.h"  // Animator: triggers, booleans, states of an object's controller
#include "engine/Audio.h"     // AudioSource, soundCue(): sound sources and mixers
#include "engine/Input.h"     // Input: keys held, pressed and released this frame
#include "engine/Keys.h"      // Key: the game's keys
#include "engine/Log.h"       // Log: the debug log
#include "engine/Physics.h"   // Body, BoxCollider, ray casts
#include "engine/Prefs.h"     // Prefs: the preferences store
#include "engine/Random.h"    // Random: seeded whole and real numbers in a range
#include "engine/Sprite.h"    // Sprite: the picture of an object, its tint
#include "engine/Ui.h"        // Label, Image, Button, Slider: on-screen controls
#include "engine/UiSystem.h"  // Ui: clicks, slider values, the screen's layout
