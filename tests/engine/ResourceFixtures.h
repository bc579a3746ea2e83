/*
 * Helpers that build images, sheet plists and fonts in memory and write them into a directory the
 * caller picks. writeSheet and writeFont compose the smaller functions: a one-colour image is
 * encoded and stored beside a text file that names it, so a loader can get from the plist or .fnt
 * to its texture. RecordingRenderer works at the other end: it takes a renderer's place and keeps
 * the quads of the latest frame for a test to read.
 */
#pragma once
// Small resource files written by the tests themselves: PNG images, sprite
// sheets (plist + ".pvr.ccz"), bitmap fonts, and a renderer that records
// what the node tree draws.
#include <string>
#include <vector>

#include "engine/CompressedFile.h"
#include "engine/FileUtils.h"
#include "engine/PngImage.h"
#include "engine/PvrImage.h"
#include "engine/Renderer.h"

namespace fixtures {

inline eng::RgbaImage solidImage(uint32_t w, uint32_t h, eng::Color4B c = {255, 255, 255, 255}) {
    eng::RgbaImage img;
    img.width = w;
    img.height = h;
    // Widening to size_t before multiplying keeps the product out of 32-bit arithmetic.
    img.pixels.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = c.r;
        img.pixels[i + 1] = c.g;
        img.pixels[i + 2] = c.b;
        img.pixels[i + 3] = c.a;
    }
    return img;
}

inline void writePng(const std::string& path, const eng::RgbaImage& img) {
    eng::FileUtils::writeFile(path, eng::encodePng(img));
}

struct SheetFrame {
    std::string name;
    std::string frame;   // "{{x,y},{w,h}}"
    std::string offset;  // "" to leave out
    bool rotated;
    std::string sourceSize;  // "" to leave out
};

// Strings are pasted in without XML escaping, so names must not contain "<" or "&". The metadata
// size is fixed at the 64 x 64 that writeSheet uses.
inline std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFile) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const auto& f : frames) {
        s += "<key>" + f.name + "</key><dict><key>frame</key><string>" + f.frame + "</string>";
        // An empty field drops the key altogether, so a reader has to fall back on its own
        // default.
        if (!f.offset.empty()) s += "<key>offset</key><string>" + f.offset + "</string>";
        s += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>");
        if (!f.sourceSize.empty()) s += "<key>sourceSize</key><string>" + f.sourceSize + "</string>";
        s += "</dict>";
    }
    s += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
         "key><string>" +
         textureFile + "</string><key>size</key><string>{64,64}</string></dict></dict></plist>\n";
    return s;
}

// dir/name.plist with dir/name.pvr.ccz, a 64 x 64 texture.
inline void writeSheet(const std::string& dir, const std::string& name,
                       const std::vector<SheetFrame>& frames) {
    // With alpha at 255, premultiplied and plain colours are the same, so the flag set below is
    // true of these pixels.
    eng::RgbaImage tex = solidImage(64, 64, {200, 100, 50, 255});
    tex.premultiplied = true;
    eng::FileUtils::writeFile(dir + "/" + name + ".pvr.ccz", eng::packCcz(eng::encodePvrImage(tex), 1));
    eng::FileUtils::writeFile(dir + "/" + name + ".plist", sheetPlist(frames, name + ".pvr.ccz"));
}

// dir/name.fnt with dir/name.png: digits 0-9 (10 wide, advance 12), ","
// (4 wide, advance 6), space (advance 8, no image); line height 20, and a
// kerning of -2 between "1" and "1".
inline void writeFont(const std::string& dir, const std::string& name) {
    std::string fnt =
        "info face=\"test\" size=20\ncommon lineHeight=20 base=16 scaleW=128 scaleH=32 pages=1\n";
    fnt += "page id=0 file=\"" + name + ".png\"\nchars count=12\n";
    // Glyph cells are 12 apart: "9" starts at x=108 and ends at 118, just before the comma at 120.
    for (int d = 0; d < 10; ++d)
        fnt += "char id=" + std::to_string(48 + d) + " x=" + std::to_string(d * 12) +
               " y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n";
    fnt += "char id=44 x=120 y=0 width=4 height=6 xoffset=0 yoffset=14 xadvance=6 page=0\n";
    fnt += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0\n";
    fnt += "kernings count=1\nkerning first=49 second=49 amount=-2\n";
    eng::FileUtils::writeFile(dir + "/" + name + ".fnt", fnt);
    writePng(dir + "/" + name + ".png", solidImage(128, 32));
}

struct RecordingRenderer : eng::Renderer {
    struct Quad {
        eng::Texture2D* texture;  // null for solid quads
        eng::DrawQuad quad;
    };
    std::vector<Quad> quads;
    // Clearing here and not in endFrame leaves the finished frame's quads readable after the main
    // loop returns.
    void beginFrame(eng::Size) override { quads.clear(); }
    void drawTexturedQuad(eng::Texture2D* tex, const eng::DrawQuad& q) override { quads.push_back({tex, q}); }
    void drawSolidQuad(const eng::DrawQuad& q) override { quads.push_back({nullptr, q}); }
    void endFrame() override {}
};

}  // namespace fixtures
