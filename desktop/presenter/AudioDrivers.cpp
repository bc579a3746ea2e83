/*
 * Lists SDL's compiled-in drivers, detects a sound card and filters the list by it, keeping SDL's
 * order.
 */
#include "desktop/presenter/AudioDrivers.h"

#include <SDL.h>
#include <dirent.h>

#include <cstring>

namespace desktop {

std::vector<std::string> audioDriversToTry(const std::vector<std::string>& available, bool soundCard) {
    std::vector<std::string> out;
    // Without a card, "pulseaudio", "alsa", "disk" comes down to "pulseaudio" alone; the result
    // may be empty.
    for (const std::string& name : available) {
        if (name == "disk" || name == "dummy") continue;
        if ((name == "alsa" || name == "sndio") && !soundCard) continue;
        out.push_back(name);
    }
    return out;
}

std::vector<std::string> sdlAudioDrivers() {
    std::vector<std::string> out;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        // The null check matters because building a std::string from null is undefined.
        if (const char* name = SDL_GetAudioDriver(i)) out.push_back(name);
    }
    return out;
}

bool hasSoundCard(const std::string& devDir) {
    DIR* dir = opendir(devDir.c_str());
    // A directory that cannot be opened counts as no card.
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, "pcmC", 4) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace desktop
