/*
 * Builds a self-contained scene from textures painted in code and a font written to disk at run
 * time. The layer's init() makes the textures first, then stacks the nodes by z-order from the
 * backdrop at 0 to the menu at 5. After that the layer reacts to input: a press of the menu item
 * goes through a callback to tapPress(), the back key ends the director, and a strong acceleration
 * reading flashes a hidden label. The two label pointers set in init() are used by those handlers,
 * so init() has to succeed before input arrives.
 */
#include "desktop/host/DemoScene.h"

#include <cmath>
#include <string>

#include "desktop/host/BuiltinFont.h"
#include "desktop/host/DemoArt.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

namespace desktop {

namespace {

std::string demoFont() {
    static std::string path;
    // A successful write is remembered for the rest of the process. After a failure the path stays
    // empty, so the next label tries the write again.
    if (path.empty()) {
        std::string dir = eng::FileUtils::instance().getWritablePath() + "demo";
        eng::FileUtils::createDirectories(dir);
        path = writeBuiltinFont(dir);
        if (path.empty()) eng::log("DESKTOP: DEMO: cannot write the demo font into %s", dir.c_str());
    }
    return path;
}

eng::LabelBMFont* label(const std::string& text, const std::string& name, eng::Vec2 at, eng::Color3B color,
                        float scale) {
    eng::LabelBMFont* l = eng::LabelBMFont::create(text, demoFont());
    l->setName(name);
    l->setPosition(at);
    l->setColor(color);
    l->setScale(scale);
    return l;
}

}  // namespace

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    setKeyboardEnabled(true);
    setAccelerometerEnabled(true);
    // The textures come before the nodes, because the sprites, the batch and the menu item below
    // look them up by these keys.
    makeSolidTexture("demo_white", 8, 8, eng::Color4B(255, 255, 255, 255));
    makeDiscTexture("demo_disc", 48, eng::Color3B(60, 140, 230));
    makeSolidTexture("demo_button", 200, 64, eng::Color4B(40, 170, 90, 255));
    makeSolidTexture("demo_button_down", 200, 64, eng::Color4B(20, 110, 60, 255));

    auto* backdrop = eng::LayerColor::create(eng::Color4B(18, 22, 40, 255));
    backdrop->setName("background");
    addChild(backdrop, 0);

    auto* batch = eng::SpriteBatchNode::create("demo_disc", 32);
    batch->setName("batch");
    addChild(batch, 1);
    for (int i = 0; i < 12; ++i) {
        auto* disc = eng::Sprite::create("demo_disc");
        disc->setName("disc" + std::to_string(i + 1));
        // Four discs a row, rows going down: i = 5 lands at (180, 470), the last one, i = 11, at
        // (420, 380).
        disc->setPosition(eng::Vec2(60.0f + float(i % 4) * 120.0f, 560.0f - float(i / 4) * 90.0f));
        // Twelve discs keep both channels within a byte: at i = 11 red is 230 and blue is 90. From
        // i = 14 on red would still fit, but from i = 18 on blue would wrap round.
        disc->setColor(eng::Color3B(uint8_t(120 + i * 10), 255, uint8_t(255 - i * 15)));
        // One turn takes 2, 3 or 4 seconds depending on i % 3, so neighbouring discs drift out of
        // step.
        disc->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f + float(i % 3), 360)));
        batch->addChild(disc);
    }

    auto* glider = eng::Sprite::create("demo_white");
    glider->setName("glider");
    glider->setScale(6.0f, 2.0f);
    glider->setColor(eng::Color3B(255, 200, 40));
    glider->setPosition(eng::Vec2(60, 300));
    glider->setRotation(15);
    // The two relative moves cancel out, so x runs from 60 to 420 and back and the endless repeat
    // does not drift.
    glider->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(1.5f, eng::Vec2(360, 0)), eng::MoveBy::create(1.5f, eng::Vec2(-360, 0))})));
    addChild(glider, 2);

    addChild(label("TOVRANA DEMO", "title", eng::Vec2(240, 720), eng::Color3B(255, 210, 60), 2.0f), 3);

    auto* dimmer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 140), 480, 260);
    dimmer->setName("dimmer");
    addChild(dimmer, 3);
    tapsLabel_ = label("TAPS: 0", "tapsLabel", eng::Vec2(240, 200), eng::Color3B::white(), 1.5f);
    addChild(tapsLabel_, 4);
    shakeLabel_ = label("SHAKE!", "shakeLabel", eng::Vec2(240, 640), eng::Color3B(255, 80, 80), 2.0f);
    shakeLabel_->setVisible(false);
    addChild(shakeLabel_, 4);

    auto* item = eng::MenuItemImage::createWithFiles("demo_button", "demo_button_down", "",
                                                     [this](eng::MenuItem*) { tapPress(); });
    item->setName("tapItem");
    item->setPosition(eng::Vec2(240, 110));
    // As a child of the item, the text is placed in the item's own coordinates: (100, 32) is the
    // middle of the 200 x 64 button image.
    auto* text = label("TAP ME", "tapItemText", eng::Vec2(100, 32), eng::Color3B::white(), 1.5f);
    item->addChild(text, 1);
    auto* menu = eng::Menu::create({item});
    menu->setName("menu");
    menu->setPosition(eng::Vec2(0, 0));
    addChild(menu, 5);
    return true;
}

void DemoLayer::tapPress() {
    ++taps_;
    tapsLabel_->setString("TAPS: " + std::to_string(taps_));
    // A quick second tap can land while the last pulse is still running. Dropping that pulse and
    // resetting the scale to 1.5 starts the new one from the resting size and keeps two sequences
    // from driving the scale at once.
    tapsLabel_->stopAllActions();
    tapsLabel_->setScale(1.5f);
    tapsLabel_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.08f, 1.9f), eng::ScaleTo::create(0.08f, 1.5f)}));
    eng::AudioEngine::instance().playEffect("button_click.wav");
}

void DemoLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack) eng::Director::instance().end();
}

void DemoLayer::onAcceleration(const eng::Acceleration& a, eng::Event*) {
    // Each axis is tested alone, not the length of the vector, and exactly 1.5 does not count.
    // Host::shake()'s 2.2 on x passes; its resting reading of (0, 0, -1) returns here and leaves
    // the flash running.
    if (std::fabs(a.x) <= 1.5 && std::fabs(a.y) <= 1.5 && std::fabs(a.z) <= 1.5) return;
    // The old sequence has to go first: after a second shake 0.4 s into a flash, its Hide would
    // blank the label 0.2 s into the new one.
    shakeLabel_->stopAllActions();
    shakeLabel_->setVisible(true);
    shakeLabel_->runAction(eng::Sequence::create({eng::Blink::create(0.6f, 3), eng::Hide::create()}));
}

eng::Scene* DemoScene::create() {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = eng::createNode<DemoLayer>();
    layer->setName("demoLayer");
    scene->addChild(layer);
    return scene;
}

}  // namespace desktop
