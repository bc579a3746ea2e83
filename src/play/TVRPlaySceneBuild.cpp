// Building the machine screen: background, reels, front panel, pay lines,
// meters, buttons, extras and lamps, by machine.
#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRLayout.h"
#include "app/TVRNodes.h"
#include "play/TVRPlayScene.h"
#include "store/TVRGameStates.h"

namespace {

// Puts the machine screen together from one table of rows, each able to carry a mask of the
// machines it is for. buildCommon creates the reels, has the layout builder make the rows that fit
// the current machine with the look's prefixes filled in, keeps the resulting nodes as members and
// then starts the lamps. The free-spin counter is not in the table: it is put up and taken down on
// its own, with its number read from play.
constexpr eng::Color3B kMeterRed(200, 10, 39);
const eng::Color3B kCounterRed(178, 0, 0);

// Which machines a row is built for.
constexpr unsigned kClassic = 1u << 0, kFruit = 1u << 1, kAnimal = 1u << 2, kPirates = 1u << 3;
constexpr unsigned kOneLine = kClassic | kFruit, kLines = kAnimal | kPirates;

// Relies on the level constants running without gaps in the order of the flags: a machine two
// above LEVEL_CLASSIC gives 1 << 2, the Animal bit. A value outside the range gets the Classic
// rows, so the table still yields a full screen.
unsigned machineFlag(int machine) {
    return machine >= LEVEL_CLASSIC && machine <= LEVEL_PIRATES ? 1u << (machine - LEVEL_CLASSIC) : kClassic;
}

using TVRLayout::item;
using TVRLayout::kCentre;
using TVRLayout::kRightEdge;
using TVRLayout::label;
using TVRLayout::menu;
using TVRLayout::sprite;

// Anchored by the right edge, as updateLabelPosition later places the meters, so a longer number
// grows to the left from the first frame on. Layer 4 draws it over the menu on 3.
constexpr TVRLayout::Row meter(const char* name, const char* text, const char* at) {
    return label(name, "font_digit26", text, kMeterRed, at).placed(kRightEdge).z_(4);
}

// The machine screen after its reels: {p} the machine's image prefix, {b} its
// coin/max-bet/spin button prefix, {s} those buttons' pressed-image prefix,
// {m} its position prefix. The background batch and the item batch are the
// screen's own children.
// clang-format off
const TVRLayout::Row kMachineLayout[] = {
    sprite("bgDown", "{p}_bg_down_normal", "{m}_sprite_rotate").in("bgBatch"),
    sprite("desk", "{p}_bg_desk_normal", kCentre).in("itemBatch"),
    // Pay lines: one on the one-line machines, three on Animal, five on Pirates.
    sprite("lineSprite1", "{p}_bg_line_normal", "{m}_sprite_line").in("itemBatch").only(kOneLine),
    sprite("lineSprite1", "{p}_bg_line_normal", "{m}_sprite_line1").in("itemBatch").only(kAnimal),
    sprite("lineSprite2", "{p}_bg_line_normal", "{m}_sprite_line2").in("itemBatch").only(kAnimal),
    sprite("lineSprite3", "{p}_bg_line_normal", "{m}_sprite_line3").in("itemBatch").only(kAnimal),
    sprite("lineSprite1", "{p}_bg_line1_normal", "{m}_sprite_line1").in("itemBatch").only(kPirates),
    sprite("lineSprite2", "{p}_bg_line1_normal", "{m}_sprite_line2").in("itemBatch").only(kPirates),
    sprite("lineSprite3", "{p}_bg_line1_normal", "{m}_sprite_line3").in("itemBatch").only(kPirates),
    sprite("lineSprite4", "{p}_bg_line3_normal", "{m}_sprite_line4").in("itemBatch").only(kPirates),
    sprite("lineSprite5", "{p}_bg_line2_normal", "{m}_sprite_line5").in("itemBatch").only(kPirates),
    // Meters; the one-line machines keep their bet and line meters hidden at Pirates' places.
    meter("wonLabel", "0", "{m}_label_won").fitting("{m}_fit_won"),
    meter("betLabel", "0", "{m}_label_bet").only(kLines),
    meter("betLabel", "0", "pirates_label_bet").hiddenAtFirst().only(kOneLine),
    meter("lineLabel", "1", "{m}_label_line").only(kLines),
    meter("lineLabel", "1", "pirates_label_line").hiddenAtFirst().only(kOneLine),
    meter("coinLabel", "0", "{m}_label_coin"),
    meter("creditsLabel", "0", "{m}_label_credits").fitting("{m}_fit_credits"),
    menu("menu", 3),
    item("backItem", "{p}_btn_back_normal", "{p}_btn_back_selected", "{m}_btn_back", "menu"),
    item("settingItem", "{p}_btn_sitting_normal", "{p}_btn_sitting_selected", "{m}_btn_setting", "menu"),
    item("paytableItem", "{p}_btn_paytable_normal", "{p}_btn_paytable_selected", "{m}_btn_paytable", "menu"),
    item("coinItem", "{b}_btn_coin_normal", "{s}_btn_coin_selected", "{m}_btn_coin", "menu", "{b}_btn_coin_off"),
    item("lineItem", "{p}_btn_line_normal", "{p}_btn_line_selected", "{m}_btn_line", "menu", "{p}_btn_line_off")
        .only(kLines),
    item("betMaxItem", "{b}_btn_betmax_normal", "{b}_btn_betmax_selected", "{m}_btn_bestmax", "menu", "{b}_btn_betmax_off"),
    item("spinItem", "{b}_btn_spin_normal", "{s}_btn_spin_selected", "{m}_btn_spin", "menu", "{b}_btn_spin_off"),
    // No line button on one-line machines: one is kept with the screen, hidden, outside the menu.
    item("lineItem", "{b}_btn_coin_normal", "{b}_btn_coin_normal", "", "", "{b}_btn_coin_normal").z_(3)
        .hiddenAtFirst().only(kOneLine),
    sprite("grass", "{p}_bg_grass_normal", "{m}_sprite_grass").in("itemBatch").only(kFruit),
};
// clang-format on

}  // namespace

