// Building the machine screen: background, reels, front panel, pay lines,
// meters, buttons, extras and lamps, by machine.
#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "play/TVRPlayScene.h"
#include "store/TVRGameStates.h"

namespace {

const eng::Color3B kMeterRed(200, 10, 39);
const eng::Color3B kCounterRed(178, 0, 0);

std::string str(const char* a, const char* b) {
    return std::string(a) + b;
}

}  // namespace

void TVRPlayScene::initClassView() {
    buildCommon(1);
}

void TVRPlayScene::initFruitView() {
    buildCommon(1);
}

void TVRPlayScene::initAnimalView() {
    buildCommon(3);
}

void TVRPlayScene::initPiratesView() {
    buildCommon(5);
}

void TVRPlayScene::buildCommon(int lineSpriteCount) {
    const std::string m = look_.m();
    bgDown = TVRNodes::sprite(str(look_.p(), "_bg_down_normal"));
    bgDown->setName("bgDown");
    bgDown->setPosition(TVRNodes::position(m + "_sprite_rotate"));
    bgBatch->addChild(bgDown);
    buildReels();
    const eng::Size win = eng::Director::instance().getWinSize();
    desk = TVRNodes::sprite(str(look_.p(), "_bg_desk_normal"));
    desk->setName("desk");
    desk->setPosition(win.width / 2, win.height / 2);
    itemBatch->addChild(desk);
    for (int i = 0; i < lineSpriteCount; ++i) {
        std::string image, at;
        if (machine == LEVEL_PIRATES) {
            static const char* kPirates[] = {"play4_bg_line1_normal", "play4_bg_line1_normal",
                                             "play4_bg_line1_normal", "play4_bg_line3_normal",
                                             "play4_bg_line2_normal"};
            image = kPirates[i];
            at = m + "_sprite_line" + std::to_string(i + 1);
        } else if (machine == LEVEL_ANIMAL) {
            image = "play3_bg_line_normal";
            at = m + "_sprite_line" + std::to_string(i + 1);
        } else {
            image = str(look_.p(), "_bg_line_normal");
            at = m + "_sprite_line";
        }
        eng::Sprite* s = TVRNodes::sprite(image);
        s->setName("lineSprite" + std::to_string(i + 1));
        s->setPosition(TVRNodes::position(at));
        itemBatch->addChild(s);
        lineSprites[i] = s;
    }
    buildMeters();
    buildMenu();
    if (machine == LEVEL_FRUIT) {
        eng::Sprite* grass = TVRNodes::sprite("play2_bg_grass_normal");
        grass->setName("grass");
        grass->setPosition(TVRNodes::position("fruit_sprite_grass"));
        itemBatch->addChild(grass);
    }
    buildLights();
}

void TVRPlayScene::buildReels() {
    GameApp* app = GameApp::sharedGameApp();
    TVRConfig* config = app ? app->config.get() : nullptr;
    const TVRConfig& c = screens::settings();
    const float times[3] = {c.getspinTime1(), c.getspinTime2(), c.getspinTime3()};
    TVRPlayLayer** reels[3] = {&reel1, &reel2, &reel3};
    for (int i = 0; i < 3; ++i) {
        TVRPlayLayer* reel = TVRPlayLayer::create(static_cast<Level_Index>(machine), i + 1, config);
        if (!reel) reel = TVRPlayLayer::create(static_cast<Level_Index>(machine), i + 1, nullptr);
        reel->setName("reel" + std::to_string(i + 1));
        reel->setSpinTime(times[i]);
        reel->setpageIndex(static_cast<Level_Index>(machine));
        addChild(reel, 2);
        *reels[i] = reel;
    }
}

eng::LabelBMFont* TVRPlayScene::meter(const std::string& name, const std::string& text, eng::Color3B colour,
                                      const std::string& positionKey, bool hidden) {
    eng::LabelBMFont* l = TVRNodes::label(text, "font_digit26");
    l->setName(name);
    l->setColor(colour);
    TVRNodes::placeRightEdge(l, TVRNodes::position(positionKey));
    l->setVisible(!hidden);
    addChild(l, 4);
    return l;
}

void TVRPlayScene::buildMeters() {
    const std::string m = look_.m();
    const bool wide = machine == LEVEL_ANIMAL || machine == LEVEL_PIRATES;
    wonLabel = meter("wonLabel", "0", kMeterRed, m + "_label_won", false);
    betLabel = meter("betLabel", "0", kMeterRed, wide ? m + "_label_bet" : "pirates_label_bet", !wide);
    lineLabel = meter("lineLabel", "1", kMeterRed, wide ? m + "_label_line" : "pirates_label_line", !wide);
    coinLabel = meter("coinLabel", "0", kMeterRed, m + "_label_coin", false);
    TVRGameStates* r = record();
    creditsLabel = meter("creditsLabel", std::to_string(r ? r->getCurrentCoinToday() : 0),
                         look_.creditsColour, m + "_label_credits", false);
    shownCredits_ = creditsLabel->getString();
}

