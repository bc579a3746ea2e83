// The click cue on every button of the menu screens and their dialogs, and
// none on the back key that does the same, nor on the presses that play
// without it by name (the home screen's play, the bonus clock, the unlock).
#include <string>

#include "ScreenTestSupport.h"
#include "engine/AudioRecordingBackend.h"
#include "screens/TVRChoseLevelScene.h"
#include "screens/TVRChoseLevelScrollLayer.h"
#include "screens/TVRMainScene.h"
#include "screens/dialogs/QuitLayer.h"
#include "screens/dialogs/TVRChoseLevelUnlockLayer.h"
#include "screens/dialogs/TVRExchangeLayer.h"
#include "screens/dialogs/TVRHelpLayer.h"

using screen_test::ScreenFixture;

namespace {

class ButtonClicks : public ScreenFixture {
protected:
    // Searches depth first, a node before its children, and returns the first match. A null root
    // gives null, so a lookup with no running scene just finds nothing.
    static eng::Node* named(eng::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (eng::Node* c : root->getChildren())
            if (eng::Node* n = named(c, name)) return n;
        return nullptr;
    }
    eng::Node* named(const std::string& name) {
        return named(eng::Director::instance().getRunningScene(), name);
    }
    // Click cues played by what runs in between.
    template <class F>
    int clicksOf(F press) {
        eng::AudioRecordingBackend* rec = eng::AudioEngine::instance().recorder();
        // Without a recorder the count is -1, which matches neither 0 nor 1, so a missing recorder
        // cannot pass for a press that plays no cue.
        if (!rec) return -1;
        // Calls recorded earlier are dropped, so a cue played while a dialog was being opened does
        // not add to the count.
        rec->clearCalls();
        press();
        int n = 0;
        for (const eng::AudioCall& c : rec->callsOf(eng::AudioCall::Kind::PlayEffect))
            if (c.file.find("button_click") != std::string::npos) ++n;
        return n;
    }
    void tapNamed(const std::string& name) {
        eng::Node* n = named(name);
        // A missing button fails the test here; otherwise a check that expects 0 clicks would pass
        // with nothing pressed.
        ASSERT_NE(n, nullptr) << name;
        tapNode(n);
    }
};

TEST_F(ButtonClicks, TheQuitDialogsButtonsClickItsBackKeyDoesNot) {
    launch();
    // Each round opens the dialog with the back key and closes it another way; in the last round
    // the same key does both, and only the closing press is counted.
    for (const char* button : {"cancelItem", "tryItem", "back key"}) {
        backKey();
        ASSERT_NE(find<QuitLayer>(), nullptr) << button;
        const bool key = std::string(button) == "back key";
        EXPECT_EQ(clicksOf([&] { key ? backKey() : tapNamed(button); }), key ? 0 : 1) << button;
        EXPECT_EQ(find<QuitLayer>(), nullptr) << button;
        seconds(0.35f);
    }
    backKey();
    EXPECT_EQ(clicksOf([&] { tapNamed("exitItem"); }), 1);
}

TEST_F(ButtonClicks, TheHelpPageClicksWhenTouchedNotOnTheBackKey) {
    launch();
    // The page is opened by a direct call outside the count, so the one click comes from the touch
    // that closes it.
    screen<TVRMainScene>()->helpPress(nullptr);
    EXPECT_EQ(clicksOf([&] { tap(eng::Vec2(20, 700)); }), 1);
    EXPECT_EQ(find<TVRHelpLayer>(), nullptr);
    seconds(0.35f);
    screen<TVRMainScene>()->helpPress(nullptr);
    EXPECT_EQ(clicksOf([&] { backKey(); }), 0);
    EXPECT_EQ(find<TVRHelpLayer>(), nullptr);
}

TEST_F(ButtonClicks, TheSelectionsButtonsAndTheUnlockDialogsClosesClick) {
    launch();
    screen<TVRMainScene>()->playPress(nullptr);
    frames(2);
    ASSERT_NE(screen<TVRChoseLevelScene>(), nullptr);

    EXPECT_EQ(clicksOf([&] { tapNamed("exchangeItem"); }), 1);
    ASSERT_NE(find<TVRExchangeLayer>(), nullptr);
    backKey();
    seconds(0.35f);
    EXPECT_EQ(clicksOf([&] { tapNamed("shoppingCarItem"); }), 1);

    // A locked machine's dialog: its close, and the buy page's close.
    TVRChoseLevelScrollLayer* carousel = screen<TVRChoseLevelScene>()->getCarousel();
    auto openUnlock = [&] {
        tapNode(carousel->getPicture(LEVEL_FRUIT));
        frames(1);
        ASSERT_NE(find<TVRChoseLevelUnlockLayer>(), nullptr);
    };
    openUnlock();
    EXPECT_EQ(clicksOf([&] { tapNamed("closeButton"); }), 1);
    EXPECT_EQ(find<TVRChoseLevelUnlockLayer>(), nullptr);
    seconds(0.35f);
    openUnlock();
    // This press does not close the dialog but brings up its buy page. The closeButton pressed
    // next is the one on that page, and a single press on it takes away the whole dialog, not just
    // the page.
    EXPECT_EQ(clicksOf([&] { tapNamed("unlockButton"); }), 0) << "the unlock plays nothing, by name";
    ASSERT_NE(named("buyBackground"), nullptr) << "too few coins: the buy page";
    EXPECT_EQ(clicksOf([&] { tapNamed("closeButton"); }), 1);
    EXPECT_EQ(find<TVRChoseLevelUnlockLayer>(), nullptr);
    seconds(0.35f);

    // Both ways out of the selection lead to the home screen, but the button clicks and the key
    // stays silent, so the selection is opened a second time to try the key.
    EXPECT_EQ(clicksOf([&] { tapNamed("backItem"); }), 1);
    frames(2);
    ASSERT_NE(screen<TVRMainScene>(), nullptr);
    screen<TVRMainScene>()->playPress(nullptr);
    frames(2);
    EXPECT_EQ(clicksOf([&] { backKey(); }), 0);
    frames(2);
    EXPECT_NE(screen<TVRMainScene>(), nullptr);
}

}  // namespace
