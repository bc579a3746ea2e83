// Every close path of the menu dialogs, with a listener that drops what it
// can inside its callback (it drains the autorelease pool, where a removed
// node's last reference waits): the dialog tells its listener once, touches
// nothing freed, and a removed dialog hears no more input; then again with a
// listener that takes the dialog off its screen in the callback. The
// engine's test modes take a removed node's last reference at once (not at
// the frame's end) and wipe a deleted object, so a dialog that goes on after
// its removal without holding itself fails the test in any build; the
// address sanitizer build checks the same.
#include <functional>

#include "ScreenTestSupport.h"
#include "engine/Button.h"
#include "engine/Layer.h"
#include "screens/dialogs/QuitLayer.h"
#include "screens/dialogs/TVRChoseLevelUnlockLayer.h"
#include "screens/dialogs/TVRExchangeLayer.h"
#include "screens/dialogs/TVRHelpLayer.h"
#include "screens/dialogs/TVRStatsLayer.h"

using screen_test::ScreenFixture;

namespace {

struct Listener : QuitLayerDelegate,
                  TVRHelpLayerDelegate,
                  TVRStatsLayerDelegate,
                  TVRExchangeLayerDelegate,
                  TVRChoseLevelUnlockLayerDelegate {
    int calls = 0;
    eng::Node* host = nullptr;  // set: the listener takes the dialog off it, as a screen leaving would
    bool heard() {
        ++calls;
        if (host) host->removeAllChildren();
        eng::AutoreleasePool::current().drain();
        return true;
    }
    bool quitLayerDidDissmiss(QuitLayer*) override { return heard(); }
    bool TVRHelpLayerDidDissmiss(TVRHelpLayer*) override { return heard(); }
    bool TVRStatsDidDissmiss(TVRStatsLayer*) override { return heard(); }
    bool TVRExchangeLayerDidDissmiss(TVRExchangeLayer*) override { return heard(); }
    bool TVRChoseLevelUnlockDidDissmiss(bool) override { return heard(); }
};

class DialogCloseTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        eng::Ref::setWipeDeletedForTesting(true);
    }
    void TearDown() override {
        eng::Node::setReleaseRemovedAtOnceForTesting(false);
        ScreenFixture::TearDown();
        eng::Ref::setWipeDeletedForTesting(false);
    }
    // A bare screen on stage to host one dialog at a time.
    eng::Layer* host() {
        if (!host_) {
            eng::Scene* scene = eng::Scene::create();
            host_ = eng::Layer::create();
            scene->addChild(host_);
            eng::Director::instance().replaceScene(scene);
            frames(1);
        }
        return host_;
    }
    // Opens dialog, closes it with close, then sends more input.
    void check(const char* path, eng::Layer* dialog, const std::function<void(eng::Layer*)>& close) {
        ASSERT_NE(dialog, nullptr) << path;
        host()->addChild(dialog, 5);
        eng::AutoreleasePool::current().drain();  // only the host holds it now
        // Its removal drops the host's reference at once: only the dialog's own hold keeps it.
        eng::Node::setReleaseRemovedAtOnceForTesting(true);
        listener.host = removedByListener_ ? host() : nullptr;
        close(dialog);
        listener.host = nullptr;
        eng::Node::setReleaseRemovedAtOnceForTesting(false);
        EXPECT_EQ(listener.calls, 1) << path;
        EXPECT_TRUE(host()->getChildren().empty()) << path;
        backKey();
        tap(eng::Vec2(240, 400));
        EXPECT_EQ(listener.calls, 1) << path << ": input after the close";
        frames(1);
        listener.calls = 0;
    }
    void pressButton(eng::Layer* dialog, const char* name) {
        auto* b = dynamic_cast<eng::Button*>(dialog->getChildByName(name));
        ASSERT_NE(b, nullptr) << name;
        tap(b->getPosition());
    }
    Listener listener;
    eng::Layer* host_ = nullptr;
    bool removedByListener_ = false;
    void closeEveryWay();
};

TEST_F(DialogCloseTest, EveryCloseTellsTheListenerOnceAndLeavesNothingBehind) {
    launch();
    host();
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "the listener removes the dialog" : "the listener drains the pool");
        removedByListener_ = removed;
        record().setLevelUnlock(LEVEL_FRUIT, false);
        record().setCurrentCoinToday(800);
        closeEveryWay();
    }
}

void DialogCloseTest::closeEveryWay() {
    auto quit = [this] {
        QuitLayer* q = QuitLayer::create();
        q->setDelegate(&listener);
        return q;
    };
    check("quit cancel", quit(), [](eng::Layer* d) { static_cast<QuitLayer*>(d)->exitCancelPress(nullptr); });
    check("quit try", quit(), [](eng::Layer* d) { static_cast<QuitLayer*>(d)->downPress(nullptr); });
    check("quit advert", quit(), [this](eng::Layer*) { tap(eng::Vec2(240, 385)); });
    check("quit back", quit(), [this](eng::Layer*) { backKey(); });

    auto help = [this] {
        TVRHelpLayer* h = TVRHelpLayer::create();
        h->setDelegate(&listener);
        return h;
    };
    check("help touch", help(), [this](eng::Layer*) { tap(eng::Vec2(100, 100)); });
    check("help back", help(), [this](eng::Layer*) { backKey(); });

    auto stats = [this] {
        TVRStatsLayer* s = TVRStatsLayer::create();
        s->setDelegate(&listener);
        return s;
    };
    check("stats close", stats(), [](eng::Layer* d) { static_cast<TVRStatsLayer*>(d)->closePress(nullptr); });
    check("stats back", stats(), [this](eng::Layer*) { backKey(); });

    auto exchange = [this] {
        TVRExchangeLayer* e = TVRExchangeLayer::create();
        e->setDelegate(&listener);
        return e;
    };
    check("exchange cancel", exchange(),
          [](eng::Layer* d) { static_cast<TVRExchangeLayer*>(d)->cancelPress(nullptr); });
    check("exchange ok (page one)", exchange(),
          [](eng::Layer* d) { static_cast<TVRExchangeLayer*>(d)->okPress(nullptr); });
    check("exchange back", exchange(), [this](eng::Layer*) { backKey(); });

    auto unlock = [this] {
        TVRChoseLevelUnlockLayer* u = TVRChoseLevelUnlockLayer::create(LEVEL_FRUIT);
        u->setDelegate(&listener);
        return u;
    };
    check("unlock close", unlock(), [this](eng::Layer* d) { pressButton(d, "closeButton"); });
    check("unlock back", unlock(), [this](eng::Layer*) { backKey(); });
    check("buy page close", unlock(), [this](eng::Layer* d) {
        pressButton(d, "unlockButton");  // 800 coins: the buy page
        pressButton(d, "closeButton");
    });
    record().setCurrentCoinToday(6000);
    check("unlock", unlock(), [this](eng::Layer* d) { pressButton(d, "unlockButton"); });
    EXPECT_TRUE(record().isLevelUnlock(LEVEL_FRUIT));
}

}  // namespace
