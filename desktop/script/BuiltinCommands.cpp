// The script commands every run knows. The game replaces "purchase" and
// "goods" with its own, and adds "tap-item", when it registers.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/script/ContactSheet.h"
#include "desktop/script/SceneDump.h"
#include "desktop/script/ScriptArgs.h"
#include "desktop/script/ScriptCommand.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace desktop {

namespace {

// The id script touches use (the mouse's; fingers of a touch screen count from 1).
constexpr int kScriptTouch = 0;

// The longest a wait, drag or frame count may run: a day of frames (the wall
// clock moves further with "clock").
constexpr double kMaxSeconds = 86400;
// At 60 frames a second a day comes to 86400 * 60 = 5184000 frames. The limit is a fixed count and
// does not follow the host's frame interval.
constexpr int64_t kMaxFrames = int64_t(kMaxSeconds) * 60;
// 2^40 seconds are about 1.1e18 microseconds, which still fits a signed 64-bit count (up to about
// 9.2e18).
constexpr double kMaxClock = double(int64_t(1) << 40);

// The result of the parse is dropped, so a caller must already know that s is a number. The
// commands' checks see to that before run, or checkDuration, gets here.
double number(const std::string& s) {
    double v = 0;
    parseNumber(s, v);
    return v;
}

// The screenshots this run has written, in order, for the contact sheet.
std::vector<std::string>& screenshotsTaken() {
    // Created at the first call and returned by reference, so "screenshot" appends to the same
    // list "contact-sheet" reads.
    static std::vector<std::string> taken;
    return taken;
}

// Looked up at each call instead of being kept, so the later steps of a drag also ask the director
// afresh.
eng::EventDispatcher& events() {
    return eng::Director::instance().getEventDispatcher();
}

// Rounds to the nearest frame: at 1/60 s a frame, 0.5 s gives 30 and 0.005 s gives 0. Times of
// zero or less are caught first, because a negative count would turn into a huge unsigned one. The
// interval is a divisor and must not be 0.
uint64_t framesFor(double seconds, double interval) {
    return seconds <= 0 ? 0 : uint64_t(std::llround(seconds / interval));
}

// Both ends are allowed: "0" and "86400" pass, "86401" does not. The text must have passed
// expectNumbers before.
std::string checkDuration(const std::string& seconds) {
    if (number(seconds) < 0) return "a negative time";
    if (number(seconds) > kMaxSeconds) return "\"" + seconds + "\" seconds is longer than a day";
    return "";
}

// The count is checked first, so a[0] exists and is a number by the time checkDuration reads it.
std::string checkSeconds(const ScriptArgs& a, const std::string& usage) {
    std::string why = expectNumbers(a, 1, usage);
    if (why.empty()) why = checkDuration(a[0]);
    return why;
}

// The result asks for no frames, so the runner goes on to the next command at once. A script that
// wants to see the effect of the tap drawn puts a wait or frames after it.
CommandResult tapAt(eng::Vec2 p) {
    events().injectTap(kScriptTouch, p);
    return CommandResult::ok();
}

// "out/a.png" gives "out". Both "a.png" and "/a.png" give "", for which prepareOutput makes no
// folder.
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The size test comes first because s.size() - tail.size() would wrap round for an s shorter than
// the tail, and compare throws on a start beyond the end.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The ending is compared with its case: for ".png", "a.png" passes and "a.PNG" is refused.
std::string checkOutput(const ScriptArgs& a, const std::string& extension) {
    std::string why = expectCount(a, 1, "FILE" + extension);
    if (why.empty() && !endsWith(a[0], extension)) why = "\"" + a[0] + "\" does not end in " + extension;
    return why;
}

// Makes the file's folder; "" or the reason.
std::string prepareOutput(const std::string& path) {
    std::string dir = parentOf(path);
    if (!dir.empty() && !eng::FileUtils::createDirectories(dir)) return "cannot create \"" + dir + "\"";
    return "";
}

// "wait" and "frames" do nothing themselves: they return a frame count and the runner lets that
// many frames pass. "clock" sets the engine's clock at once and takes no frame.
void addTiming(ScriptCommandTable& t) {
    t.add({"wait", "SECONDS", [](const ScriptArgs& a) { return checkSeconds(a, "SECONDS"); },
           [](ScriptHost& host, const ScriptArgs& a) {
               CommandResult r;
               // With a frame interval of 1/60 s, "wait 1.5" asks for 90 frames and "wait 0" for
               // none.
               r.frames = framesFor(number(a[0]), host.frameInterval());
               return r;
           }});
    t.add({"frames", "N",
           [](const ScriptArgs& a) {
               std::string why = expectCount(a, 1, "N");
               int64_t n = 0;
               // parseInteger takes a sign, so "-3" parses and has to be refused by the second
               // test.
               if (why.empty() && (!parseInteger(a[0], n) || n < 0))
                   why = "\"" + a[0] + "\" is no frame count";
               if (why.empty() && n > kMaxFrames) why = a[0] + " frames are more than a day's";
               return why;
           },
           [](ScriptHost&, const ScriptArgs& a) {
               CommandResult r;
               int64_t n = 0;
               parseInteger(a[0], n);
               // The check has limited n to 0 … kMaxFrames, so the cast to unsigned keeps its
               // value.
               r.frames = uint64_t(n);
               return r;
           }});
    t.add({"clock", "+SECONDS | -SECONDS | EPOCH",
           [](const ScriptArgs& a) {
               std::string why = expectCount(a, 1, "+SECONDS or EPOCH");
               if (!why.empty()) return why;
               // May stay unset here: the tests below read v only after parseNumber has succeeded,
               // since || stops at the first true operand.
               double v;
               // The sign decides the meaning: "+60" is a step from the present time, "60" a point
               // in time. It is cut off before parsing, so "+-5" leaves "-5" and fails the test
               // for negative values. A step may have a fraction ("+1.5"), an epoch may not.
               bool relative = a[0][0] == '+' || a[0][0] == '-';
               // Up to 2^40 s either way, as --clock takes: the clock counts microseconds.
               if (!parseNumber(relative ? a[0].substr(1) : a[0], v) || v < 0 || v > kMaxClock ||
                   (!relative && v != std::floor(v))) {
                   return "\"" + a[0] + "\" is neither +SECONDS nor a whole EPOCH";
               }
               return std::string();
           },
           [](ScriptHost&, const ScriptArgs& a) {
               // A clock that still follows real time is first fixed at its present reading, so
               // that a relative step counts from now. One that is already manual keeps its value,
               // and steps add up over several commands.
               if (!eng::Clock::isManual()) eng::Clock::setManual(eng::Clock::nowMicros());
               if (a[0][0] == '+' || a[0][0] == '-') {
                   eng::Clock::advanceSeconds(number(a[0]));
               } else {
                   // The check admits whole numbers up to 2^40 only, which a double holds exactly,
                   // so the cast loses nothing.
                   eng::Clock::setManualSeconds(int64_t(number(a[0])));
               }
               return CommandResult::ok();
           }});
}

// A tap is over within its command, while a drag goes on through the callbacks of its result,
// which the runner calls around the frames that follow.
void addTouches(ScriptCommandTable& t) {
    t.add({"tap", "X Y", [](const ScriptArgs& a) { return expectNumbers(a, 2, "X Y"); },
           [](ScriptHost&, const ScriptArgs& a) { return tapAt(eng::Vec2(number(a[0]), number(a[1]))); }});
    t.add({"drag", "X1 Y1 X2 Y2 SECONDS",
           [](const ScriptArgs& a) {
               std::string why = expectNumbers(a, 5, "X1 Y1 X2 Y2 SECONDS");
               // Only after expectNumbers has passed are there five arguments, so a[4] may be
               // read.
               if (why.empty()) why = checkDuration(a[4]);
               return why;
           },
           [](ScriptHost& host, const ScriptArgs& a) {
               eng::Vec2 from(number(a[0]), number(a[1])), to(number(a[2]), number(a[3]));
               CommandResult r;
               // At least one frame, even for 0 seconds: otherwise the touch would end without a
               // move to its end point. It also keeps the n below from being 0, by which the
               // callback divides.
               r.frames = std::max<uint64_t>(1, framesFor(number(a[4]), host.frameInterval()));
               // The touch begins right here, before the first of the drag's frames, so the moves
               // that follow have a touch to belong to.
               events().injectTouchBegan(kScriptTouch, from);
               const uint64_t n = r.frames;
               // Everything is captured by value, since the runner calls this long after the
               // command has returned. k counts from 1 to n: with n = 4, f is 0.25, 0.5, 0.75 and
               // 1, so the first move already leaves the start and the last arrives at the end
               // point.
               r.beforeFrame = [from, to, n](uint64_t k) {
                   float f = float(k) / float(n);
                   events().injectTouchMoved(kScriptTouch, from + (to - from) * f);
               };
               // Called once the last frame is over, so that frame still runs with the touch held
               // at its end point.
               r.afterFrames = [to] { events().injectTouchEnded(kScriptTouch, to); };
               return r;
           }});
}

// These commands act at once and ask for no frames. Keys go to the event dispatcher, the rest to
// the host.
void addDevice(ScriptCommandTable& t) {
    t.add({"key", "back | menu",
           [](const ScriptArgs& a) {
               std::string why = expectCount(a, 1, "back or menu");
               if (why.empty() && a[0] != "back" && a[0] != "menu") why = "unknown key \"" + a[0] + "\"";
               return why;
           },
           [](ScriptHost&, const ScriptArgs& a) {
               // The check lets only two names through, so what is not "back" is "menu".
               int code = a[0] == "back" ? eng::kKeyBack : eng::kKeyMenu;
               // Press and release follow each other with no frame between them. To hold a key
               // over some frames, a script uses "keycode" twice with a wait between.
               events().injectKeyPressed(code);
               events().injectKeyReleased(code);
               return CommandResult::ok();
           }});
    t.add({"shake", "", [](const ScriptArgs& a) { return expectCount(a, 0, ""); },
           [](ScriptHost& host, const ScriptArgs&) {
               host.shake();
               return CommandResult::ok();
           }});
    t.add({"background", "", [](const ScriptArgs& a) { return expectCount(a, 0, ""); },
           [](ScriptHost& host, const ScriptArgs&) {
               // Only switches the state. Frames that should pass before "foreground" need a wait
               // or frames command between the two.
               host.enterBackground();
               return CommandResult::ok();
           }});
    t.add({"foreground", "", [](const ScriptArgs& a) { return expectCount(a, 0, ""); },
           [](ScriptHost& host, const ScriptArgs&) {
               host.enterForeground();
               return CommandResult::ok();
           }});
}

// Both commands only log and succeed, so a script using them still runs where nothing has replaced
// them. A command added later under the same name replaces the check along with the run, so the
// argument rules here hold only until then.
void addPlatformSide(ScriptCommandTable& t) {
    t.add({"purchase", "COINS ORDER GOODS",
           [](const ScriptArgs& a) {
               // Only COINS has to be an integer. ORDER and GOODS may be any words.
               std::string why = expectCount(a, 3, "COINS ORDER GOODS");
               int64_t coins;
               if (why.empty() && !parseInteger(a[0], coins)) why = "\"" + a[0] + "\" is no coin count";
               return why;
           },
           [](ScriptHost&, const ScriptArgs& a) {
               eng::log("SCRIPT: purchase %s %s %s: no platform side", a[0].c_str(), a[1].c_str(),
                        a[2].c_str());
               return CommandResult::ok();
           }});
    t.add({"goods", "N",
           [](const ScriptArgs& a) {
               std::string why = expectCount(a, 1, "N");
               // Parsed only to test the text: n is not used further, and run logs the argument as
               // it was written.
               int64_t n;
               if (why.empty() && !parseInteger(a[0], n)) why = "\"" + a[0] + "\" is no number";
               return why;
           },
           [](ScriptHost&, const ScriptArgs& a) {
               eng::log("SCRIPT: goods %s: no platform side", a[0].c_str());
               return CommandResult::ok();
           }});
}

// What a recorded session is made of (desktop/host/SessionRecorder.h): its
// start, and the engine's inputs exactly as they came.
void addReplay(ScriptCommandTable& t) {
    t.add(
        {"start", "EPOCH SEED [DEVICE]",
         [](const ScriptArgs& a) {
             // Two counts are valid. Three arguments are matched against three, and any other
             // number against two, so a wrong count is reported with the one usage text.
             std::string why = a.size() == 3 ? expectCount(a, 3, "EPOCH SEED [DEVICE]")
                                             : expectCount(a, 2, "EPOCH SEED [DEVICE]");
             int64_t v = 0;
             // The same upper bound as kMaxClock, and 0 is allowed.
             if (why.empty() && (!parseInteger(a[0], v) || v < 0 || v > int64_t(1) << 40))
                 why = "\"" + a[0] + "\" is no epoch time in seconds";
             // Takes a 32-bit seed written either signed or unsigned: "-1" and "4294967295" both
             // pass, "4294967296" does not.
             if (why.empty() && (!parseInteger(a[1], v) || v < INT32_MIN || v > UINT32_MAX))
                 why = "\"" + a[1] + "\" is no seed";
             // The size is tested before a[2] is touched, as the device may be left out. Digits of
             // either case are taken.
             if (why.empty() && a.size() == 3 &&
                 (a[2].size() != 32 || a[2].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos))
                 why = "\"" + a[2] + "\" is no device id (32 hex digits)";
             return why;
         },
         // The program applies it before the application starts (ScriptRunner::startOf).
         [](ScriptHost&, const ScriptArgs&) { return CommandResult::ok(); }});
    t.add({"touch", "began|moved|ended|cancelled ID X Y [ID X Y …]",
           [](const ScriptArgs& a) {
               if (a.empty() ||
                   (a[0] != "began" && a[0] != "moved" && a[0] != "ended" && a[0] != "cancelled"))
                   return std::string("the phase is began, moved, ended or cancelled");
               // The phase and whole triples: "moved 1 10 20 2 30 40" has 7 words, and (7 - 1) % 3
               // is 0. The loop below relies on this when it reads a[i + 1] and a[i + 2].
               if (a.size() < 4 || (a.size() - 1) % 3 != 0) return std::string("give ID X Y for each touch");
               for (size_t i = 1; i < a.size(); i += 3) {
                   int64_t id = 0;
                   double v = 0;
                   // The id must fit an int, because run narrows it to one.
                   if (!parseInteger(a[i], id) || id < INT32_MIN || id > INT32_MAX)
                       return "\"" + a[i] + "\" is no touch id";
                   if (!parseNumber(a[i + 1], v) || !parseNumber(a[i + 2], v))
                       return "\"" + a[i + 1] + " " + a[i + 2] + "\" is no point";
               }
               return std::string();
           },
           [](ScriptHost&, const ScriptArgs& a) {
               // The check has let four phases through, so the last branch is left for "cancelled"
               // alone.
               const eng::TouchPhase phase = a[0] == "began"   ? eng::TouchPhase::Began
                                             : a[0] == "moved" ? eng::TouchPhase::Moved
                                             : a[0] == "ended" ? eng::TouchPhase::Ended
                                                               : eng::TouchPhase::Cancelled;
               std::vector<eng::TouchInput> touches;
               for (size_t i = 1; i + 2 < a.size(); i += 3) {
                   int64_t id = 0;
                   parseInteger(a[i], id);
                   touches.push_back({int(id), eng::Vec2(float(number(a[i + 1])), float(number(a[i + 2])))});
               }
               // All touches of the line go out in one call, so fingers that changed together stay
               // one event and are not split into several.
               events().injectTouches(phase, touches);
               return CommandResult::ok();
           }});
    // Unlike "key", this takes any numeric code and sends only one half of a key stroke, so a
    // recorded press and release keep the frames that lay between them.
    t.add({"keycode", "pressed|released CODE",
           [](const ScriptArgs& a) {
               std::string why = expectCount(a, 2, "pressed|released CODE");
               int64_t code = 0;
               if (why.empty() && a[0] != "pressed" && a[0] != "released") why = "pressed or released";
               // The code is limited to the range of int, to which run casts it.
               if (why.empty() && (!parseInteger(a[1], code) || code < INT32_MIN || code > INT32_MAX))
                   why = "\"" + a[1] + "\" is no key code";
               return why;
           },
           [](ScriptHost&, const ScriptArgs& a) {
               int64_t code = 0;
               parseInteger(a[1], code);
               if (a[0] == "pressed")
                   events().injectKeyPressed(int(code));
               else
                   events().injectKeyReleased(int(code));
               return CommandResult::ok();
           }});
    // The three values go to the dispatcher as one reading, without passing through the host as
    // "shake" does.
    t.add({"accel", "X Y Z", [](const ScriptArgs& a) { return expectNumbers(a, 3, "X Y Z"); },
           [](ScriptHost&, const ScriptArgs& a) {
               events().injectAcceleration(number(a[0]), number(a[1]), number(a[2]));
               return CommandResult::ok();
           }});
}

// The file commands follow one pattern: the host turns the name into a path, prepareOutput makes
// the folder, then the file is written. Checks look at the arguments alone, so an unwritable place
// shows up only when the command runs, and then stops the script.
void addOutput(ScriptCommandTable& t) {
    t.add({"screenshot", "FILE.png", [](const ScriptArgs& a) { return checkOutput(a, ".png"); },
           [](ScriptHost& host, const ScriptArgs& a) {
               std::string path = host.outputPath(a[0]);
               std::string why = prepareOutput(path);
               // Tried only when the folder is there. Otherwise the reason from prepareOutput is
               // kept and reported.
               if (why.empty()) why = host.screenshot(path);
               if (!why.empty()) return CommandResult::fail(why);
               eng::log("SCRIPT: screenshot %s", path.c_str());
               // Added only after the file was written, so a failed screenshot never enters the
               // contact sheet. The host's path is kept, not the script's name, as that is where
               // the picture can be found again.
               screenshotsTaken().push_back(path);
               return CommandResult::ok();
           }});
    t.add({"contact-sheet", "FILE.png", [](const ScriptArgs& a) { return checkOutput(a, ".png"); },
           [](ScriptHost& host, const ScriptArgs& a) {
               std::string path = host.outputPath(a[0]);
               std::string why = prepareOutput(path);
               // Covers the screenshots taken up to here, so the command belongs after them. With
               // none taken, writeContactSheet returns a reason and the script fails.
               if (why.empty()) why = writeContactSheet(screenshotsTaken(), path);
               if (!why.empty()) return CommandResult::fail(why);
               eng::log("SCRIPT: contact sheet of %zu screenshots %s", screenshotsTaken().size(),
                        path.c_str());
               return CommandResult::ok();
           }});
    t.add({"dump", "FILE.json", [](const ScriptArgs& a) { return checkOutput(a, ".json"); },
           [](ScriptHost& host, const ScriptArgs& a) {
               std::string path = host.outputPath(a[0]);
               std::string why = prepareOutput(path);
               if (!why.empty()) return CommandResult::fail(why);
               // Without a running scene the text is "null" and the file is still written.
               std::string json = dumpSceneJson(eng::Director::instance().getRunningScene());
               if (!eng::FileUtils::writeFileAtomic(path, json)) {
                   return CommandResult::fail("cannot write \"" + path + "\"");
               }
               eng::log("SCRIPT: dump %s", path.c_str());
               return CommandResult::ok();
           }});
    t.add({"report-frames", "FILE", [](const ScriptArgs& a) { return expectCount(a, 1, "FILE"); },
           [](ScriptHost& host, const ScriptArgs& a) {
               // One line a frame, the frames run so far, written and flushed
               // after the end-of-frame work added before it (the game's
               // save): a program reading a pipe ("/dev/fd/N") follows the
               // run as it goes.
               std::string path = host.outputPath(a[0]);
               std::string why = prepareOutput(path);
               if (!why.empty()) return CommandResult::fail(why);
               // The file has to outlive this command, so it is shared with the handler and closed
               // when the last owner goes. The deleter tests f because shared_ptr calls it for a
               // null pointer too, as after a failed fopen.
               std::shared_ptr<FILE> out(std::fopen(path.c_str(), "w"), [](FILE* f) {
                   if (f) std::fclose(f);
               });
               if (!out) return CommandResult::fail("cannot write \"" + path + "\"");
               eng::Director& director = eng::Director::instance();
               // The copy of out in the capture keeps the file open once the local one is gone.
               director.addFrameEndHandler([out, &director] {
                   std::fprintf(out.get(), "%llu\n",
                                static_cast<unsigned long long>(director.getTotalFrames()));
                   std::fflush(out.get());
               });
               return CommandResult::ok();
           }});
    t.add({"quit", "", [](const ScriptArgs& a) { return expectCount(a, 0, ""); },
           [](ScriptHost& host, const ScriptArgs&) {
               // The host hears of it at once, and the flag makes the runner take no further
               // command. As no frames are asked for, the runner reports Quit in the same call.
               host.requestQuit();
               CommandResult r;
               r.quit = true;
               return r;
           }});
}

}  // namespace

// Each call builds a new table, so a game that replaces commands in one does not change another.
// The groups share no command name, so their order here has no effect.
ScriptCommandTable builtinScriptCommands() {
    ScriptCommandTable t;
    addTiming(t);
    addTouches(t);
    addDevice(t);
    addPlatformSide(t);
    addReplay(t);
    addOutput(t);
    return t;
}

}  // namespace desktop
