/*
 * Shows the settings dialog in its home and machine variants, each in a bare scene, and presses
 * its items through their handlers. The music and shake switches are checked twice, in the stored
 * record and in the item's selected image, which stands for "off". Leaving is checked through a
 * delegate that counts closing and going to the menu separately.
 */
#include "screens/dialogs/TVRSettingLayer.h"

#include "engine/AudioEngine.h"
#include "engine/Event.h"
#include "play/PlaySceneTestSupport.h"

namespace {

struct Listener : TVRSettingLayerDelegate {
    int dismissed = 0, toMenu = 0;
    bool TVRSettingLayerDidDissmiss(TVRSettingLayer*) override { return ++dismissed; }
    bool TVRSettingLayerToMenu(TVRSettingLayer*) override { return ++toMenu; }
};

class SettingLayer : public play_test::PlaySceneFixture {
protected:
    // The switches' starting images come from the record, so a test stores its music and shake
    // values before calling this.
    TVRSettingLayer* show(Setting_Type type) {
        eng::Scene* scene = eng::Scene::create();
        TVRSettingLayer* d = TVRSettingLayer::create(type);
        d->setDelegate(&listener);
        scene->addChild(d, 5);
        eng::Director::instance().runWithScene(scene);
        frames(1);
        return d;
    }
    Listener listener;
};

TEST_F(SettingLayer, HomeVariantSwitchesMusicAndShake) {
    memory_->setIsMusic(true);
    memory_->setIsShark(false);
    TVRSettingLayer* d = show(SETTING_HOME);
    ASSERT_NE(d->getShakeItem(), nullptr);
    EXPECT_TRUE(d->getShakeItem()->isSelected()) << "shake off shows its selected image";
    EXPECT_FALSE(d->getMusicItem()->isSelected());
    d->musicPress(nullptr);
    // A press flips the stored value and the image together; the second press must bring both
    // back.
    EXPECT_FALSE(memory_->getIsMusic());
    EXPECT_TRUE(d->getMusicItem()->isSelected());
    d->musicPress(nullptr);
    EXPECT_TRUE(memory_->getIsMusic());
    d->shakePress(nullptr);
    EXPECT_TRUE(memory_->getIsShark());
    EXPECT_FALSE(d->getShakeItem()->isSelected());
    d->closePress(nullptr);
    d->closePress(nullptr);  // a second tap before the removal lands: still one call
    EXPECT_EQ(listener.dismissed, 1);
    frames(1);
    EXPECT_TRUE(running()->getChildren().empty());
}

TEST_F(SettingLayer, MachineVariantMenuRateAndBackKey) {
    memory_->setIsMusic(false);
    TVRSettingLayer* d = show(SETTING_PLAY);
    // This variant has no shake item, so the getter gives null and must be checked before use.
    EXPECT_EQ(d->getShakeItem(), nullptr);
    EXPECT_TRUE(d->getMusicItem()->isSelected());
    d->playmusicPress(nullptr);
    EXPECT_TRUE(memory_->getIsMusic());
    d->menuPress(nullptr);
    EXPECT_EQ(listener.toMenu, 1);
    EXPECT_EQ(listener.dismissed, 0);

    // The menu press has used up the first dialog, so the back key gets a fresh one. The listener
    // is shared, and its dismissed count is still 0 here, so the 1 below comes from the key alone.
    d = show(SETTING_PLAY);
    auto& events = eng::Director::instance().getEventDispatcher();
    events.injectKeyPressed(eng::kKeyBack);
    events.injectKeyReleased(eng::kKeyBack);
    EXPECT_EQ(listener.dismissed, 1);
}

}  // namespace
