/*
 * Shows a picture and an OK button, the picture chosen from the level reached and from whether the
 * machine was owned before. OK and the back key both end in close(), which tells the delegate and
 * then detaches the layer. The closed_ flag guards both ways in, so a second press does nothing.
 */
#include "screens/dialogs/TVRCongrateLayer.h"

#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"
#include "rules/MachineFacts.h"

namespace {

// Goes from level to machine to image: level 2 opens Fruit, so the result is the "unlok" image, or
// the "owned" one if alreadyOpen. Null means that the level opens no machine.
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

// Built when the level opens a machine: {c} its picture.
constexpr unsigned kPicture = 1;

// clang-format off
const TVRLayout::Row kCongrateLayout[] = {
    TVRLayout::sprite("picture", "{c}", TVRLayout::kCentre).only(kPicture),
    TVRLayout::menu("menu", 0),
    TVRLayout::item("okItem", "common_btn_yes_normal", "common_btn_yes_selected", "congrate_btn_ok", "menu"),
};
// clang-format on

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
    const char* picture = pictureFor(level_, alreadyOpen_);
    // Without a picture the flags are 0, which leaves out the picture row; the OK button is built
    // either way, so the dialog can still be closed.
    const TVRLayout::Built built =
        TVRLayout::build(this, kCongrateLayout, picture ? kPicture : 0, {{'c', picture ? picture : ""}});
    okItem = built.item("okItem", [this](eng::MenuItem* s) { okPress(s); });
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
    // Set before the delegate is called, so a press or key arriving during that call is ignored.
    closed_ = true;
    if (delegate) delegate->TVRCongrateLayerDidDissmiss(this);
    removeFromParent(true);
}
