/*
 * Turns the command line into a HostSettings value and holds the copy that the rest of the program
 * reads. parseHostSettings() fills a local value argument by argument and hands it over only when
 * all were accepted, so a failed parse leaves the caller's settings as they were. It does not
 * touch current(); the Host constructor stores the final values there.
 */
#include "desktop/host/HostSettings.h"

#include <climits>

#include "desktop/script/ScriptArgs.h"

namespace desktop {

// One object for the whole process, made with the defaults on the first call; the reference is
// writable, so a store replaces what later callers read.
HostSettings& HostSettings::current() {
    static HostSettings settings;
    return settings;
}

std::string hostUsage() {
    return "usage: tovrana [options]\n"
           "  --headless         no window and no audio device; fixed 1/60 s frames, as fast as possible\n"
           "  --script FILE      run the commands of FILE (one a line, # comments); - reads standard input\n"
           "  --record FILE      write what the player does (from the seed and clock it started with)\n"
           "                     as a script that --headless --script FILE replays\n"
           "  --data-dir DIR     keep the player record in DIR\n"
           "  --assets DIR|ZIP   packaged assets folder, or a zip archive of it; without it, the one beside\n"
           "                     the program (build tree), in PREFIX/share/tovrana, or tovrana in the XDG\n"
           "                     data folders\n"
           "  --seed N           srand48(N) before start\n"
           "  --clock EPOCH      the wall clock starts at EPOCH (seconds) and advances with the frames\n"
           "  --track-url URL    usage-tracking base address (over the build's; \"\" = off)\n"
           "  --shots DIR        where relative screenshot and dump names go\n"
           "  --ad-banner        draw a strip where a phone shows its banner ad, while the game shows it\n"
           "  --renderer MODE    what draws the window: auto (a GPU renderer where the display draws GL\n"
           "                     in hardware, else SDL's software renderer), gpu or software\n"
           "  --help             this text\n";
}

bool parseHostSettings(int argc, const char* const* argv, HostSettings& out, std::string& error) {
    HostSettings s;
    // argv[0], the program name, is skipped. A repeated option overwrites the earlier value, so
    // the last one wins.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        size_t eq = arg.find('=');
        // Splits at the first equals sign, so "--shots=a=b" gives "--shots" and "a=b". Only
        // arguments with two dashes are split; "-h=1" ends as an unknown argument.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // mayBeEmpty: "" is a value of its own (--track-url "": no tracking).
        auto needValue = [&](std::string& into, bool mayBeEmpty = false) {
            // Without an equals sign the next argument is consumed, whatever it looks like:
            // "--script -" reads "-", and "--script --headless" takes "--headless" as the file
            // name. Advancing i keeps it from being parsed again as an option.
            if (!hasValue) {
                if (i + 1 >= argc) {
                    error = arg + " needs a value";
                    return false;
                }
                value = argv[++i];
            }
            // Catches both "--shots=" and an empty next argument.
            if (value.empty() && !mayBeEmpty) {
                error = arg + " needs a value";
                return false;
            }
            into = value;
            return true;
        };
        // Rejects "--headless=1" instead of ignoring the value; true means the flag stood alone.
        auto noValue = [&] {
            if (hasValue) error = arg + " takes no value";
            return !hasValue;
        };
        std::string text;
        if (arg == "--headless") {
            if (!noValue()) return false;
            s.headless = true;
        } else if (arg == "--ad-banner") {
            if (!noValue()) return false;
            s.adBanner = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad argument further along still fails.
            if (!noValue()) return false;
            s.help = true;
        } else if (arg == "--script") {
            if (!needValue(s.script)) return false;
        } else if (arg == "--record") {
            if (!needValue(s.record)) return false;
        } else if (arg == "--data-dir") {
            if (!needValue(s.dataDir)) return false;
        } else if (arg == "--assets") {
            if (!needValue(s.assets)) return false;
        } else if (arg == "--shots") {
            if (!needValue(s.shots)) return false;
        } else if (arg == "--track-url") {
            if (!needValue(s.trackUrl, true)) return false;
            // Separates an address given as empty, which means off, from an option that was not
            // given.
            s.hasTrackUrl = true;
        } else if (arg == "--renderer") {
            if (!needValue(text)) return false;
            if (!parseWindowRendererMode(text, s.renderer)) {
                error = "--renderer: \"" + text + "\" is none of auto, gpu, software";
                return false;
            }
        } else if (arg == "--seed") {
            int64_t n;
            if (!needValue(text)) return false;
            // n is read only once parseInteger() has succeeded. The range check matters where long
            // has 32 bits: there 3000000000 fits n but not the seed.
            if (!parseInteger(text, n) || n < LONG_MIN || n > LONG_MAX) {
                error = "--seed: \"" + text + "\" is no integer";
                return false;
            }
            s.hasSeed = true;
            s.seed = long(n);
        } else if (arg == "--clock") {
            int64_t n;
            if (!needValue(text)) return false;
            // Accepts 0 to 2^40 (1099511627776) inclusive; even in microseconds, about 1.1e18, the
            // top value fits an int64_t.
            if (!parseInteger(text, n) || n < 0 || n > int64_t(1) << 40) {
                error = "--clock: \"" + text + "\" is no epoch time in seconds";
                return false;
            }
            s.hasClock = true;
            s.clockEpoch = n;
        } else {
            // Quotes argv[i] and not arg, so that a split "--name=value" shows in full.
            error = "unknown argument \"" + std::string(argv[i]) + "\"";
            return false;
        }
    }
    out = s;
    return true;
}

}  // namespace desktop
