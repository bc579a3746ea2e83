/*
 * Checks how a bitmap-font label measures, scales and draws its text, and how it behaves when its
 * font is damaged. The fixture writes a digit font into a temporary folder, puts that folder on
 * the search path and captures the log. Tests then change a label's text and read its size or
 * scale straight away; the test of drawn quads also runs one frame into a recording renderer.
 * Director, font and texture caches and search paths are shared by the process, so the fixture
 * clears them after each test.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/BMFont.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/ResourceFixtures.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
struct LabelTest : ::testing::Test {
    TempDir dir;
    LogCapture logs;
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().addSearchPath(dir.path() + "/");
        fixtures::writeFont(dir.path(), "font_digit26");
    }
    void TearDown() override {
        Director::instance().resetForTests();
        BMFont::removeAllFonts();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
        AutoreleasePool::current().drain();
    }
};
}  // namespace

TEST_F(LabelTest, WidthFollowsTheTextAtOnce) {
    LabelBMFont* label = LabelBMFont::create("0", "font_digit26.fnt");
    ASSERT_NE(label->getFont(), nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The sizes add up from the font's advances: a digit takes 12, the comma 6 (4 x 12 + 6 = 54)
    // and the space 8 (12 + 8 + 12 = 32). The pair "11" loses 2 to kerning, and a line is 20 high.
    struct Case {
        const char* text;
        float width, height;
    } cases[] = {
        {"0", 12, 20},     {"1250", 48, 20}, {"11", 22, 20},  // kerning pulls "11" together
        {"1,000", 54, 20}, {"", 0, 0},       {"7 7", 32, 20},
        {"12\n3", 24, 40},  // the widest line, two lines high
    };
    for (const auto& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getContentSize(), Size(c.width, c.height)) << c.text;
    }
    // Scale shows in the bounding box, not the content size.
    label->setString("00");
    label->setScale(0.5f);
    // The anchor is the centre, so a box drawn 12 wide around x 100 starts at 100 - 6 = 94.
    label->setPosition(100, 100);
    EXPECT_EQ(label->getContentSize().width, 24);
    EXPECT_FLOAT_EQ(label->getBoundingBox().size.width, 12);
    EXPECT_FLOAT_EQ(label->getBoundingBox().minX(), 94);
    EXPECT_TRUE(logs.lines().empty());
}

// The limit is held against the drawn width, which is text width times the set scale. "12501250"
// would draw 96 x 0.5 = 48, over 30, so its scale becomes 30/96. The cases share one label, so "0"
// after it shows that the set 0.5 was remembered.
TEST_F(LabelTest, AWidthLimitShrinksWideTextsAndGivesTheSetScaleBack) {
    LabelBMFont* label = LabelBMFont::create("1250", "font_digit26.fnt");  // 48 wide
    label->setScale(0.5f);
    label->setMaxWidth(30);  // 24 drawn: fits, the scale stays
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    struct Case {
        const char* text;
        float drawnWidth, scale;
    } cases[] = {
        {"12501250", 30, 30.0f / 96},  // 96 wide: shrunk to the limit, height with it
        {"0", 6, 0.5f},                // fits again: the set scale
        {"125012", 30, 30.0f / 72},
        {"11", 11, 0.5f},  // 22 wide (kerning)
    };
    for (const auto& c : cases) {
        label->setString(c.text);
        EXPECT_FLOAT_EQ(label->getBoundingBox().size.width, c.drawnWidth) << c.text;
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale) << c.text;
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scale) << c.text;
    }
    // The last case left the scale at 0.5, so the wide text now draws 48 wide, unshrunk.
    label->setMaxWidth(0);  // no limit: the scale it had stays until set again
    label->setString("12501250");
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
}

TEST_F(LabelTest, GlyphQuadsSitOnTheirLineWithTheLabelsColour) {
    Director::instance().resetForTests();
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    fixtures::RecordingRenderer renderer;
    Director::instance().setRenderer(&renderer);
    LabelBMFont* label = LabelBMFont::create("10", "font_digit26.fnt");
    label->setAnchorPoint(Vec2(0, 0));
    label->setColor(Color3B(200, 10, 39));
    scene->addChild(label);
    Director::instance().mainLoop(1.0f / 60);
    ASSERT_EQ(renderer.quads.size(), 2u);
    const DrawQuad& one = renderer.quads[0].quad;
    // Pen 0, xoffset 1, yoffset 2 below the line top (20): y from 2 to 18.
    EXPECT_EQ(one.corners[0], Vec2(1, 2));
    // The glyph is 10 by 16: from x 1 it reaches 11, and from its top at 20 - 2 = 18 down to 2.
    EXPECT_EQ(one.corners[3], Vec2(11, 18));
    EXPECT_EQ(one.texels[2], Vec2(12, 0));  // "1" is the second glyph of the page
    EXPECT_EQ(one.color, Color4B(200, 10, 39, 255));
    EXPECT_EQ(renderer.quads[1].quad.corners[0], Vec2(13, 2));  // after the advance of 12
    // The renderer is a local, and the director outlives it, so the pointer must be taken back
    // before the test returns.
    Director::instance().setRenderer(nullptr);
}

TEST_F(LabelTest, MissingGlyphsAreSkippedAndReportedOncePerFontAndCharacter) {
    LabelBMFont* label = LabelBMFont::create("5x5", "font_digit26.fnt");
    EXPECT_EQ(label->getContentSize().width, 24);
    // With the label's creation, "x" is met six times, yet one log line is expected.
    for (int i = 0; i < 5; ++i) label->setString("x" + std::to_string(i));
    EXPECT_EQ(logs.count("U+0078"), 1u);
    // Malformed UTF-8 reads as U+FFFD, skipped as well.
    label->setString(std::string("1\xff\xc3") + "2");
    // The byte 0xff cannot occur in UTF-8, and 0xc3 lacks its continuation byte. The "2" after it
    // must still be read as a character, which gives two digits of 12. The literal is split
    // because "\xc32" would parse as one escape.
    EXPECT_EQ(label->getContentSize().width, 24);
}

TEST_F(LabelTest, DamagedFontsGiveEmptyLabelsAndALogLine) {
    const std::string page = "page id=0 file=\"font_digit26.png\"\n";
    const std::string glyph =
        "char id=48 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    // The texts leave out or spoil one part at a time: the common line, the line height, the page,
    // or a character id beyond 32 bits. The explicit length 12 keeps the zero bytes of the binary
    // case.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty.fnt", ""},
        {"nocommon.fnt", page + glyph},
        {"zeroheight.fnt", "common lineHeight=0 base=0\n" + page + glyph},
        {"nopage.fnt", "common lineHeight=20 base=16\n" + glyph},
        {"escape.fnt", "common lineHeight=20 base=16\npage id=0 file=\"../../etc/passwd\"\n" + glyph},
        {"absentpage.fnt", "common lineHeight=20 base=16\npage id=0 file=\"gone.png\"\n" + glyph},
        {"hugeid.fnt",
         "common lineHeight=20 base=16\n" + page + "char id=99999999999 x=0 y=0 width=1 height=1\n"},
        {"binary.fnt", std::string("\x89PNG\r\n\x1a\n\0\0\0", 12)},
    };
    for (const auto& c : cases) {
        FileUtils::writeFile(dir.file(c.name), c.text);
        logs.clear();
        LabelBMFont* label = LabelBMFont::create("123", c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->getFont(), nullptr) << c.name;
        EXPECT_EQ(label->getContentSize(), Size()) << c.name;
        EXPECT_TRUE(logs.contains(c.name)) << c.name;
        label->setString("45");
        EXPECT_EQ(label->getString(), "45");
    }
    logs.clear();
    LabelBMFont::create("1", "absent.fnt");
    EXPECT_TRUE(logs.contains("absent.fnt"));

    // Glyphs reaching outside their page are dropped; the rest of the font works.
    FileUtils::writeFile(dir.file("outside.fnt"),
                         "common lineHeight=20 base=16\n" + page + glyph +
                             "char id=49 x=120 y=0 width=50 height=16 xadvance=12\n");
    logs.clear();
    LabelBMFont* label = LabelBMFont::create("01", "outside.fnt");
    ASSERT_NE(label->getFont(), nullptr);
    // The "1" would reach from x 120 to 170 on the page and is dropped, so the "0" alone counts.
    EXPECT_EQ(label->getContentSize().width, 12);
    EXPECT_TRUE(logs.contains("outside"));
}
