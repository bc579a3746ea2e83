/*
 * Turns BMFont text into glyph, kerning and page tables and shares finished fonts through one map
 * keyed by full path. load() answers from that map or reads the file and hands its text to
 * parse(), which gathers the lines first, then loads the page images and at last drops glyphs that
 * don't fit on them. A broken common or page line fails the whole font, while a bad char or
 * kerning line is only counted and skipped.
 */
#include "engine/BMFont.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

constexpr long kMaxCodepoint = 0x10FFFF;
// Page ids run from 0 to 63. The highest id sets the size of pages_, so this also bounds that
// vector.
constexpr long kMaxPages = 64;
constexpr long kMaxNumber = 1 << 21;  // above every code point; any sane metric is far below

// Each entry holds one reference to its font, which removeUnusedFonts() relies on when it looks
// for a count of 1.
std::map<std::string, RefPtr<BMFont>>& fontCache() {
    static std::map<std::string, RefPtr<BMFont>> cache;
    return cache;
}

// One line: its tag and its key=value pairs (values may be quoted).
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;

    // Writes out only on success, so callers preset the default of an optional key and ignore the
    // result. Text after the digits is tolerated ("12px" gives 12); a value without digits fails.
    bool number(const char* key, long& out) const {
        auto it = values.find(key);
        if (it == values.end()) return false;
        // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
        // number.
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(it->second.c_str(), &end, 10);
        if (end == it->second.c_str() || errno == ERANGE || v < -kMaxNumber || v > kMaxNumber) return false;
        out = v;
        return true;
    }
};

// "char id=48 x=0" gives the tag "char" and the values id "48" and x "0". A key without "=" gets
// an empty value, and a repeated key keeps its last one.
Line splitLine(const std::string& text) {
    Line line;
    size_t i = 0, n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    };
    skipBlanks();
    while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') line.tag += text[i++];
    while (true) {
        skipBlanks();
        if (i >= n) break;
        std::string key, value;
        while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t') key += text[i++];
        if (i < n && text[i] == '=') {
            ++i;
            // A quoted value may contain blanks; without a closing quote it runs to the end of the
            // line.
            if (i < n && text[i] == '"') {
                ++i;
                while (i < n && text[i] != '"') value += text[i++];
                if (i < n) ++i;
            } else {
                while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') value += text[i++];
            }
        }
        if (!key.empty()) line.values[key] = value;
    }
    return line;
}

bool safePageName(const std::string& file) {
    // Pages sit beside the font: no absolute paths, no way up.
    return !file.empty() && file[0] != '/' && file.find("..") == std::string::npos;
}

}  // namespace

