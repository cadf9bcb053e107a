// The app losing and regaining focus: the window losing focus or being minimised, a phone app
// sent to the background, the automation script's `background` and `foreground`. Every back end
// goes through these two calls, so the game sees one behaviour whatever the cause.
//
// Going away: the input layer hears of it (Input::focusChanged, for a session's recording), the
// keys held by the keyboard and gamepads are let go (their releases would
// otherwise be lost) and the store is committed (this waits for the writer: the OS may end an app
// in the background without warning). The back end runs no logic frames while away, pauses its
// sound device and does not catch up on the time spent away; the game's time scale is left
// alone. A second call in the same direction does nothing.
#pragma once

namespace ember {

class World;

void enterBackground(World& world);
void enterForeground(World& world);
bool inBackground(World& world);

}  // namespace ember
