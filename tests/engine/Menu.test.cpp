/*
 * Drives two image buttons in a menu with synthetic touches and checks which callbacks run and
 * which picture is shown. The fixture writes a button sheet to a temporary directory, runs a scene
 * holding the menu, and records each delivered item in a vector. Touches enter through the
 * director's event dispatcher; the tests then read the vector, the shown image or the node tree.
 * Search path, frames, textures and director are shared singletons, so set-up and tear-down reset
 * them, and the sheet must be loaded before items are made from its frame names.
 */
#include "engine/Menu.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ResourceFixtures.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::TempDir;

namespace {
// Two 40 x 20 items at (100, 100) and (300, 100) in a menu at (0, 0).
struct MenuTest : ::testing::Test {
    TempDir dir;
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* a = nullptr;
    MenuItemImage* b = nullptr;
    std::vector<MenuItem*> delivered;

    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().addSearchPath(dir.path() + "/");
        fixtures::writeSheet(dir.path(), "buttons",
                             {{"btn_normal", "{{0,0},{40,20}}", "", false, ""},
                              {"btn_selected", "{{0,20},{40,20}}", "", false, ""},
                              {"btn_off", "{{0,40},{40,20}}", "", false, ""}});
        SpriteFrameCache::instance().addSpriteFramesWithFile("buttons.plist");
        Director::instance().resetForTests();
        Director::instance().setDesignResolution(Size(480, 800));
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        auto record = [this](MenuItem* item) { delivered.push_back(item); };
        a = MenuItemImage::createWithFrameNames("btn_normal", "btn_selected", "btn_off", record);
        b = MenuItemImage::createWithFrameNames("btn_normal", "btn_selected", "", record);
        a->setPosition(100, 100);
        b->setPosition(300, 100);
        menu = Menu::create({a, b});
        menu->setPosition(0, 0);
        // Z 3 puts the menu in front of the node that the last test adds at z 1, so the menu is
        // offered a touch first.
        scene->addChild(menu, 3);
    }
    void TearDown() override {
        Director::instance().resetForTests();
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
    }
    EventDispatcher& input() { return Director::instance().getEventDispatcher(); }
    // Compares sprite pointers, the normal image first, so an item that falls back to it in
    // another state still reads as "normal".
    const char* shown(MenuItemImage* item) {
        Sprite* s = item->getShownImage();
        if (s == item->getNormalImage()) return "normal";
        if (s == item->getSelectedImage()) return "selected";
        if (s == item->getDisabledImage()) return "disabled";
        return "?";
    }
};
}  // namespace