// The order of the lines doesn't matter, since pages and glyph bounds are checked only after the
// last one. The RefPtr frees the half-built font on each early return.
BMFont* BMFont::parse(const std::string& text, const std::string& pageDir, const std::string& whatToLog) {
    RefPtr<BMFont> font = adopt(new BMFont);
    std::map<long, std::string> pageFiles;
    bool haveCommon = false;
    std::istringstream in(text);
    std::string raw;
    size_t lineNo = 0, badLines = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        Line line = splitLine(raw);
        if (line.tag == "common") {
            long lh = 0, base = 0;
            if (!line.number("lineHeight", lh) || lh <= 0) {
                log("BMFont: \"%s\": bad common line %zu", whatToLog.c_str(), lineNo);
                return nullptr;
            }
            line.number("base", base);
            font->lineHeight_ = float(lh);
            font->base_ = float(base);
            haveCommon = true;
        } else if (line.tag == "page") {
            long id = -1;
            auto file = line.values.find("file");
            if (!line.number("id", id) || id < 0 || id >= kMaxPages || file == line.values.end() ||
                !safePageName(file->second)) {
                log("BMFont: \"%s\": bad page line %zu", whatToLog.c_str(), lineNo);
                return nullptr;
            }
            pageFiles[id] = file->second;
        } else if (line.tag == "char") {
            // Id, position and size are required. The other fields keep 0 when absent, and the
            // required ones are read only once ok has proved them set.
            long id, x, y, w, h, xo = 0, yo = 0, adv = 0, page = 0;
            bool ok = line.number("id", id) && line.number("x", x) && line.number("y", y) &&
                      line.number("width", w) && line.number("height", h) && id >= 0 && id <= kMaxCodepoint &&
                      x >= 0 && y >= 0 && w >= 0 && h >= 0;
            line.number("xoffset", xo);
            line.number("yoffset", yo);
            line.number("xadvance", adv);
            line.number("page", page);
            if (!ok || page < 0 || page >= kMaxPages) {
                ++badLines;
                continue;
            }
            BMGlyph g;
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.xoffset = float(xo);
            g.yoffset = float(yo);
            g.xadvance = float(adv);
            g.page = int(page);
            font->glyphs_[uint32_t(id)] = g;
        } else if (line.tag == "kerning") {
            long a, b, amount;
            // The pair is packed into one key, first in the high 32 bits, so 65 then 86 differs
            // from 86 then 65. kerning() must build its key the same way.
            if (line.number("first", a) && line.number("second", b) && line.number("amount", amount) &&
                a >= 0 && b >= 0 && a <= kMaxCodepoint && b <= kMaxCodepoint)
                font->kernings_[(uint64_t(a) << 32) | uint64_t(b)] = float(amount);
            else
                ++badLines;
        }
    }
    if (!haveCommon || pageFiles.empty() || font->glyphs_.empty()) {
        log("BMFont: \"%s\" is no bitmap font (missing common, page or char lines)", whatToLog.c_str());
        return nullptr;
    }
    if (badLines) log("BMFont: \"%s\": %zu bad char or kerning lines skipped", whatToLog.c_str(), badLines);
    // The map is sorted, so its last key is the highest id. Pages 0 and 2 give three slots, with
    // slot 1 left null.
    long lastPage = pageFiles.rbegin()->first;
    font->pages_.resize(size_t(lastPage) + 1);
    for (const auto& p : pageFiles) {
        Texture2D* tex = TextureCache::instance().addImage(pageDir + p.second);
        if (!tex) {
            log("BMFont: \"%s\": page \"%s\" can't be loaded", whatToLog.c_str(), p.second.c_str());
            return nullptr;
        }
        font->pages_[size_t(p.first)] = tex;
    }
    // Glyphs must lie on an existing page, inside it.
    size_t dropped = 0;
    // On a page 256 pixels wide, a glyph at x=250 with width 16 would end at 266 and is dropped;
    // one ending exactly at 256 stays. Afterwards each remaining glyph has a loaded page.
    for (auto it = font->glyphs_.begin(); it != font->glyphs_.end();) {
        const BMGlyph& g = it->second;
        Texture2D* tex = size_t(g.page) < font->pages_.size() ? font->pages_[size_t(g.page)].get() : nullptr;
        if (!tex || g.rect.maxX() > float(tex->getPixelsWide()) ||
            g.rect.maxY() > float(tex->getPixelsHigh())) {
            it = font->glyphs_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    if (dropped) log("BMFont: \"%s\": %zu glyphs outside their page dropped", whatToLog.c_str(), dropped);
    // The local RefPtr gives up its reference on return; this extra one, handed to autorelease,
    // keeps the font alive for the caller.
    font->retain();
    font->autorelease();
    return font.get();
}

// Failures aren't cached, so a later call for the same name tries the file again.
BMFont* BMFont::load(const std::string& fntFile) {
    std::string path = FileUtils::instance().fullPathForFilename(fntFile);
    auto& cache = fontCache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    std::string text, why;
    // Files over 8 MiB are refused.
    if (!FileUtils::readFile(path, text, 8u << 20, &why)) {
        log("BMFont: can't read font \"%s\" (%s)", fntFile.c_str(), why.c_str());
        return nullptr;
    }
    size_t slash = path.rfind('/');
    // The slash stays on, because parse() joins directory and page name without adding one.
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    BMFont* font = parse(text, dir, fntFile);
    if (font) cache[path] = font;
    return font;
}

void BMFont::removeUnusedFonts() {
    auto& cache = fontCache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means only the cache holds the font.
        if (it->second->getReferenceCount() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

// Fonts still held elsewhere live on, but the next load() of the same path builds a separate
// object.
void BMFont::removeAllFonts() {
    fontCache().clear();
}

// The pointer leads into the font's own table, so it is valid only while the font lives.
const BMGlyph* BMFont::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFont::kerning(uint32_t first, uint32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find((uint64_t(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

// Null for an id out of range and for a gap in the page numbering.
Texture2D* BMFont::pageTexture(int page) const {
    return page >= 0 && size_t(page) < pages_.size() ? pages_[size_t(page)].get() : nullptr;
}

}  // namespace eng
