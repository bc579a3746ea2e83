#include "screens/dialogs/TVRCongrateLayer.h"

#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"

namespace {

const char* pictureFor(int level) {
    switch (level) {
        case 2:
            return "chosepage_popup_fruit_noticeunlok";
        case 4:
            return "chosepage_popup_animal_noticeunlok";
        case 6:
            return "chosepage_popup_pirate_noticeunlok";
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

TVRCongrateLayer* TVRCongrateLayer::create(int level) {
    return eng::createNode<TVRCongrateLayer>(level);
}

TVRCongrateLayer::TVRCongrateLayer(int level) : level_(level) {}

TVRCongrateLayer::~TVRCongrateLayer() = default;

bool TVRCongrateLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRCongrateLayer");
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("choseUnlockAndLock.plist", "choseUnlockAndLock.pvr.ccz");
    frames.addSpriteFramesWithFile("commonItem.plist", "commonItem.pvr.ccz");
    const char* picture = pictureFor(level_);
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
    closed_ = true;
    if (delegate) delegate->TVRCongrateLayerDidDissmiss(this);
    removeFromParent(true);
}
