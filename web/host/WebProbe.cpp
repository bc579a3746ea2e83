// What the browser tests read of the running game, from the page's
// JavaScript (Module.ccall): the frames run, the last frame's main-thread
// time, the running screen, the data-file saves, and where a named item of
// the game's layout table lies on the page.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <typeinfo>

#include "WebHost.h"
#include "WebJs.h"
#include "WebStorage.h"
#include "app/TVRResourceManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"

extern "C" {

// {"frames":N,"frameMs":T,"scene":"...","saves":N,"background":B}
EMSCRIPTEN_KEEPALIVE const char* tovrana_web_state() {
    static std::string text;
    const web::WebHost& host = web::WebHost::instance();
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    // The scene's first layer names the screen (TVRMainScene, TVRPlayScene ...).
    const char* name = "";
    if (scene && !scene->getChildren().empty()) {
        const eng::Node& screen = *scene->getChildren().front();
        name = typeid(screen).name();
    }
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%lu,\"frameMs\":%.3f,\"scene\":\"%s\",\"saves\":%d,\"background\":%s}",
                  host.frames(), host.lastFrameMs(), name, web::WebStorage::instance().savesSeen(),
                  host.inBackground() ? "true" : "false");
    text = buf;
    return text.c_str();
}

// "x y" in page coordinates of the layout table's item, or "" when it has none.
EMSCRIPTEN_KEEPALIVE const char* tovrana_web_item(const char* name) {
    static std::string text;
    text.clear();
    TVRResourceManager* resources = TVRResourceManager::defaultResourceManager();
    eng::Vec2 p;
    if (!resources || !resources->findItemPosition(name, p)) return text.c_str();
    eng::Vec2 w = eng::Director::instance().designToWindow(p);
    double rect[5] = {};
    tovrana_canvas_rect(rect);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f %.1f", rect[0] + w.x, rect[1] + w.y);
    text = buf;
    return text.c_str();
}
}
