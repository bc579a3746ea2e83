#pragma once
// The player record's music flag in front of the cue player: screens and
// dialogs play a cue only while it is on. Both do nothing without an
// application object. Main thread only.
class TVRSound;

namespace TVRCues {

// The record's music flag (false without an application object).
bool soundOn();
// The cue player when sound is on, else null: `if (auto* s = TVRCues::player()) s->playWinSound();`
TVRSound* player();
// The button click, when sound is on.
void click();

}  // namespace TVRCues
