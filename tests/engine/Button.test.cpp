/*
 * Tests the button by feeding touches into the director's event dispatcher and comparing the event
 * types its listener receives. The fixture builds a fresh stage for each test: image files in a
 * temporary directory, a 480 x 800 scene and a button in it, whose listener appends to a shared
 * list. Touches take the same way as for other nodes of the scene, so position, enabled state and
 * visibility decide what the button hears.
 */
#include "engine/Button.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ResourceFixtures.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::TempDir;
using Type = Button::TouchEventType;

namespace {
// A 60 x 30 button centred on (240, 271).
struct ButtonTest : ::testing::Test {
    TempDir dir;
    Scene* scene = nullptr;
    Button* button = nullptr;
    std::vector<Type> events;

    // The search path must be in place before the button is created, since its images are given by
    // bare name. The three images are separate files of equal size, so the shown image can change
    // while the content size does not.
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().addSearchPath(dir.path() + "/");
        fixtures::writePng(dir.file("btn_unlock.png"), fixtures::solidImage(60, 30));
        fixtures::writePng(dir.file("btn_unlock_on.png"), fixtures::solidImage(60, 30));
        fixtures::writePng(dir.file("btn_unlock_off.png"), fixtures::solidImage(60, 30));
        Director::instance().resetForTests();
        Director::instance().setDesignResolution(Size(480, 800));
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        button = Button::create("btn_unlock.png", "btn_unlock_on.png", "btn_unlock_off.png");
        button->setPosition(240, 271);
        button->addTouchEventListener([this](Ref* sender, Type type) {
            EXPECT_EQ(sender, button);
            events.push_back(type);
        });
        scene->addChild(button);
    }
    void TearDown() override {
        Director::instance().resetForTests();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
    }
    EventDispatcher& input() { return Director::instance().getEventDispatcher(); }
};
}  // namespace

TEST_F(ButtonTest, EachTouchPhaseReachesTheCallbackWithItsType) {
    EXPECT_EQ(button->getContentSize(), Size(60, 30));
    // The button covers x 210 to 270 and y 256 to 286, so (250, 280) and (245, 275) hit it and
    // (10, 10) misses.
    const Vec2 on(250, 280), off(10, 10);
    const TouchPhase began = TouchPhase::Began, moved = TouchPhase::Moved, ended = TouchPhase::Ended;
    struct Case {
        const char* what;
        std::vector<std::pair<TouchPhase, Vec2>> steps;
        std::vector<Type> expected;
    } cases[] = {
        {"tap", {{began, on}, {ended, on}}, {Type::Began, Type::Ended}},
        {"drag within",
         {{began, on}, {moved, {245, 275}}, {ended, {245, 275}}},
         {Type::Began, Type::Moved, Type::Ended}},
        {"lifted elsewhere",
         {{began, on}, {moved, off}, {ended, off}},
         {Type::Began, Type::Moved, Type::Canceled}},
        {"cancelled", {{began, on}, {TouchPhase::Cancelled, on}}, {Type::Began, Type::Canceled}},
        {"began elsewhere", {{began, off}, {moved, on}, {ended, on}}, {}},
    };
    for (const auto& c : cases) {
        events.clear();
        // All cases reuse touch id 1, which works because each one ends or cancels its touch.
        for (const auto& s : c.steps) input().injectTouches(s.first, {{1, s.second}});
        EXPECT_EQ(events, c.expected) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
    }
}

TEST_F(ButtonTest, DisabledButtonsHearNothingAndShowTheirDisabledImage) {
    Sprite* normal = button->getShownImage();
    input().injectTouchBegan(1, {240, 271});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_NE(button->getShownImage(), normal);
    button->setEnabled(false);  // disabled while held: the lift is no tap
    input().injectTouchEnded(1, {240, 271});
    EXPECT_EQ(events, (std::vector<Type>{Type::Began, Type::Canceled}));

    events.clear();
    input().injectTap(2, {240, 271});
    EXPECT_TRUE(events.empty());
    EXPECT_NE(button->getShownImage(), normal);
    button->setEnabled(true);
    EXPECT_EQ(button->getShownImage(), normal);
    button->setVisible(false);
    input().injectTap(3, {240, 271});
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, HandlerMayRemoveTheButtonOnEnded) {
    // Replaces the listener from SetUp rather than joining it; otherwise each event would be
    // listed twice.
    button->addTouchEventListener([this](Ref*, Type type) {
        events.push_back(type);
        if (type == Type::Ended) button->removeFromParent();
    });
    input().injectTap(1, {240, 271});
    EXPECT_EQ(button->getParent(), nullptr);
    // One frame drains the pool and may free the removed button, so its parent is checked before
    // this and the pointer is not used after.
    Director::instance().mainLoop(1.0f / 60);
    EXPECT_EQ(events, (std::vector<Type>{Type::Began, Type::Ended}));
    input().injectTap(2, {240, 271});
    EXPECT_EQ(events.size(), 2u);
}
