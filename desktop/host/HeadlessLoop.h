#pragma once
// The headless run: no window, no audio device, fixed frames of the
// director's interval (1/60 s) one after another as fast as the machine
// allows, driven by a script.
namespace desktop {

class Host;
class ScriptRunner;

// Runs until the script ends or quits (0), fails (2, the reason on stderr)
// or the program ends itself (0).
int runHeadless(Host& host, ScriptRunner& script);

}  // namespace desktop
