/*
 * Reads a property list of "x,y" texts into a map of points, which at() then looks up by key.
 * load() has to finish before other threads call at(), since the map has no lock.
 */
#include "Layout.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Fonts.h"
#include "engine/Plist.h"
#include "engine/Ref.h"

namespace baker {

bool Layout::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in) {
        warnOnce(("baker: warning: cannot read " + path + "; panels use (0,0) positions").c_str());
        return false;
    }
    eng::Dictionary* d = eng::parsePlistDictionary(ss.str(), path);
    for (const auto& e : d->entries()) {
        auto* s = dynamic_cast<eng::String*>(e.second.get());
        // Entries that are not text are skipped.
        if (!s) continue;
        const char* t = s->getCString();
        char* end = nullptr;
        Point p;
        p.x = std::strtod(t, &end);
        // "120,45" gives x 120 and y 45; without a comma straight after the first number, y stays
        // 0.
        if (end && *end == ',') p.y = std::strtod(end + 1, nullptr);
        points_[e.first] = p;
    }
    eng::AutoreleasePool::current().drain();
    return true;
}

Point Layout::at(const std::string& key) const {
    auto it = points_.find(key);
    if (it != points_.end()) return it->second;
    warnOnce(("baker: warning: no position \"" + key + "\"").c_str());
    return {};
}

Layout& layout() {
    static Layout l;
    return l;
}

}  // namespace baker
