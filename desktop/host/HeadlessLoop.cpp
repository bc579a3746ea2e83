/*
 * Steps the host one frame after another without waiting, asking the script before each whether to
 * go on; the exit code is 0 for an ordinary end and 2 for a failed script.
 */
#include "desktop/host/HeadlessLoop.h"

#include <cstdio>

#include "desktop/host/Host.h"
#include "desktop/script/ScriptRunner.h"
#include "engine/Application.h"
#include "engine/Director.h"

namespace desktop {

int runHeadless(Host& host, ScriptRunner& script) {
    eng::Application::setViewFactory(nullptr);
    eng::Application::setHasView(false);
    for (;;) {
        if (host.quitRequested()) return 0;
        ScriptRunner::State state = script.beforeFrame(host);
        if (state == ScriptRunner::State::Failed) {
            std::fprintf(stderr, "%s\n", script.error().c_str());
            return 2;
        }
        // A finished script ends the run here, whereas the window loop plays on.
        if (state != ScriptRunner::State::Frame) return 0;
        // The director's interval, as the application last set it.
        host.runFrame(float(host.frameInterval()));
    }
}

}  // namespace desktop