// The four views share one build. What differs between them comes from machine and look_, so both
// must be set before one of these is called.
void TVRPlayScene::initClassView() {
    buildCommon();
}

void TVRPlayScene::initFruitView() {
    buildCommon();
}

void TVRPlayScene::initAnimalView() {
    buildCommon();
}

void TVRPlayScene::initPiratesView() {
    buildCommon();
}

void TVRPlayScene::buildCommon() {
    buildReels();
    TVRGameStates* r = record();
    // The flag picks the rows and the letter pairs fill the braces in image and position names.
    // The last argument replaces the credits row's \"0\" with the record's coins, so the right
    // balance shows before the first meter update.
    const TVRLayout::Built built =
        TVRLayout::build(this, kMachineLayout, machineFlag(machine),
                         {{'p', look_.p()}, {'b', look_.b}, {'s', look_.pressed}, {'m', look_.m()}},
                         {{"creditsLabel", std::to_string(r ? r->getCurrentCoinToday() : 0)}});
    bgDown = built.sprite("bgDown");
    desk = built.sprite("desk");
    // One-line machines have a row for lineSprite1 only and Animal has three, so code that uses
    // the other slots must test for null, as updateLineSprite does.
    for (int i = 0; i < 5; ++i)
        lineSprites[i] = dynamic_cast<eng::Sprite*>(built.node("lineSprite" + std::to_string(i + 1)));
    wonLabel = built.label("wonLabel");
    betLabel = built.label("betLabel");
    lineLabel = built.label("lineLabel");
    coinLabel = built.label("coinLabel");
    creditsLabel = built.label("creditsLabel");
    // The meter rows all carry kMeterRed; the credits meter alone then takes the machine's own
    // colour.
    creditsLabel->setColor(look_.creditsColour);
    shownCredits_ = creditsLabel->getString();
    backItem = built.item("backItem", [this](eng::MenuItem* i) { backPress(i); });
    settingItem = built.item("settingItem", [this](eng::MenuItem* i) { settingPress(i); });
    paytableItem = built.item("paytableItem", [this](eng::MenuItem* i) { playTablePress(i); });
    coinItem = built.item("coinItem", [this](eng::MenuItem* i) { coinPress(i); });
    betMaxItem = built.item("betMaxItem", [this](eng::MenuItem* i) { bestMaxPress(i); });
    spinItem = built.item("spinItem", [this](eng::MenuItem* i) { spinPress(i); });
    menu = built.menu("menu");
    // This test must agree with the kLines and kOneLine masks of the table, since they decide
    // whether the lineItem row built is the real menu button or the hidden stand-by.
    if (look_.facts->maxLines > 1) {
        lineItem = built.item("lineItem", [this](eng::MenuItem* i) { linePress(i); });
    } else {
        // Kept even where no line button is shown, because getRestoreString reads its enabled
        // state on every machine.
        lineItem = built.item("lineItem", nullptr);
        lineItem->setEnabled(false);  // never shown or enabled
    }
    buildLights();
}

