#pragma once
// The data folder in the browser: an IndexedDB-backed folder (Emscripten's
// IDBFS), loaded once before the game starts and written back to IndexedDB
// after each frame that saved a data file (a data file's save ends with its
// rename, which this watches through the store's file-system seam), and at
// once when the page is hidden or left. Each write back is one IndexedDB
// transaction of the folder as it stood at that frame's end, so what the
// database holds is always some frame end's state. When IndexedDB is refused
// (a private window), the folder lives in memory only: the page says so and
// the game plays on. Main thread only; one per page.
#include <functional>
#include <string>

#include "store/DataFileSystem.h"

namespace web {

class WebStorage : private DataFileSystem {
public:
    // Mounts dir and loads it; ready(persistent) runs from the browser's
    // event loop once the folder holds what IndexedDB had (persistent false:
    // in memory only).
    void open(const std::string& dir, std::function<void(bool persistent)> ready);
    // Frame end: writes the folder back when a data file was saved since.
    void frameEnded();
    // Writes the folder back now (hidden, leaving, a file written outside the store).
    void saveNow();
    // Data-file saves seen since the folder was opened.
    int savesSeen() const { return saves_; }

    static WebStorage& instance();
    // Called by the page's side when the folder is loaded.
    void loaded(bool persistent);

private:
    int rename(const char* from, const char* to) override;

    std::function<void(bool)> ready_;
    bool changed_ = false;
    int saves_ = 0;
};

}  // namespace web
