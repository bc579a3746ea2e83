#include "screens/dialogs/TVRStatsLayer.h"

#include <cmath>
#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "app/TVRNodes.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"
#include "rules/StatsFigures.h"
#include "store/TVRGameStates.h"

namespace {

const eng::Color3B kToday(254, 0, 0);
const eng::Color3B kHistory(0, 254, 0);

using TVRLayout::item;
using TVRLayout::kCentre;
using TVRLayout::kFromParentTop;
using TVRLayout::menu;
using TVRLayout::sprite;

// The panel sits with its top at the window's top (it can be pulled up); its
// close button and figures count y from the panel's top.
// clang-format off
const TVRLayout::Row kStatsLayout[] = {
    sprite("background", "homepage_stats_bgdown_normal", kCentre),
    sprite("statsPanel", "homepage_stats_bg_normal", ""),
    menu("statsMenu", 1).in("statsPanel"),
    item("closeItem", "stats_btn_back_normal", "stats_btn_back_normal", "stats_btn_close", "statsMenu")
        .placed(kFromParentTop),
};
// clang-format on

// A figure: its right edge on the point's x, its top edge (or bottom edge) on its y.
TVRLayout::Row figure(const char* name, const char* at, const char* font, eng::Color3B colour, bool topEdge,
                      const char* fit) {
    return TVRLayout::label(name, font, "0", colour, at)
        .in("statsPanel")
        .placed(kFromParentTop | TVRLayout::kRightEdge |
                (topEdge ? TVRLayout::kTopEdge : TVRLayout::kBottomEdge))
        .fitting(fit);
}

// clang-format off
const TVRLayout::Row kFigures[] = {
    figure("hightScoreLabel", "stats_label_hightScore", "font_digit30", kToday, true, "stats_fit_hightScore"),
    figure("todayPlayLabel", "stats_label_today_play", "font_digit25", kToday, true, "stats_fit_today"),
    figure("todayWonLoseLabel", "stats_label_today_wonlose", "font_digit25", kToday, false, "stats_fit_today"),
    figure("todayCurCoinLabel", "stats_label_today_curcoin", "font_digit25", kToday, false, "stats_fit_today"),
    figure("todayFreeSpinLabel", "stats_label_today_freespin", "font_digit25", kToday, false, "stats_fit_today"),
    figure("todayJackpotLabel", "stats_label_today_jackpot", "font_digit25", kToday, false, "stats_fit_today"),
    figure("historyPlayLabel", "stats_label_history_play", "font_digit25", kHistory, false, "stats_fit_history"),
    figure("historyWonLoseLabel", "stats_label_history_wonlose", "font_digit25", kHistory, false, "stats_fit_history"),
    figure("historyCurCoinLabel", "stats_label_history_curcoin", "font_digit25", kHistory, false, "stats_fit_history"),
    figure("historyFreeSpinLabel", "stats_label_history_freespin", "font_digit25", kHistory, false, "stats_fit_history"),
    figure("historyJackpotLabel", "stats_label_history_jackpot", "font_digit25", kHistory, false, "stats_fit_history"),
};
// clang-format on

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

    const TVRLayout::Built built = TVRLayout::build(this, kStatsLayout);
    built.item("closeItem", [this](eng::MenuItem* i) { closePress(i); });
    statsPanel = built.sprite("statsPanel");
    const eng::Size win = eng::Director::instance().getWinSize();
    statsPanel->setPosition(eng::Vec2(win.width / 2, win.height - statsPanel->getContentSize().height / 2));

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
    TVRLayout::Texts texts;
    for (const rules::StatsFigure& figure : rules::statsFigures(s->statsRecord()))
        texts[figure.label] = std::to_string(figure.value);
    TVRLayout::build(this, kFigures, 0, {}, texts);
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
