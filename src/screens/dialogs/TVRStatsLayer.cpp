#include "screens/dialogs/TVRStatsLayer.h"

#include <cmath>
#include <string>

#include "app/GameApp.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "rules/StatsDay.h"
#include "screens/ScreenKit.h"
#include "store/TVRGameStates.h"

namespace {

const eng::Color3B kToday(254, 0, 0);
const eng::Color3B kHistory(0, 254, 0);

// One label on the panel, with its colour group and the edge that its layout position refers to.
struct Figure {
    const char* name;      // member name of the label
    const char* position;  // item position, y from the panel's top
    const char* font;
    bool today;
    bool topEdge;
};

// Row i shows values[i] in addFigures(), so rows and values must be added, removed or reordered
// together.
const Figure kFigures[] = {
    {"hightScoreLabel", "stats_label_hightScore", "font_digit30", true, true},
    {"todayPlayLabel", "stats_label_today_play", "font_digit25", true, true},
    {"todayWonLoseLabel", "stats_label_today_wonlose", "font_digit25", true, false},
    {"todayCurCoinLabel", "stats_label_today_curcoin", "font_digit25", true, false},
    {"todayFreeSpinLabel", "stats_label_today_freespin", "font_digit25", true, false},
    {"todayJackpotLabel", "stats_label_today_jackpot", "font_digit25", true, false},
    {"historyPlayLabel", "stats_label_history_play", "font_digit25", false, false},
    {"historyWonLoseLabel", "stats_label_history_wonlose", "font_digit25", false, false},
    {"historyCurCoinLabel", "stats_label_history_curcoin", "font_digit25", false, false},
    {"historyFreeSpinLabel", "stats_label_history_freespin", "font_digit25", false, false},
    {"historyJackpotLabel", "stats_label_history_jackpot", "font_digit25", false, false},
};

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
        if (s->getHeightScores() < s->getCurrentCoinToday()) s->setHeightScores(s->getCurrentCoinToday());
        int64_t now = eng::Clock::nowSeconds();
        if (rules::statsDayOver(s->getcurPlayTime(), now)) {
            s->setcurPlayTime(now);
            s->setPlayCountToday(0);
            s->setCoinWinLoseToday(0);
            s->setCurrentCoinToday(s->getCurrentCoinToday());
            s->setFreeSpinToday(0);
            s->setJackpotToday(0);
        }
    }
    addFigures();
    setKeyboardEnabled(true);
    return true;
}

void TVRStatsLayer::addFigures() {
    TVRGameStates* s = screens::states();
    // Without a store the dialog still opens, just with no figures.
    if (!s) return;
    const int values[] = {
        s->getHeightScores(),     s->getPlayCountToday(),     s->getCoinWinLoseToday(),
        s->getCurrentCoinToday(), s->getFreeSpinToday(),      s->getJackpotToday(),
        s->getPlayCountHistory(), s->getCoinWinLoseHistory(), s->getCurrentCoinToday(),
        s->getFreeSpinHistory(),  s->getJackpotHistory(),
    };
    const float panelHeight = statsPanel->getContentSize().height;
    for (size_t i = 0; i < sizeof kFigures / sizeof kFigures[0]; ++i) {
        const Figure& f = kFigures[i];
        eng::LabelBMFont* label = screens::fontLabel(std::to_string(values[i]), f.font, f.name);
        label->setColor(f.today ? kToday : kHistory);
        eng::Vec2 p = TVRNodes::position(f.position);
        eng::Size size = label->getContentSize();
        // With topEdge the label hangs below its position, otherwise it stands on it. For panel
        // 1000, position 200 and a label 30 high, the centre lands at 785 or 815. The x below
        // treats the position as the right edge, so longer numbers grow to the left.
        float y = panelHeight - p.y + (f.topEdge ? -size.height / 2 : size.height / 2);
        label->setPosition(eng::Vec2(p.x - size.width / 2, y));
        statsPanel->addChild(label);
    }
}

void TVRStatsLayer::close(bool click) {
    // The listener or removeFromParent() may drop the last reference; this one keeps the object
    // alive until the method returns.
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
    // Moves are measured from this point, and only the touch remembered here may drag the panel.
    statsTouchPoint = touch->getLocation();
    statsTouch = touch;
    return true;
}

void TVRStatsLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (touch != statsTouch.get()) return;
    const float h = eng::Director::instance().getWinSize().height;
    const float p = statsPanel->getContentSize().height;
    const float candidate = statsPanel->getPositionY() + (touch->getLocation().y - statsTouchPoint.y);
    // The lower bound is the starting place. With window 800 and panel 1200 the centre may go from
    // 200 to 200 + 400 + 200 = 800, the last quarter window being extra room past the panel's end.
    const float low = h - p / 2;
    const float high = low + std::trunc(std::fabs(h - p)) + h / 4;
    // A step that would leave the range is dropped whole, not shortened to the bound. The touch
    // point moves on all the same, so the next step counts from the finger's present place.
    if (candidate >= low && candidate <= high) statsPanel->setPositionY(candidate);
    statsTouchPoint = touch->getLocation();
}

void TVRStatsLayer::onTouchEnded(eng::Touch*, eng::Event*) {
    statsTouchPoint = eng::Vec2(0, 0);
    statsTouch.reset();
}

void TVRStatsLayer::onKeyReleased(int keyCode, eng::Event*) {
    // Once close() has taken the dialog out of its parent, a further back key does nothing, so the
    // listener is not told twice.
    if (keyCode == eng::kKeyBack && getParent()) close(false);
}
