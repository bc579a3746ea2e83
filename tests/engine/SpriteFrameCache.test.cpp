/*
 * Checks how sprite sheets are loaded, looked up, removed and reloaded, using small sheets written
 * to a temporary directory. Each test starts from the "icons" sheet that the fixture puts on the
 * search path, loads it by name and then inspects the frames, the texture cache and the captured
 * log. The sprite frame cache, texture cache, file utilities and director are process-wide
 * singletons, so exact counts hold only because every test cleans up after itself. Several tests
 * compare pointers rather than values, to tell a frame that was kept from an equal one that was
 * built again.
 */
#include "engine/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ResourceFixtures.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
// The directory and the log capture are new for each test, but the cache reference is bound to the
// shared singleton, so frames outlive the fixture unless they are removed.
struct SpriteFrameCacheTest : ::testing::Test {
    TempDir dir;
    LogCapture logs;
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    void SetUp() override {
        FileUtils::instance().reset();
        // Sheets are then found by bare name, such as "icons.plist", and so are the textures they
        // name.
        FileUtils::instance().addSearchPath(dir.path() + "/");
        // Three frames cover the cases that matter: one untrimmed, one trimmed from 20 x 12 down
        // to 10 x 6 and placed off centre, and one stored turned. Later tests rely on these
        // numbers and on there being exactly three frames.
        fixtures::writeSheet(dir.path(), "icons",
                             {{"plain", "{{0,0},{16,8}}", "", false, ""},
                              {"trimmed", "{{16,0},{10,6}}", "{1,-2}", false, "{20,12}"},
                              {"turned", "{{32,0},{12,20}}", "{0,0}", true, "{12,20}"}});
    }
    // SetUp does not empty the caches, so this has to. A frame or texture left behind would upset
    // the next test's counts, or let a lookup succeed without its sheet having been loaded.
    void TearDown() override {
        cache.removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
        AutoreleasePool::current().drain();
    }
};
}  // namespace

TEST_F(SpriteFrameCacheTest, SheetFramesCarryTheirRectsSizesOffsetsAndTurn) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("icons.plist"));
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(cache.count(), 3u);

    // The frame pointer is kept because the end of this test compares it with the result of a
    // second load.
    SpriteFrame* plain = cache.getSpriteFrameByName("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getName(), "plain");
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(plain->getOriginalSize(), Size(16, 8));  // no sourceSize: the frame's own
    EXPECT_FALSE(plain->isRotated());
    // The texture the metadata names, found beside the plist.
    EXPECT_EQ(plain->getTexture(), TextureCache::instance().getTextureForKey("icons.pvr.ccz"));

    SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOriginalSize(), Size(20, 12));
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -2));

    SpriteFrame* turned = cache.getSpriteFrameByName("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The size of a turned frame stays as the sheet states it, 12 x 20; the turn is reported
    // through the flag and not by swapping width and height.
    EXPECT_EQ(turned->getRect().size, Size(12, 20));

    // A second load is free and changes nothing.
    EXPECT_TRUE(cache.addSpriteFramesWithFile(dir.file("icons.plist")));
    // The second load used the full path where the first used the bare name. Getting the same
    // pointer back shows that the existing frame was kept, which matters to anyone already holding
    // it.
    EXPECT_EQ(cache.getSpriteFrameByName("plain"), plain);

    // A texture named by the caller wins over the metadata's.
    FileUtils::writeFile(dir.file("alias.plist"),
                         fixtures::sheetPlist({{"alias", "{{0,0},{4,4}}", "", false, ""}}, "gone.pvr.ccz"));
    // No file called gone.pvr.ccz is written, so this load can succeed only if the name passed in
    // is used instead of the one in the metadata.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("alias.plist", "icons.pvr.ccz"));
    EXPECT_EQ(cache.getSpriteFrameByName("alias")->getTexture(), plain->getTexture());
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullWithOneLogLine) {
    cache.addSpriteFramesWithFile("icons.plist");
    // Drops anything logged by the load, so that the count below belongs to the lookup alone.
    logs.clear();
    EXPECT_EQ(cache.getSpriteFrameByName("play9_nothing_normal"), nullptr);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("play9_nothing_normal"));
    logs.clear();
    EXPECT_EQ(cache.findSpriteFrame("play9_nothing_normal"), nullptr);
    EXPECT_TRUE(logs.lines().empty());  // the quiet lookup for callers that test
}

