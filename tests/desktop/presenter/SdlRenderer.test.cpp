// Sheet frames drawn by SDL's software renderer: frames stored trimmed and
// turned, as packers store them, look exactly like the same frames stored
// whole and upright.
#include "desktop/presenter/SdlRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "desktop/PackedSheets.h"
#include "desktop/presenter/OffscreenFrame.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using desktop::OffscreenFrame;
using eng::RgbaImage;
using packed_sheets::writeSheet;

class SheetFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director, the file search paths and the caches are shared by the whole test program,
        // so they are reset here and again in TearDown().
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

    // Every frame of the sheet on a mid-grey ground (packed_sheets::addFrameGrid).
    RgbaImage draw(const std::string& sheet) {
        auto& cache = eng::SpriteFrameCache::instance();
        // The grid is built without being told the sheet, so frames left from the previous one
        // could be drawn in place of the new ones.
        cache.removeSpriteFrames();
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet + ".plist"));
        OffscreenFrame frame(480, 320);
        frame.renderer()->setClearColor({120, 130, 140, 255});
        eng::Scene* scene = eng::Scene::create();
        packed_sheets::addFrameGrid(scene);
        frame.draw(scene, eng::Size(480, 320));
        return frame.image();
    }

    testing_support::TempDir dir;
};

TEST_F(SheetFramesTest, TrimmedAndTurnedFramesDrawLikeWholeUprightOnes) {
    // The whole sheet is the reference. The packed ones hold the same frames trimmed and turned,
    // so a wrong offset or turn shows up as differing pixels.
    writeSheet(dir.path(), "whole", false, 2);
    writeSheet(dir.path(), "packed2", true, 2);
    writeSheet(dir.path(), "packed3", true, 3);
    RgbaImage want = draw("whole");
    for (const char* sheet : {"packed2", "packed3"}) {
        RgbaImage got = draw(sheet);
        // The loop below indexes both images with the same i, so the sizes must agree first.
        ASSERT_EQ(got.pixels.size(), want.pixels.size());
        size_t differ = 0, first = 0;
        // Steps one RGBA pixel at a time and compares red, green and blue, not alpha. The counter
        // goes up on a mismatch, and the first one also records its pixel number.
        for (size_t i = 0; i < got.pixels.size(); i += 4)
            if (!std::equal(&got.pixels[i], &got.pixels[i] + 3, &want.pixels[i]) && differ++ == 0)
                first = i / 4;
        // Turns the pixel number back into column and row of the 480-wide frame: pixel 965 is (5,
        // 2).
        EXPECT_EQ(differ, 0u) << sheet << ": first at (" << first % 480 << ", " << first / 480 << ")";
    }
}

}  // namespace
