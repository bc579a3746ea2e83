#include "screens/dialogs/TVRStatsLayer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "rules/StatsFigures.h"
#include "store/TVRGameStates.h"

namespace {

const eng::Color3B kToday(254, 0, 0);
const eng::Color3B kHistory(0, 254, 0);

// Where each of the figures (rules::statsFigures, by label) goes.
struct Figure {
    const char* name;      // member name of the label
    const char* position;  // item position, y from the panel's top
    const char* font;
    bool topEdge;
};

const Figure kFigures[] = {
    {"hightScoreLabel", "stats_label_hightScore", "font_digit30", true},
    {"todayPlayLabel", "stats_label_today_play", "font_digit25", true},
    {"todayWonLoseLabel", "stats_label_today_wonlose", "font_digit25", false},
    {"todayCurCoinLabel", "stats_label_today_curcoin", "font_digit25", false},
    {"todayFreeSpinLabel", "stats_label_today_freespin", "font_digit25", false},
    {"todayJackpotLabel", "stats_label_today_jackpot", "font_digit25", false},
    {"historyPlayLabel", "stats_label_history_play", "font_digit25", false},
    {"historyWonLoseLabel", "stats_label_history_wonlose", "font_digit25", false},
    {"historyCurCoinLabel", "stats_label_history_curcoin", "font_digit25", false},
    {"historyFreeSpinLabel", "stats_label_history_freespin", "font_digit25", false},
    {"historyJackpotLabel", "stats_label_history_jackpot", "font_digit25", false},
};

const Figure* placeOf(const char* label) {
    for (const Figure& f : kFigures)
        if (std::strcmp(f.name, label) == 0) return &f;
    return nullptr;
}

}  // namespace

TVRStatsLayer* TVRStatsLayer::create() {
    return eng::createNode<TVRStatsLayer>();
}

TVRStatsLayer::~TVRStatsLayer() {
    eng::Director::instance().purgeCachedData();
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile("homeStats.plist");
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile("homeStatsBg.plist");
}

bool TVRStatsLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRStatsLayer");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("homeStats.plist");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("homeStatsBg.plist");
    if (GameApp* a = screens::app()) a->showOrCloseAdMob(false, TVRNodes::position("common_admob"));
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* bg = screens::frameSprite("homepage_stats_bgdown_normal", "background");
    bg->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(bg);

    eng::MenuItemImage* closeItem =
        screens::frameItem("stats_btn_back_normal", "stats_btn_back_normal", "", "closeItem",
                           [this](eng::MenuItem* i) { closePress(i); });
    eng::Menu* menu = eng::Menu::create({closeItem});
    menu->setName("statsMenu");
    menu->setPosition(eng::Vec2(0, 0));

    statsPanel = screens::frameSprite("homepage_stats_bg_normal", "statsPanel");
    statsPanel->addChild(menu, 1);
    const float panelHeight = statsPanel->getContentSize().height;
    eng::Vec2 close = TVRNodes::position("stats_btn_close");
    closeItem->setPosition(eng::Vec2(close.x, panelHeight - close.y));
    statsPanel->setPosition(eng::Vec2(win.width / 2, win.height - panelHeight / 2));
    addChild(statsPanel);

    if (TVRGameStates* s = screens::states()) {
        s->setHeightScores(s->getCurrentCoinToday());
        s->rollStatsDay(eng::Clock::nowSeconds());
    }
    addFigures();
    setKeyboardEnabled(true);
    return true;
}

void TVRStatsLayer::addFigures() {
    TVRGameStates* s = screens::states();
    if (!s) return;
    const float panelHeight = statsPanel->getContentSize().height;
    for (const rules::StatsFigure& figure : rules::statsFigures(s->statsRecord())) {
        const Figure* f = placeOf(figure.label);
        if (!f) continue;
        eng::LabelBMFont* label = screens::fontLabel(std::to_string(figure.value), f->font, f->name);
        label->setColor(figure.today ? kToday : kHistory);
        eng::Vec2 p = TVRNodes::position(f->position);
        eng::Size size = label->getContentSize();
        float y = panelHeight - p.y + (f->topEdge ? -size.height / 2 : size.height / 2);
        label->setPosition(eng::Vec2(p.x - size.width / 2, y));
        statsPanel->addChild(label);
    }
}

void TVRStatsLayer::close(bool click) {
    eng::RefPtr<TVRStatsLayer> keep(this);
    if (click) TVRCues::click();
    if (delegate) delegate->TVRStatsDidDissmiss(this);
    removeFromParent(true);
    if (GameApp* a = screens::app()) a->showOrCloseAdMob(true, TVRNodes::position("common_admob"));
}

void TVRStatsLayer::closePress(eng::MenuItem*) {
    close(true);
}

bool TVRStatsLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    statsTouchPoint = touch->getLocation();
    statsTouch = touch;
    return true;
}

void TVRStatsLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (touch != statsTouch.get()) return;
    const float h = eng::Director::instance().getWinSize().height;
    const float p = statsPanel->getContentSize().height;
    const float candidate = statsPanel->getPositionY() + (touch->getLocation().y - statsTouchPoint.y);
    const float low = h - p / 2;
    const float high = low + std::trunc(std::fabs(h - p)) + h / 4;
    if (candidate >= low && candidate <= high) statsPanel->setPositionY(candidate);
    statsTouchPoint = touch->getLocation();
}

void TVRStatsLayer::onTouchEnded(eng::Touch*, eng::Event*) {
    statsTouchPoint = eng::Vec2(0, 0);
    statsTouch.reset();
}

void TVRStatsLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack && getParent()) close(false);
}