void TVRPlayScene::buildMenu() {
    const std::string p = look_.p(), b = look_.b, m = look_.m();
    const bool classic = machine == LEVEL_CLASSIC;
    const bool wide = machine == LEVEL_ANIMAL || machine == LEVEL_PIRATES;
    auto make = [&](const std::string& name, const std::string& normal, const std::string& selected,
                    const std::string& disabled, const std::string& at,
                    void (TVRPlayScene::*handler)(eng::MenuItem*)) {
        eng::MenuItemImage* item = TVRNodes::item(normal, selected, disabled,
                                                  [this, handler](eng::MenuItem* s) { (this->*handler)(s); });
        item->setName(name);
        item->setPosition(TVRNodes::position(m + "_btn_" + at));
        return item;
    };
    backItem = make("backItem", p + "_btn_back_normal", p + "_btn_back_selected", "", "back",
                    &TVRPlayScene::backPress);
    settingItem = make("settingItem", p + "_btn_sitting_normal", p + "_btn_sitting_selected", "", "setting",
                       &TVRPlayScene::settingPress);
    paytableItem = make("paytableItem", p + "_btn_paytable_normal", p + "_btn_paytable_selected", "",
                        "paytable", &TVRPlayScene::playTablePress);
    coinItem = make("coinItem", b + "_btn_coin_normal", (classic ? p : b) + "_btn_coin_selected",
                    b + "_btn_coin_off", "coin", &TVRPlayScene::coinPress);
    if (wide) {
        lineItem = make("lineItem", p + "_btn_line_normal", p + "_btn_line_selected", p + "_btn_line_off",
                        "line", &TVRPlayScene::linePress);
    } else {
        // Built but never shown or enabled (no line button on one-line machines).
        lineItem =
            TVRNodes::item(b + "_btn_coin_normal", b + "_btn_coin_normal", b + "_btn_coin_normal", nullptr);
        lineItem->setName("lineItem");
        lineItem->setEnabled(false);
    }
    betMaxItem = make("betMaxItem", b + "_btn_betmax_normal", b + "_btn_betmax_selected",
                      b + "_btn_betmax_off", "bestmax", &TVRPlayScene::bestMaxPress);
    spinItem = make("spinItem", b + "_btn_spin_normal", (classic ? p : b) + "_btn_spin_selected",
                    b + "_btn_spin_off", "spin", &TVRPlayScene::spinPress);
    std::vector<eng::MenuItem*> items = {backItem, settingItem, paytableItem, coinItem};
    if (wide) items.push_back(lineItem);
    items.push_back(betMaxItem);
    items.push_back(spinItem);
    menu = eng::Menu::createWithItems(items);
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu, 3);
    if (!wide) {
        // Kept with the screen, hidden, outside the menu.
        lineItem->setVisible(false);
        addChild(lineItem, 3);
    }
}

void TVRPlayScene::buildLights() {
    GameApp* app = GameApp::sharedGameApp();
    const float s = app && app->config ? static_cast<float>(app->config->getplaylightOffset()) : 57.0f;
    const int type = app ? static_cast<int>(app->getPlayType()) : LEVEL_CLASSIC;
    lights.build(itemBatch, look_, s, type >= LEVEL_CLASSIC && type <= LEVEL_PIRATES);
    schedule([this](float) { lights.lightSpin(); }, 1.0f / 30, "lightSpin");
}

void TVRPlayScene::putUpRestoredCounter() {
    showCounter(false);
}

void TVRPlayScene::removeCounter() {
    if (freeSpinBanner) freeSpinBanner->removeFromParent(true);
    if (freeSpinLabel) freeSpinLabel->removeFromParent(true);
    freeSpinBanner = nullptr;
    freeSpinLabel = nullptr;
}

void TVRPlayScene::showCounter(bool fromFile) {
    removeCounter();
    // After an award flash the banner comes from the image file and sits at the
    // machine's own place; a restored counter uses the frame at the Pirates place.
    const std::string m = fromFile ? look_.m() : "pirates";
    freeSpinBanner = fromFile ? TVRNodes::spriteFromFile("play_bg_label_normal")
                              : TVRNodes::sprite("play_bg_label_normal");
    freeSpinBanner->setName("freeSpinBanner");
    freeSpinBanner->setPosition(TVRNodes::position(m + "_sprite_freespin"));
    addChild(freeSpinBanner, 5);
    freeSpinLabel = TVRNodes::label(std::to_string(play.freeSpinsLeft), "font_books14");
    freeSpinLabel->setName("freeSpinLabel");
    freeSpinLabel->setColor(kCounterRed);
    freeSpinLabel->setPosition(TVRNodes::position(m + "_label_freespin"));
    addChild(freeSpinLabel, 5);
}
