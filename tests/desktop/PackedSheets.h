#pragma once
// Sheets written by the tests: the same frames stored whole and upright, or
// trimmed and turned as packers store them, for drawing side by side.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/CompressedFile.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/PvrImage.h"
#include "engine/Sprite.h"

namespace packed_sheets {

using eng::RgbaImage;

// A frame's art: a pattern no two pixels of which are alike, with clear
// borders of the given widths around a soft-edged visible part.
struct Art {
    std::string name;
    int w, h;
    int left, top, right, bottom;  // clear borders
    RgbaImage pixels() const {
        RgbaImage img;
        img.width = uint32_t(w);
        img.height = uint32_t(h);
        img.premultiplied = true;
        img.pixels.assign(size_t(w) * h * 4, 0);
        for (int y = top; y < h - bottom; ++y)
            for (int x = left; x < w - right; ++x) {
                uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
                const bool edge = x == left || y == top || x == w - right - 1 || y == h - bottom - 1;
                const unsigned a = edge ? 128 : 255;
                p[0] = uint8_t((x * 37 + y * 11 + name.size() * 50) % 256 * a / 255);
                p[1] = uint8_t((x * 5 + y * 29) % 256 * a / 255);
                p[2] = uint8_t((x * y + 7) % 256 * a / 255);
                p[3] = uint8_t(a);
            }
        return img;
    }
};

inline const std::vector<Art> kArt = {
    {"odd", 21, 13, 3, 2, 1, 4}, {"even", 30, 18, 4, 4, 4, 4},  {"tall", 9, 40, 0, 5, 2, 0},
    {"wide", 44, 7, 6, 0, 0, 1}, {"whole", 16, 16, 0, 0, 0, 0}, {"corner", 25, 22, 10, 9, 0, 0},
};

inline void blit(const RgbaImage& from, int fx, int fy, int w, int h, RgbaImage& to, int tx, int ty,
                 bool turn) {
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            // Turned clockwise: pixel (u, v) of the image lands at (h-1-v, u).
            const int x = turn ? h - 1 - v : u, y = turn ? u : v;
            std::copy_n(&from.pixels[(size_t(fy + v) * from.width + fx + u) * 4], 4,
                        &to.pixels[(size_t(ty + y) * to.width + tx + x) * 4]);
        }
}

inline std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

inline std::string pair(double a, double b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%g,%g}", a, b);
    return buf;
}

// Writes dir/name.plist + dir/name.pvr.ccz holding every frame of kArt, one
// after the other along a row 64 pixels apart: whole and upright, or trimmed
// and (every other frame) turned, in frame-list format 2 or 3.
// margin: clear pixels kept around a trimmed part where the art has them
// (what linear filtering needs to blend a frame's edge as the whole art does).
inline void writeSheet(const std::string& dir, const std::string& name, bool packed, int format,
                       int margin = 0) {
    RgbaImage tex;
    tex.width = 64 * uint32_t(kArt.size());
    tex.height = 64;
    tex.premultiplied = true;
    tex.pixels.assign(size_t(tex.width) * tex.height * 4, 0);
    std::string frames;
    for (size_t i = 0; i < kArt.size(); ++i) {
        const Art& a = kArt[i];
        RgbaImage art = a.pixels();
        const int x = int(i) * 64 + 1, y = 2;
        auto cut = [&](int border) { return packed ? std::max(0, border - margin) : 0; };
        const int left = cut(a.left), top = cut(a.top);
        const int tw = a.w - left - cut(a.right), th = a.h - top - cut(a.bottom);
        const bool turn = packed && i % 2 == 0;
        blit(art, left, top, tw, th, tex, x, y, turn);
        const double ox = left + tw / 2.0 - a.w / 2.0, oy = a.h / 2.0 - (top + th / 2.0);
        frames += "<key>" + a.name + "</key><dict>";
        if (format == 3) {
            frames += "<key>textureRect</key><string>" + rect(x, y, tw, th) + "</string>";
            frames += "<key>spriteOffset</key><string>" + pair(ox, oy) + "</string>";
            frames += std::string("<key>textureRotated</key>") + (turn ? "<true/>" : "<false/>");
            frames += "<key>spriteSize</key><string>" + pair(tw, th) + "</string>";
            frames += "<key>spriteSourceSize</key><string>" + pair(a.w, a.h) + "</string>";
            frames += "<key>aliases</key><array/>";
        } else {
            frames += "<key>frame</key><string>" + rect(x, y, tw, th) + "</string>";
            frames += "<key>offset</key><string>" + pair(ox, oy) + "</string>";
            frames += std::string("<key>rotated</key>") + (turn ? "<true/>" : "<false/>");
            frames += "<key>sourceSize</key><string>" + pair(a.w, a.h) + "</string>";
        }
        frames += "</dict>";
    }
    eng::FileUtils::writeFile(dir + "/" + name + ".pvr.ccz", eng::packCcz(eng::encodePvrImage(tex)));
    eng::FileUtils::writeFile(dir + "/" + name + ".plist",
                              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                                  frames + "</dict><key>metadata</key><dict><key>format</key><integer>" +
                                  std::to_string(format) + "</integer><key>textureFileName</key><string>" +
                                  name + ".pvr.ccz</string></dict></dict></plist>");
}

// Every frame of kArt as a sprite of the loaded sheet, in four rows 70
// points apart: plain, at a half-point position, flipped across, and
// flipped upside down and tinted.
inline void addFrameGrid(eng::Node* parent) {
    for (size_t i = 0; i < kArt.size(); ++i)
        for (int row = 0; row < 4; ++row) {
            eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(kArt[i].name);
            s->setPosition(40.0f + 70 * float(i) + (row == 1 ? 0.5f : 0), 40.0f + 70 * float(row));
            s->setFlippedX(row == 2);
            s->setFlippedY(row == 3);
            if (row == 3) s->setColor(eng::Color3B(255, 160, 60));
            parent->addChild(s);
        }
}

}  // namespace packed_sheets
