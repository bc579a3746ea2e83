/*
 * Supplies the palette for an image name and the display text for a machine number. Palettes are
 * fixed constants picked by name prefix, while titles and notes are built on each call from the
 * rules table, so that text follows the game's own facts. The two lookups are independent: a
 * Theme's title does not come from that table.
 */
#include "Theme.h"

#include <cctype>

#include "rules/MachineFacts.h"

namespace baker {

const Theme& themeFor(const std::string& name) {
    // Function-local statics are built once, even when several threads call first, and the
    // returned reference stays valid until the program exits.
    static const Theme classic{rgb(178, 18, 32),   rgb(48, 6, 12),     rgb(246, 196, 72),
                               rgb(255, 230, 120), rgb(250, 246, 236), "CLASSIC"};
    static const Theme fruit{rgb(46, 158, 64),  rgb(10, 52, 22),    rgb(255, 150, 30),
                             rgb(255, 230, 90), rgb(250, 252, 240), "FRUIT"};
    static const Theme animal{rgb(206, 112, 28),  rgb(60, 34, 12),    rgb(255, 214, 80),
                              rgb(255, 220, 110), rgb(252, 246, 228), "ANIMAL"};
    static const Theme pirates{rgb(26, 74, 146),   rgb(10, 20, 44),    rgb(232, 184, 70),
                               rgb(255, 226, 140), rgb(244, 238, 222), "PIRATES"};
    static const Theme home{rgb(118, 36, 168),  rgb(30, 8, 52),     rgb(250, 200, 64),
                            rgb(255, 236, 140), rgb(250, 246, 240), "TOVRANA"};
    static const Theme choose{rgb(40, 92, 190),   rgb(12, 18, 56),    rgb(250, 200, 64),
                              rgb(140, 220, 255), rgb(240, 244, 250), "TOVRANA"};
    // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
    // prefix test.
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("play1") || starts("paly1") || starts("classic")) return classic;
    if (starts("play2") || starts("paly2") || starts("fruit")) return fruit;
    if (starts("play3") || starts("animal")) return animal;
    if (starts("play4") || starts("pirate")) return pirates;
    if (starts("chosepage") || starts("choose") || starts("exchange") || starts("tovrana")) return choose;
    // Names starting with "homepage" have no test of their own and arrive here too, as does an
    // empty name.
    return home;
}

std::string machineTitle(int machine) {
    std::string t = rules::factsOf(machine).title;
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& ch : t) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return t;
}

std::string machineNote(int machine) {
    const rules::MachineFacts& f = rules::factsOf(machine);
    const std::string bets = "bets " + std::to_string(f.bets[0]) + " to " + std::to_string(f.maxBet());
    if (f.maxLines == 1) return "1 line, " + bets;
    return "Up to " + std::to_string(f.maxLines) + " lines, " + bets;
}

}  // namespace baker
