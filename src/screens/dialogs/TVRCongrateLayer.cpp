#include "screens/dialogs/TVRCongrateLayer.h"

#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "rules/MachineFacts.h"

namespace {

const char* pictureFor(int level, bool alreadyOpen) {
    switch (rules::machineOpenedAt(level)) {
        case LEVEL_FRUIT:
            return alreadyOpen ? "chosepage_popup_fruit_noticeowned" : "chosepage_popup_fruit_noticeunlok";
        case LEVEL_ANIMAL:
            return alreadyOpen ? "chosepage_popup_animal_noticeowned" : "chosepage_popup_animal_noticeunlok";
        case LEVEL_PIRATES:
            return alreadyOpen ? "chosepage_popup_pirate_noticeowned" : "chosepage_popup_pirate_noticeunlok";
        default:
            return nullptr;
    }
}

}  // namespace

TVRCongrateLayer* TVRCongrateLayer::create(int level, bool alreadyOpen) {
    return eng::createNode<TVRCongrateLayer>(level, alreadyOpen);
}

TVRCongrateLayer::TVRCongrateLayer(int level, bool alreadyOpen) : level_(level), alreadyOpen_(alreadyOpen) {}

TVRCongrateLayer::~TVRCongrateLayer() = default;

bool TVRCongrateLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRCongrateLayer");
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("choseUnlockAndLock.plist", "choseUnlockAndLock.pvr.ccz");
    frames.addSpriteFramesWithFile("commonItem.plist", "commonItem.pvr.ccz");
    eng::Size win = eng::Director::instance().getWinSize();
    if (const char* picture = pictureFor(level_, alreadyOpen_)) {
        eng::Sprite* p = TVRNodes::sprite(picture);
        p->setName("picture");
        p->setPosition(win.width / 2, win.height / 2);
        addChild(p);
    }
    okItem = TVRNodes::item("common_btn_yes_normal", "common_btn_yes_selected", "",
                            [this](eng::MenuItem* s) { okPress(s); });
    okItem->setName("okItem");
    okItem->setPosition(TVRNodes::position("congrate_btn_ok"));
    eng::Menu* menu = eng::Menu::create({okItem});
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu, 0);
    setKeyboardEnabled(true);
    return true;
}

void TVRCongrateLayer::okPress(eng::MenuItem*) {
    if (closed_) return;
    TVRCues::click();
    close();
}

void TVRCongrateLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack && !closed_) close();
}

void TVRCongrateLayer::close() {
    closed_ = true;
    if (delegate) delegate->TVRCongrateLayerDidDissmiss(this);
    removeFromParent(true);
}
