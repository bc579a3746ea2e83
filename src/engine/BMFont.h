#pragma once
// Bitmap fonts in the BMFont text format: a ".fnt" file of lines
//
//   info face="digits" size=26 ...
//   common lineHeight=30 base=24 scaleW=256 scaleH=64 pages=1
//   page id=0 file="font_digit26.png"
//   chars count=11
//   char id=48 x=0 y=0 width=16 height=24 xoffset=1 yoffset=3 xadvance=18 page=0
//   kernings count=1
//   kerning first=49 second=49 amount=-2
//
// with its page images (PNG or ".pvr.ccz") next to it. Fonts are cached by
// full path and shared by labels. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace eng {

struct BMGlyph {
    Rect rect;                       // in the page, pixels from its top-left corner
    float xoffset = 0, yoffset = 0;  // from the pen to the glyph's top-left, y down
    float xadvance = 0;
    int page = 0;
};

class BMFont : public Ref {
public:
    // The cached font, loaded on first use through the search paths. Missing
    // or damaged file or page: null and a log line naming the file.
    static BMFont* load(const std::string& fntFile);
    // Parses font text; pages are loaded from pageDir (ending in "/" or
    // empty). Null and a log line naming whatToLog when the text is no usable
    // font. Autoreleased.
    static BMFont* parse(const std::string& text, const std::string& pageDir, const std::string& whatToLog);
    static void removeUnusedFonts();
    static void removeAllFonts();

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    // Null when the font has no such character.
    const BMGlyph* glyph(uint32_t codepoint) const;
    // True the first time this font is asked to report a character it lacks,
    // so labels rewritten every frame log each missing character once per
    // loaded font. Main thread.
    bool firstMissingReport(uint32_t codepoint) const { return missingReported_.insert(codepoint).second; }
    float kerning(uint32_t first, uint32_t second) const;
    Texture2D* pageTexture(int page) const;
    size_t glyphCount() const { return glyphs_.size(); }

private:
    BMFont() = default;
    float lineHeight_ = 0, base_ = 0;
    std::vector<RefPtr<Texture2D>> pages_;
    std::unordered_map<uint32_t, BMGlyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;
    mutable std::unordered_set<uint32_t> missingReported_;
};

}  // namespace eng
