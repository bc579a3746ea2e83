/*
 * Turns successful renames into a flag that the frame end spends on one write-back, however many
 * files were saved in that frame.
 */
#include "WebStorage.h"

#include <emscripten/emscripten.h>

#include "WebJs.h"
#include "engine/Log.h"

namespace web {

WebStorage& WebStorage::instance() {
    static WebStorage storage;
    return storage;
}

void WebStorage::open(const std::string& dir, std::function<void(bool)> ready) {
    ready_ = std::move(ready);
    // Every data-file write of the store goes through this object from now on.
    DataFileSystem::use(this);
    tovrana_storage_open(dir.c_str());
}

void WebStorage::loaded(bool persistent) {
    if (ready_) {
        // Moved out and cleared before the call, so a second report does nothing and the callback
        // may itself call open.
        auto ready = std::move(ready_);
        ready_ = nullptr;
        ready(persistent);
    }
}

int WebStorage::rename(const char* from, const char* to) {
    int rc = DataFileSystem::rename(from, to);
    if (rc == 0) {
        changed_ = true;
        ++saves_;
    }
    return rc;
}

void WebStorage::frameEnded() {
    if (!changed_) return;
    changed_ = false;
    tovrana_storage_save();
}

void WebStorage::saveNow() {
    // This write covers the renames so far, so the next frame end need not repeat it.
    changed_ = false;
    tovrana_storage_save();
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void tovrana_web_storage_ready(int persistent) {
    web::WebStorage::instance().loaded(persistent != 0);
}