TEST_F(SpriteFrameCacheTest, DamagedSheetsLogAndLoadWhatIsSound) {
    // A sound one-frame sheet whose texture exists, so that cutting it in half is the one thing
    // wrong with the truncated case.
    const std::string good = fixtures::sheetPlist({{"ok", "{{0,0},{4,4}}", "", false, ""}}, "icons.pvr.ccz");
    // The return value and the frame count are checked separately because a sheet can be partly
    // good: bad entries are skipped with a log line while the load still reports success. In
    // "badentries" just "ok" survives. "turnedOutside" would end at y = 54 if it lay unturned, but
    // turned it takes 4 across and 20 down, reaching y = 70.
    struct Case {
        const char* name;
        std::string plist;
        bool loads;
        size_t frames;
    } cases[] = {
        {"truncated.plist", good.substr(0, good.size() / 2), false, 0},
        {"noframes.plist", "<plist><dict><key>a</key><string>b</string></dict></plist>", false, 0},
        {"notexture.plist", fixtures::sheetPlist({{"ok", "{{0,0},{4,4}}", "", false, ""}}, "gone.pvr.ccz"),
         false, 0},
        {"badentries.plist",
         fixtures::sheetPlist({{"ok", "{{0,0},{4,4}}", "", false, ""},
                               {"words", "{{a,b},{c,d}}", "", false, ""},
                               {"short", "{{0,0},{4}}", "", false, ""},
                               {"outside", "{{60,60},{10,10}}", "", false, ""},
                               {"turnedOutside", "{{0,50},{20,4}}", "", true, ""},
                               {"negative", "{{0,0},{-4,4}}", "", false, ""},
                               {"badOffset", "{{0,0},{4,4}}", "{x}", false, ""}},
                              "icons.pvr.ccz"),
         true, 1},
    };
    // This file exists and begins with "CCZ!", so the last case below tests a texture that is
    // found but cannot be decoded, unlike the missing one in "notexture".
    FileUtils::writeFile(dir.file("broken.pvr.ccz"), "CCZ! and then nothing sensible");
    for (const auto& c : cases) {
        FileUtils::writeFile(dir.file(c.name), c.plist);
        logs.clear();
        EXPECT_EQ(cache.addSpriteFramesWithFile(c.name), c.loads) << c.name;
        EXPECT_FALSE(logs.lines().empty()) << c.name;
        EXPECT_EQ(cache.count(), c.frames) << c.name;
        // Empties the cache so that each count is that of one sheet, and so that the last case
        // leaves nothing for the checks after the loop.
        cache.removeSpriteFrames();
    }
    logs.clear();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("absent.plist"));
    EXPECT_TRUE(logs.contains("absent.plist"));
    FileUtils::writeFile(dir.file("damagedtex.plist"),
                         fixtures::sheetPlist({{"ok", "{{0,0},{4,4}}", "", false, ""}}, "broken.pvr.ccz"));
    logs.clear();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("damagedtex.plist"));
    EXPECT_TRUE(logs.contains("broken.pvr.ccz"));
}

TEST_F(SpriteFrameCacheTest, RemovingASheetLeavesOtherSheetsAndHeldFramesAlive) {
    fixtures::writeSheet(dir.path(), "other", {{"elsewhere", "{{0,0},{4,4}}", "", false, ""}});
    cache.addSpriteFramesWithFile("icons.plist");
    cache.addSpriteFramesWithFile("other.plist");
    // The sprite takes its own reference to "plain", which is what keeps that frame alive once its
    // sheet is removed.
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("plain");
    // The cache names the frames it holds, also one added under a second name only.
    EXPECT_EQ(cache.nameOf(sprite->getSpriteFrame()), "plain");
    // Built directly and never given to the cache, so it has no name yet, although it shares its
    // texture with cached frames.
    RefPtr<SpriteFrame> loose = SpriteFrame::create(sprite->getSpriteFrame()->getTexture(), Rect(0, 0, 2, 2));
    EXPECT_EQ(cache.nameOf(loose.get()), "");
    cache.addSpriteFrame(loose.get(), "alias_of_turned");
    EXPECT_EQ(cache.nameOf(loose.get()), "alias_of_turned");
    // Taking the alias out again also matters for the final count, which would otherwise be 5.
    cache.removeSpriteFrameByName("alias_of_turned");
    // Removal goes by sheet: the three "icons" frames leave the cache and "elsewhere" stays.
    cache.removeSpriteFramesFromFile("icons.plist");
    EXPECT_EQ(cache.nameOf(sprite->getSpriteFrame()), "") << "a frame no longer cached has no name";
    EXPECT_EQ(cache.findSpriteFrame("plain"), nullptr);
    EXPECT_EQ(cache.findSpriteFrame("turned"), nullptr);
    EXPECT_NE(cache.findSpriteFrame("elsewhere"), nullptr);
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);  // the sprite keeps what it shows
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(0, 0, 16, 8));
    // Loaded again after removal, the sheet comes back whole.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("icons.plist"));
    // Three frames from "icons" plus "elsewhere". The reload must really read the sheet again; if
    // it were still marked as loaded, the count would stay at 1.
    EXPECT_EQ(cache.count(), 4u);
}

