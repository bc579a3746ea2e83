/*
 * Checks loading images through the cache, one shared texture per file, purging, and the backend
 * handle kept by a single texture. The cache and the file lookup are process-wide singletons, so
 * the fixture points the search path at a fresh temporary folder and clears both after each test.
 * A cache test writes a file into that folder, then asks for it by its bare name. Returned
 * textures may also be held by the autorelease pool, which matters wherever a test counts holders.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/CompressedFile.h"
#include "engine/FileUtils.h"
#include "engine/PngImage.h"
#include "engine/PvrImage.h"
#include "engine/ResourceFixtures.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
struct TextureCacheTest : ::testing::Test {
    TempDir dir;
    LogCapture logs;
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().addSearchPath(dir.path() + "/");
    }
    void TearDown() override {
        // The cache lets go first, and the drain comes last to release what the test left in the
        // pool, so nothing carries over into the next test.
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
        AutoreleasePool::current().drain();
    }
};
}  // namespace

TEST_F(TextureCacheTest, LoadsPngAndPvrCczByNameAndSharesOneTexturePerFile) {
    RgbaImage img = fixtures::solidImage(3, 2, {10, 20, 30, 128});
    img.pixels[0] = 99;  // a pixel that must survive the round trip
    fixtures::writePng(dir.file("a.png"), img);
    // Width and height differ, so a decoder that swapped them would fail the size check below.
    RgbaImage pvr = fixtures::solidImage(4, 5, {1, 2, 3, 4});
    pvr.premultiplied = true;
    FileUtils::writeFile(dir.file("b.pvr.ccz"), packCcz(encodePvrImage(pvr)));

    Texture2D* a = TextureCache::instance().addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 3u);
    EXPECT_EQ(a->getPixelsHigh(), 2u);
    EXPECT_FALSE(a->hasPremultipliedAlpha());
    EXPECT_EQ(a->getPixels(), img.pixels);
    // The search-path name and the full path are one file, one texture.
    EXPECT_EQ(TextureCache::instance().addImage(dir.file("a.png")), a);

    Texture2D* b = TextureCache::instance().addImage("b.pvr.ccz");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->hasPremultipliedAlpha());
    EXPECT_EQ(b->getContentSize(), Size(4, 5));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(TextureCacheTest, DamagedOrMissingFilesGiveNullAndOneLogLineNamingThem) {
    std::string png = encodePng(fixtures::solidImage(8, 8));
    std::string pvr = packCcz(encodePvrImage(fixtures::solidImage(8, 8)));
    std::string pvrDamaged = pvr;
    // XOR with a nonzero value is sure to change the byte, and the length stays the same, so only
    // the content can give the damage away.
    pvrDamaged[pvr.size() - 6] = char(pvrDamaged[pvr.size() - 6] ^ 0x5a);
    // One pixel too wide but a single row high: the side limit alone has to reject it.
    std::string huge = encodePng(fixtures::solidImage(kMaxTextureSide + 1, 1));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"garbage.png", "this is not an image at all"},
        {"empty.png", ""},
        {"huge.png", huge},
        {"truncated.pvr.ccz", pvr.substr(0, 30)},
        {"damaged.pvr.ccz", pvrDamaged},
    };
    for (const auto& c : cases) {
        FileUtils::writeFile(dir.file(c.name), c.bytes);
        // Cleared for each case, so the count of one belongs to this file's load and not to an
        // earlier one.
        logs.clear();
        EXPECT_EQ(TextureCache::instance().addImage(c.name), nullptr) << c.name;
        EXPECT_EQ(logs.count(c.name), 1u) << c.name;
    }
    logs.clear();
    EXPECT_EQ(TextureCache::instance().addImage("absent.png"), nullptr);
    EXPECT_EQ(logs.count("absent.png"), 1u);
    EXPECT_EQ(TextureCache::instance().count(), 0u);
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNobodyHolds) {
    fixtures::writePng(dir.file("kept.png"), fixtures::solidImage(2, 2));
    fixtures::writePng(dir.file("loose.png"), fixtures::solidImage(2, 2));
    RefPtr<Texture2D> kept = TextureCache::instance().addImage("kept.png");
    TextureCache::instance().addImage("loose.png");
    // A reference still waiting in the pool would count as a holder and keep loose.png through the
    // purge.
    AutoreleasePool::current().drain();
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::instance().getTextureForKey("kept.png"), kept.get());
    EXPECT_EQ(TextureCache::instance().getTextureForKey("loose.png"), nullptr);
}

TEST(Texture2D, BackendSlotIsReleasedOnceWhenReplacedOrDestroyed) {
    std::vector<void*> released;
    auto release = [&released](void* h) { released.push_back(h); };
    int first = 0, second = 0;
    {
        RefPtr<Texture2D> t = Texture2D::createWithImage(fixtures::solidImage(1, 1), "t");
        // From here the RefPtr is the only owner, so leaving the block destroys the texture and
        // must release the second handle.
        AutoreleasePool::current().drain();
        t->setBackendHandle(&first, t->getGeneration(), release);
        EXPECT_EQ(t->getBackendGeneration(), t->getGeneration());
        t->updateImage(fixtures::solidImage(2, 2));
        EXPECT_NE(t->getBackendGeneration(), t->getGeneration());  // the backend sees a stale copy
        t->setBackendHandle(&second, t->getGeneration(), release);
        EXPECT_EQ(released, std::vector<void*>{&first});
    }
    EXPECT_EQ(released, (std::vector<void*>{&first, &second}));
}
