// The vocabulary is header-only; this unit keeps the game library non-empty and checks that
// every header stands on its own.
#include "core/Cues.h"
#include "core/Damage.h"
#include "core/Format.h"
#include "core/HurtFlash.h"
#include "core/Lives.h"
#include "core/Names.h"
#include "core/SceneNames.h"
#include "core/Tags.h"
#include "core/TimeScale.h"
