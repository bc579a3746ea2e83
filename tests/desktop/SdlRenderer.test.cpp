// Sheet frames drawn by SDL's software renderer: frames stored trimmed and
// turned, as packers store them, look exactly like the same frames stored
// whole and upright.
#include "desktop/presenter/SdlRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "desktop/presenter/OffscreenFrame.h"
#include "engine/CompressedFile.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PvrImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using desktop::OffscreenFrame;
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
        // Colours are stored already multiplied by alpha, hence the a / 255 on each channel below.
        // The untouched border stays all zero, which is valid clear in this form.
        img.premultiplied = true;
        img.pixels.assign(size_t(w) * h * 4, 0);
        for (int y = top; y < h - bottom; ++y)
            for (int x = left; x < w - right; ++x) {
                uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
                // The outermost ring of the visible part gets alpha 128, the rest 255. In "odd",
                // pixel (3, 2) is on the ring: red is (111 + 22 + 150) % 256 = 27, stored as 27 *
                // 128 / 255 = 13.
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

// Position in this list matters: writeSheet turns the entries with an even index, here "odd",
// "tall" and "whole". Each frame also has to fit its 64-pixel cell both upright and turned, after
// a start offset of 1 across and 2 down.
const std::vector<Art> kArt = {
    {"odd", 21, 13, 3, 2, 1, 4}, {"even", 30, 18, 4, 4, 4, 4},  {"tall", 9, 40, 0, 5, 2, 0},
    {"wide", 44, 7, 6, 0, 0, 1}, {"whole", 16, 16, 0, 0, 0, 0}, {"corner", 25, 22, 10, 9, 0, 0},
};

// Copies a w by h piece, measured upright in the source; turned, it covers h by w in the target.
// Nothing is clipped, so both areas must lie inside their images. A 17 by 7 piece turned puts its
// pixel (0, 0) at (6, 0) and (16, 6) at (0, 16).
void blit(const RgbaImage& from, int fx, int fy, int w, int h, RgbaImage& to, int tx, int ty, bool turn) {
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            // Turned clockwise: pixel (u, v) of the image lands at (h-1-v, u).
            const int x = turn ? h - 1 - v : u, y = turn ? u : v;
            std::copy_n(&from.pixels[(size_t(fy + v) * from.width + fx + u) * 4], 4,
                        &to.pixels[(size_t(ty + y) * to.width + tx + x) * 4]);
        }
}

std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string pair(double a, double b) {
    char buf[64];
    // %g drops trailing zeros, so whole values come out as "21" and halves as "-4.5".
    std::snprintf(buf, sizeof buf, "{%g,%g}", a, b);
    return buf;
}

// Writes dir/name.plist + dir/name.pvr.ccz holding every frame of kArt, one
// after the other along a row 64 pixels apart: whole and upright, or trimmed
// and (every other frame) turned, in frame-list format 2 or 3.
void writeSheet(const std::string& dir, const std::string& name, bool packed, int format) {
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
        // Size of the stored piece before turning. The frame list gets this upright size even for
        // a turned frame, whose area in the texture is th wide and tw high.
        const int tw = packed ? a.w - a.left - a.right : a.w, th = packed ? a.h - a.top - a.bottom : a.h;
        const bool turn = packed && i % 2 == 0;
        blit(art, packed ? a.left : 0, packed ? a.top : 0, tw, th, tex, x, y, turn);
        // The offset runs from the centre of the full frame to the centre of the trimmed piece,
        // with y pointing up, so the vertical difference is taken the other way round. "odd" keeps
        // 17 by 7 of 21 by 13: 3 + 8.5 - 10.5 = 1 across and 6.5 - (2 + 3.5) = 1 up. "corner"
        // gives 5 and -4.5, a half-pixel offset.
        const double ox = packed ? a.left + tw / 2.0 - a.w / 2.0 : 0;
        const double oy = packed ? a.h / 2.0 - (a.top + th / 2.0) : 0;
        frames += "<key>" + a.name + "</key><dict>";
        // Both formats carry the same values under different key names; format 3 also lists the
        // trimmed size and an aliases array.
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

class SheetFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director, file utilities and caches are shared by the whole process, so they are
        // reset on both sides of a test to keep one test's frames and search paths out of another.
        eng::Director::instance().resetForTests();
        eng::FileUtils::instance().reset();
        eng::FileUtils::instance().addSearchPath(dir.path() + "/");
    }
    void TearDown() override {
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        eng::TextureCache::instance().removeAllTextures();
        eng::FileUtils::instance().reset();
        eng::Director::instance().resetForTests();
    }

    // Every frame of the sheet on a mid-grey ground, at whole and half-point
    // positions, plain, flipped and tinted.
    RgbaImage draw(const std::string& sheet) {
        auto& cache = eng::SpriteFrameCache::instance();
        // The sheets all use the same frame names, so frames left from the previous sheet could be
        // found in place of the ones under test.
        cache.removeSpriteFrames();
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet + ".plist"));
        OffscreenFrame frame(480, 320);
        // An opaque ground that is neither black nor white lets the half-transparent edges show up
        // as blended colours in the result.
        frame.renderer()->setClearColor({120, 130, 140, 255});
        eng::Scene* scene = eng::Scene::create();
        for (size_t i = 0; i < kArt.size(); ++i) {
            for (int row = 0; row < 4; ++row) {
                eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(kArt[i].name);
                // Row 1 moves every sprite half a point to the right, so edges that met pixel
                // borders in row 0 fall between them here, and the other way round.
                s->setPosition(40.0f + 70 * float(i) + (row == 1 ? 0.5f : 0), 40.0f + 70 * float(row));
                // Flipping has to mirror the trim offset too: "odd", whose piece sits 1 to the
                // right of centre, must show it 1 to the left. Row 3 checks the same vertically,
                // together with a tint.
                s->setFlippedX(row == 2);
                s->setFlippedY(row == 3);
                if (row == 3) s->setColor(eng::Color3B(255, 160, 60));
                scene->addChild(s);
            }
        }
        frame.draw(scene, eng::Size(480, 320));
        return frame.image();
    }

    testing_support::TempDir dir;
};

TEST_F(SheetFramesTest, TrimmedAndTurnedFramesDrawLikeWholeUprightOnes) {
    writeSheet(dir.path(), "whole", false, 2);
    writeSheet(dir.path(), "packed2", true, 2);
    writeSheet(dir.path(), "packed3", true, 3);
    // The whole sheet, in format 2, is the reference for both packed ones, so the format 3 reader
    // is measured against it as well.
    RgbaImage want = draw("whole");
    for (const char* sheet : {"packed2", "packed3"}) {
        RgbaImage got = draw(sheet);
        // Stops before the loop, which reads both images with the same index.
        ASSERT_EQ(got.pixels.size(), want.pixels.size());
        size_t differ = 0, first = 0;
        // Steps through pixels of four bytes and compares the three colour bytes, not alpha.
        // differ++ runs only on a mismatch, and its old value is 0 just once, so first keeps the
        // earliest differing pixel.
        for (size_t i = 0; i < got.pixels.size(); i += 4)
            if (!std::equal(&got.pixels[i], &got.pixels[i] + 3, &want.pixels[i]) && differ++ == 0)
                first = i / 4;
        // 480 is the width of the frame made in draw() and must follow it: pixel index 482 is
        // reported as (2, 1).
        EXPECT_EQ(differ, 0u) << sheet << ": first at (" << first % 480 << ", " << first / 480 << ")";
    }
}

}  // namespace
