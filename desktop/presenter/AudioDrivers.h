#pragma once
// Which of SDL's audio drivers the desktop program tries, in SDL's own order.
// SDL would try them itself, but its ALSA driver lets the ALSA library print
// a screenful of errors to stderr when the machine has no sound card, and the
// sndio library goes through ALSA as well; so those two are tried only when a
// sound card is there (a sound server, PulseAudio or PipeWire, needs none). The drivers that play nowhere
// ("disk" writes a file, "dummy" discards) are never chosen by themselves.
#include <string>
#include <vector>

namespace desktop {

// available: SDL's drivers in its order of preference.
std::vector<std::string> audioDriversToTry(const std::vector<std::string>& available, bool soundCard);

// SDL's compiled-in audio drivers, in its order of preference.
std::vector<std::string> sdlAudioDrivers();

// Whether the kernel shows a sound card with a playback or capture device
// (/dev/snd/pcmC*).
bool hasSoundCard(const std::string& devDir = "/dev/snd");

}  // namespace desktop