void TVRPlayScene::buildReels() {
    GameApp* app = GameApp::sharedGameApp();
    TVRConfig* config = app ? app->config.get() : nullptr;
    const TVRConfig& c = screens::settings();
    const float times[3] = {c.getspinTime1(), c.getspinTime2(), c.getspinTime3()};
    // Addresses of the members, so that one loop can fill reel1 to reel3; reel i + 1 gets the spin
    // time at index i.
    TVRPlayLayer** reels[3] = {&reel1, &reel2, &reel3};
    for (int i = 0; i < 3; ++i) {
        TVRPlayLayer* reel = TVRPlayLayer::create(static_cast<Level_Index>(machine), i + 1, config);
        // A reel that cannot be made with the config is tried once more without one.
        if (!reel) reel = TVRPlayLayer::create(static_cast<Level_Index>(machine), i + 1, nullptr);
        reel->setName("reel" + std::to_string(i + 1));
        reel->setSpinTime(times[i]);
        reel->setpageIndex(static_cast<Level_Index>(machine));
        // Layer 2 keeps the reels under the menu (3), the meters (4) and the flashes and dialogs
        // (5).
        addChild(reel, 2);
        *reels[i] = reel;
    }
}

void TVRPlayScene::buildLights() {
    GameApp* app = GameApp::sharedGameApp();
    // Without an app or its config the lamp offset falls back to 57.
    const float s = app && app->config ? static_cast<float>(app->config->getplaylightOffset()) : 57.0f;
    const int type = app ? static_cast<int>(app->getPlayType()) : LEVEL_CLASSIC;
    // The last argument tells whether the app's play type names one of the four machines. It is
    // tested on the app's value, not on machine, and is true when there is no app, as type is then
    // Classic.
    lights.build(itemBatch, look_, s, type >= LEVEL_CLASSIC && type <= LEVEL_PIRATES);
    // Steps the lamps 30 times a second, half the rate of the screen's own tick, under a key of
    // its own.
    schedule([this](float) { lights.lightSpin(); }, 1.0f / 30, "lightSpin");
}

// The counter's text is taken from play.freeSpinsLeft, so the restore point must be loaded before
// this is called.
void TVRPlayScene::putUpRestoredCounter() {
    showCounter(false);
}

// The pointers are cleared along with the nodes because the tree owns them. Calling this with no
// counter up does nothing, which lets showCounter call it unconditionally.
void TVRPlayScene::removeCounter() {
    if (freeSpinBanner) freeSpinBanner->removeFromParent(true);
    if (freeSpinLabel) freeSpinLabel->removeFromParent(true);
    freeSpinBanner = nullptr;
    freeSpinLabel = nullptr;
}

// Takes down an earlier counter first, so at most one banner and label are up.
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
    // The text is a snapshot: a later change of freeSpinsLeft does not reach this label by itself.
    freeSpinLabel = TVRNodes::label(std::to_string(play.freeSpinsLeft), "font_books14");
    freeSpinLabel->setName("freeSpinLabel");
    freeSpinLabel->setColor(kCounterRed);
    freeSpinLabel->setPosition(TVRNodes::position(m + "_label_freespin"));
    addChild(freeSpinLabel, 5);
}
