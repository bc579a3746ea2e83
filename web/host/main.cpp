// The game's entry point in the browser: the data folder is loaded from
// IndexedDB first (asynchronously); then the host starts the game on the
// page's canvas and the browser's animation frames run it. The assets are
// the packaged file system's /assets.
#include "WebHost.h"
#include "WebInput.h"
#include "WebJs.h"
#include "WebStorage.h"
#include "engine/Log.h"

int main() {
    static const char* kData = "/data";
    web::installInput();
    web::WebStorage::instance().open(kData, [](bool persistent) {
        if (!persistent) {
            tovrana_page_note(
                "This browser keeps nothing for this page (private window?): the game plays, "
                "but nothing is kept when the page closes.");
        }
        web::WebHost::instance().start("/assets/", std::string(kData) + "/");
    });
    return 0;
}