TEST_F(SpriteFrameCacheTest, PurgeKeepsWhatSpritesShowAndReloadRestoresTheRest) {
    cache.addSpriteFramesWithFile("icons.plist");
    fixtures::writeSheet(dir.path(), "other", {{"elsewhere", "{{0,0},{4,4}}", "", false, ""}});
    cache.addSpriteFramesWithFile("other.plist");
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("trimmed");
    // Releases references still waiting in the autorelease pool, so that the purge sees the
    // sprite's hold on "trimmed" and not leftovers from loading.
    AutoreleasePool::current().drain();
    Director::instance().purgeCachedData();  // what screens call when they go
    // The purge works frame by frame: of four cached frames just the one on the sprite remains,
    // and its sheet mates go. A scene change, tested further down, keeps or drops whole sheets
    // instead.
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_NE(cache.findSpriteFrame("trimmed"), nullptr);
    // The held sheet's texture stays; the other sheet's texture went with its frames.
    EXPECT_NE(TextureCache::instance().getTextureForKey("icons.pvr.ccz"), nullptr);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("other.pvr.ccz"), nullptr);
    // The sheet lost frames, so loading it again brings them back.
    EXPECT_FALSE(cache.isSheetLoaded("icons.plist"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("icons.plist"));
    EXPECT_NE(cache.findSpriteFrame("plain"), nullptr);
    // Reloading fills the gaps without replacing the frame that survived, so the sprite and the
    // cache still share one object.
    EXPECT_EQ(cache.findSpriteFrame("trimmed"), sprite->getSpriteFrame());
}

// The same trimmed frame written in each frame-list format packers use reads
// as one frame; format 3's aliases name it too.
TEST_F(SpriteFrameCacheTest, EveryPackerFormatReadsToTheSameFrame) {
    // Opens the frame list and a single frame called "f"; meta() closes both and adds the
    // metadata, so each case supplies only the keys inside the frame.
    const std::string head =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>f</key><dict>";
    auto meta = [](const char* format) {
        return std::string("</dict></dict><key>metadata</key><dict><key>format</key><integer>") + format +
               "</integer><key>textureFileName</key><string>icons.pvr.ccz</string></dict></dict></plist>";
    };
    // All entries describe a 10 x 8 box at (4,6), offset (1.5,-2), in a 14 x 16 original. Format 0
    // gives the original height as -16, and the sign must be dropped. Format 2 gives the box's
    // place from the top left: centred it would start at (2,4), it starts at (3.5,6), so it sits
    // 1.5 to the right and 2 lower, which is -2 with y pointing up.
    struct Case {
        const char* name;
        std::string entry, format;
    } cases[] = {
        {"f0",
         "<key>x</key><real>4</real><key>y</key><integer>6</integer><key>width</key><integer>10</integer>"
         "<key>height</key><integer>8</integer><key>offsetX</key><real>1.5</real><key>offsetY</key>"
         "<real>-2</real><key>originalWidth</key><integer>14</integer><key>originalHeight</key>"
         "<integer>-16</integer>",
         "0"},
        {"f1",
         "<key>frame</key><string>{{4,6},{10,8}}</string><key>offset</key><string>{1.5,-2}</string>"
         "<key>sourceSize</key><string>{14,16}</string>",
         "1"},
        // No offset: the box inside the original gives it.
        {"f2",
         "<key>frame</key><string>{{4,6},{10,8}}</string><key>rotated</key><false/>"
         "<key>sourceColorRect</key><string>{{3.5,6},{10,8}}</string><key>sourceSize</key><string>{14,16}</"
         "string>",
         "2"},
        {"f3",
         "<key>textureRect</key><string>{{4,6},{10,8}}</string><key>textureRotated</key><false/>"
         "<key>spriteOffset</key><string>{1.5,-2}</string><key>spriteSize</key><string>{10,8}</string>"
         "<key>spriteSourceSize</key><string>{14,16}</string><key>aliases</key><array>"
         "<string>f3-alias</string></array>",
         "3"},
    };
    for (const auto& c : cases) {
        FileUtils::writeFile(dir.file(std::string(c.name) + ".plist"),
                             head + c.entry + meta(c.format.c_str()));
        // Every sheet names its frame "f", so the previous one must go first or the checks could
        // pass on a stale frame.
        cache.removeSpriteFrames();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(std::string(c.name) + ".plist")) << c.name;
        SpriteFrame* f = cache.findSpriteFrame("f");
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->getRect(), Rect(4, 6, 10, 8)) << c.name;
        EXPECT_EQ(f->getOffset(), Vec2(1.5f, -2)) << c.name;
        EXPECT_EQ(f->getOriginalSize(), Size(14, 16)) << c.name;
        EXPECT_FALSE(f->isRotated()) << c.name;
    }
    // Works after the loop because format 3 is the last case and its frames are still cached. A
    // new case added behind it would break this check.
    EXPECT_EQ(cache.findSpriteFrame("f3-alias"), cache.findSpriteFrame("f"));
    // The message after << is evaluated only when the check fails, so indexing the first line
    // never touches an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
    // A format of another kind is refused whole, with a line naming it.
    FileUtils::writeFile(dir.file("f9.plist"), head + cases[1].entry + meta("9"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("f9.plist"));
    EXPECT_TRUE(logs.contains("sheet \"f9.plist\": unknown sheet format 9"));
}