TEST_F(MenuTest, TapsDeliverOnlyWhenTheyBeginAndEndOnAnEnabledItem) {
    using Hook = std::function<void(MenuTest&)>;
    struct Step {
        TouchPhase phase;
        Vec2 at;
    };
    struct Case {
        const char* what;
        Hook before;     // before the first step
        Hook beforeEnd;  // before the last step
        std::vector<Step> steps;
        int expectedA, expectedB;
    };
    // a's box runs from 80, 90 to 120, 110, so onA is well inside and off is far above both. The
    // edge case touches b's corner: 300 + 20, 100 + 10.
    const Vec2 onA(105, 95), onB(300, 100), off(200, 300);
    const TouchPhase began = TouchPhase::Began, moved = TouchPhase::Moved, ended = TouchPhase::Ended;
    const Case cases[] = {
        {"tap on a", nullptr, nullptr, {{began, onA}, {ended, onA}}, 1, 0},
        {"tap on the edge of b", nullptr, nullptr, {{began, {320, 110}}, {ended, {320, 110}}}, 0, 1},
        {"tap beside both", nullptr, nullptr, {{began, off}, {ended, off}}, 0, 0},
        {"a disabled",
         [](MenuTest& t) { t.a->setEnabled(false); },
         nullptr,
         {{began, onA}, {ended, onA}},
         0,
         0},
        {"a hidden",
         [](MenuTest& t) { t.a->setVisible(false); },
         nullptr,
         {{began, onA}, {ended, onA}},
         0,
         0},
        {"menu disabled",
         [](MenuTest& t) { t.menu->setEnabled(false); },
         nullptr,
         {{began, onB}, {ended, onB}},
         0,
         0},
        {"menu hidden",
         [](MenuTest& t) { t.menu->setVisible(false); },
         nullptr,
         {{began, onB}, {ended, onB}},
         0,
         0},
        {"moved off before release", nullptr, nullptr, {{began, onA}, {moved, off}, {ended, off}}, 0, 0},
        {"moved off and back",
         nullptr,
         nullptr,
         {{began, onA}, {moved, off}, {moved, onA}, {ended, onA}},
         1,
         0},
        {"began on a, ended on b", nullptr, nullptr, {{began, onA}, {moved, onB}, {ended, onB}}, 0, 0},
        {"cancelled", nullptr, nullptr, {{began, onA}, {TouchPhase::Cancelled, onA}}, 0, 0},
        {"a disabled while held",
         nullptr,
         [](MenuTest& t) { t.a->setEnabled(false); },
         {{began, onA}, {ended, onA}},
         0,
         0},
        {"menu disabled while held",
         nullptr,
         [](MenuTest& t) { t.menu->setEnabled(false); },
         {{began, onA}, {ended, onA}},
         0,
         0},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh scene. The framework has already run SetUp, so TearDown goes
        // first, and the framework's own TearDown closes the last case.
        TearDown();
        SetUp();
        if (c.before) c.before(*this);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The earlier steps have run by now: in the "while held" cases the touch began on an
            // enabled item and only the release meets the disabled one.
            if (i + 1 == c.steps.size() && c.beforeEnd) c.beforeEnd(*this);
            // The same touch id in each step makes the phases one finger's gesture.
            input().injectTouches(c.steps[i].phase, {{1, c.steps[i].at}});
        }
        int toA = 0, toB = 0;
        for (MenuItem* item : delivered) (item == a ? toA : toB)++;
        EXPECT_EQ(toA, c.expectedA) << c.what;
        EXPECT_EQ(toB, c.expectedB) << c.what;
        // Holds for delivered, refused and cancelled gestures alike: none may leave a pressed.
        EXPECT_FALSE(a->isPressed()) << c.what;
        // SetUp does not empty the vector. Without this, a delivery would be counted again in the
        // next case, through a pointer into the torn-down scene.
        delivered.clear();
    }
}

TEST_F(MenuTest, ImagesFollowPressAndCodeSelection) {
    EXPECT_STREQ(shown(a), "normal");
    input().injectTouchBegan(1, {100, 100});
    EXPECT_STREQ(shown(a), "selected");
    input().injectTouchMoved(1, {200, 300});
    EXPECT_STREQ(shown(a), "normal");
    // Released off the item, so nothing is delivered and the single delivery counted below belongs
    // to the next tap.
    input().injectTouchEnded(1, {200, 300});

    // Selected by code (a switch showing "off"): stays selected through a tap.
    a->setSelected(true);
    input().injectTap(1, {100, 100});
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(a->isSelected());
    EXPECT_STREQ(shown(a), "selected");
    a->setSelected(false);
    EXPECT_STREQ(shown(a), "normal");

    a->setEnabled(false);
    EXPECT_STREQ(shown(a), "disabled");
    b->setEnabled(false);
    EXPECT_STREQ(shown(b), "normal");  // no disabled image: the normal one
}

TEST_F(MenuTest, HandlerMayRemoveItsOwnMenuAndClaimedTapsAreSwallowed) {
    int behind = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&behind](Touch*, Event*) {
        ++behind;
        return true;
    };
    Node* under = Node::create();
    scene->addChild(under, 1);
    // The listener takes its priority from a node behind the menu and would claim any touch it
    // hears, so behind counts the touches the menu lets through.
    input().addEventListenerWithSceneGraphPriority(listener, under);

    // Replaces the recording callback. The menu leaves the tree while the tap is still being
    // dispatched, so menu and item must outlive this call.
    a->setCallback([this](MenuItem*) { menu->removeFromParent(); });
    input().injectTap(1, {100, 100});
    // menu may still be read here, but not after the main loop has run.
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_EQ(behind, 0);
    Director::instance().mainLoop(1.0f / 60);  // the pool lets the menu go safely
    input().injectTap(2, {100, 100});
    EXPECT_EQ(behind, 1);  // no menu any more: the touch reaches the node behind
}