// Flipping mirrors the whole original: a trimmed part moves to the other side.
TEST_F(SpriteFrameCacheTest, FlippedTrimmedFramesMirrorTheirPlaceInTheOriginal) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("icons.plist"));
    SpriteFrame* trimmed = cache.findSpriteFrame("trimmed");  // 10 x 6 at {1,-2} in 20 x 12
    Vec2 c[4];
    trimmed->quadCorners(c);
    // Centred, the part would start at ((20 - 10) / 2, (12 - 6) / 2) = (5,3); adding the offset
    // (1,-2) gives (6,1).
    EXPECT_EQ(c[0], Vec2(6, 1));
    trimmed->quadCorners(c, true, true);
    // Flipping both ways negates the offset: (5 - 1, 3 + 2) = (4,5). The opposite corner is one
    // part size further, (4 + 10, 5 + 6) = (14,11).
    EXPECT_EQ(c[0], Vec2(4, 5));
    EXPECT_EQ(c[3], Vec2(14, 11));
}

// A scene change keeps only the sheets some node still uses: the others go
// whole with their textures, and come back when one of their frames is asked
// for again.
TEST_F(SpriteFrameCacheTest, ASceneChangeDropsTheSheetsNobodyUsesUntilAFrameOfThemIsAskedFor) {
    fixtures::writeSheet(
        dir.path(), "dialog",
        {{"panel", "{{0,0},{16,8}}", "", false, ""}, {"button", "{{16,0},{8,8}}", "", false, ""}});
    Director& director = Director::instance();
    // The director is shared as well, so it is reset before and after to keep scenes from leaking
    // between tests.
    director.resetForTests();
    RefPtr<Scene> first(Scene::create());
    director.runWithScene(first.get());
    // The next screen loads two sheets and shows one frame of the first.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("icons.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("dialog.plist"));
    EXPECT_EQ(TextureCache::instance().count(), 2u);
    RefPtr<Scene> next(Scene::create());
    // The new scene's sprite is the one user of "icons", and nothing uses "dialog"; that
    // difference decides which sheet survives.
    next->addChild(Sprite::createWithSpriteFrameName("trimmed"));
    director.replaceScene(next.get());
    AutoreleasePool::current().drain();  // the end of the frame that made it
    // Runs one frame, by the end of which the scene has changed and unused sheets have been
    // dropped.
    director.mainLoop(1.0f / 60);
    EXPECT_TRUE(cache.isSheetLoaded("icons.plist"));
    EXPECT_FALSE(cache.isSheetLoaded("dialog.plist"));
    EXPECT_NE(cache.findSpriteFrame("plain"), nullptr) << "a used sheet stays whole";
    EXPECT_EQ(TextureCache::instance().count(), 1u);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("dialog.pvr.ccz"), nullptr);

    // A dialog opens: its sheet loads again.
    SpriteFrame* button = cache.getSpriteFrameByName("button");
    // No load call comes before this lookup: asking for the name is enough to bring back the
    // dropped sheet and its texture. The cache must therefore remember which sheet a dropped frame
    // came from.
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(cache.isSheetLoaded("dialog.plist"));
    EXPECT_EQ(TextureCache::instance().count(), 2u);
    // Dropping and reloading are normal work, so neither may log anything.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    director.resetForTests();
}
