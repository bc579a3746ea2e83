/*
 * Runs one reel: a column of symbol sprites that moves inside a window and wraps round into an
 * endless strip. Touch handlers and spin only record wishes, such as a drag step, a fling speed or
 * a stop request; update carries them out once per frame. Every move goes through updatePoistion,
 * which shifts all symbols together, and a stop aligns the strip to a row before the rows are read
 * into CollisionSpritesList. takeStop must give the target symbol and row before the spin time
 * runs out, because update reads them at that moment.
 */
#include "play/TVRPlayLayer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "app/TVRResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "rules/BrightSymbol.h"
#include "rules/MachineFacts.h"
#include "rules/SpinCore.h"

// One flag for all reels, so a touch that landed on one is visible to the others.
bool TVRPlayLayer::isTouchDown = false;

namespace {

// Icon sheet of a level, without its extension.
const char* iconSheet(int level) {
    if (level == LEVEL_HOME) return "mainIcon";
    const rules::MachineFacts* facts = rules::machineFacts(level);
    return facts ? facts->iconSheet : nullptr;
}

constexpr int kBatchCapacity = 29;
// These steps are distances per update call, not per second: the strip moves equally far whatever
// dt is, so its speed follows the frame rate. Only kBounceStep is a time in seconds.
constexpr float kSpinStep = 100;
constexpr float kDragStep = 5;
constexpr float kFastFlingStep = 40;
constexpr float kCreepStep = 0.5f;
constexpr float kBounce = 4;
constexpr float kBounceStep = 0.05f;

eng::SpriteFrame* frameNamed(const eng::String* name) {
    return name ? eng::SpriteFrameCache::instance().findSpriteFrame(name->str()) : nullptr;
}

// One entry per row, top first. "0" means no symbol, which cannot clash with a real INDEX because
// the strip numbers its symbols from 1.
eng::Array* emptyRows() {
    eng::Array* a = eng::Array::create();
    for (int i = 0; i < 3; ++i) a->addObject(eng::String::create("0"));
    return a;
}

}  // namespace

TVRPlayLayer* TVRPlayLayer::create(Level_Index level, int column, TVRConfig* config) {
    return eng::createNode<TVRPlayLayer>(level, column, config);
}

TVRPlayLayer::TVRPlayLayer(Level_Index level, int column, TVRConfig* config)
    : pageIndex(level), column_(column), config_(config) {
    if (!config_) {
        GameApp* app = GameApp::sharedGameApp();
        if (app) config_ = app->config;
    }
}

TVRPlayLayer::~TVRPlayLayer() {
    normalFrames.clear();
    fuzzyFrames.clear();
    brightFrames.clear();
    iconBatch.reset();
    CollisionSpritesList.reset();
    eng::Director::instance().purgeCachedData();
}

bool TVRPlayLayer::init() {
    if (!eng::Layer::init()) return false;
    loadSheets();
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    if (config_) {
        itemWidth = config_->getitemSpriteWidht();
        itemHeight = config_->getitemSpriteHeight();
    } else {
        eng::log("REEL: no configuration; the reel of level %d column %d stays empty",
                 static_cast<int>(pageIndex), column_);
    }
    CollisionSpritesList = emptyRows();
    // The order matters: the window may take its size from the item size set above, and the strip
    // and the row boxes need the window's width.
    buildView();
    buildStrip();
    // Row detectors: 16 x 16 squares over the window's centre line.
    const float cx = reelWindow->getContentSize().width / 2;
    const float half = static_cast<float>(itemHeight / 2);
    // The rows are half a symbol apart while symbols are a whole one apart. With a height of 80
    // the lines are 120, 80 and 40, so a resting strip shows either one symbol in the middle or
    // two, at the top and bottom with the middle empty.
    const float rows[3] = {static_cast<float>(itemHeight + itemHeight / 2), static_cast<float>(itemHeight),
                           half};
    eng::Rect* boxes[3] = {&topRowBox, &middleRowBox, &bottomRowBox};
    for (int i = 0; i < 3; ++i) *boxes[i] = eng::Rect(cx - 8, rows[i] - 8, 16, 16);
    return true;
}

void TVRPlayLayer::loadSheets() {
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("bgTransparent.plist", "bgTransparent.pvr.ccz");
    const char* sheet = iconSheet(pageIndex);
    if (!sheet) return;
    std::string base = sheet;
    frames.addSpriteFramesWithFile(base + ".plist", base + ".pvr.ccz");
    iconBatch = eng::SpriteBatchNode::create(base + ".pvr.ccz", kBatchCapacity);
    addChild(iconBatch.get());
}

void TVRPlayLayer::buildView() {
    TVRResourceManager* res = TVRResourceManager::defaultResourceManager();
    eng::SpriteFrame* frame = frameNamed(res->getImageName("common_bg_transparent_normal"));
    reelWindow = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    if (reelWindow->getContentSize().width <= 0) {
        // No window art: a window of three symbols keeps the reel touchable and centred.
        reelWindow->setContentSize(
            eng::Size(static_cast<float>(itemWidth), static_cast<float>(3 * itemHeight)));
    }
    eng::Vec2 at = res->getItemPosition("player_sprite_spin_start");
    if (const rules::MachineFacts* facts = rules::machineFacts(pageIndex))
        at.y -= static_cast<float>(facts->reelDrop);
    // Columns count from 1 and stand 4 apart: with a window 100 wide, column 3 is shifted by 208.
    at.x += (reelWindow->getContentSize().width + 4) * static_cast<float>(column_ - 1);
    reelWindow->setPosition(at);
    windowRest_ = at;
    addChild(reelWindow.get());
}

void TVRPlayLayer::buildStrip() {
    const MachineTable* table = config_ ? config_->tableForLevel(pageIndex) : nullptr;
    if (!table) return;
    TVRResourceManager* res = TVRResourceManager::defaultResourceManager();
    const bool home = pageIndex == LEVEL_HOME;
    const size_t count = table->symbolIds->count();
    // On the home level each column takes its own part of the list, starting every 8 entries, so
    // column 2 starts at entry 8. On a machine all columns start at entry 0.
    size_t first = home ? static_cast<size_t>(column_ - 1) * 8 : 0;
    // A column below 1 would turn into a huge unsigned offset.
    if (column_ < 1) first = 0;
    const size_t m = table->m > 0 ? static_cast<size_t>(table->m) : 0;
    const eng::Size size(static_cast<float>(itemWidth), static_cast<float>(itemHeight));
    const float cx = reelWindow->getContentSize().width / 2;
    int missing = 0;
    for (size_t i = 0; i < m && first + i < count; ++i) {
        eng::String* name = table->symbolNames->stringAtIndex(first + i);
        eng::String* id = table->symbolIds->stringAtIndex(first + i);
        std::string n = name ? name->str() : std::string();
        eng::SpriteFrame* normal;
        if (home) {
            normal = frameNamed(res->getMenuIconName(n));
        } else {
            normal = frameNamed(res->getIconName(n, pageIndex, ICON_NORMAL));
            // Missing frames are stored as null, not left out, so that entry k of each list
            // belongs to symbol k.
            fuzzyFrames.emplace_back(frameNamed(res->getIconName(n, pageIndex, ICON_FUZZY)));
            brightFrames.emplace_back(frameNamed(res->getIconName(n, pageIndex, ICON_BRIGHT)));
            missing += !fuzzyFrames.back() + !brightFrames.back();
        }
        missing += !normal;
        normalFrames.emplace_back(normal);
        // INDEX is the place in the strip, counted from 1, and is what stops and rows refer to;
        // the ID comes from the table and may repeat along the strip.
        auto* sprite = TVRSpinSprite::create(normal, eng::Vec2(cx, 0), static_cast<int>(i) + 1,
                                             id ? id->intValue() : 0, size);
        sprite->setPositionY(static_cast<float>(i) * sprite->symbolHeight());
        reelWindow->addChild(sprite);
        symbolSprites.push_back(sprite);
    }
    if (missing > 0)
        eng::log("REEL: level %d column %d: %d symbol frames missing; those symbols draw nothing",
                 static_cast<int>(pageIndex), column_, missing);
}

const eng::Rect& TVRPlayLayer::getRowBox(int row) const {
    // Any row other than 0 and 2 gives the middle box, so a caller that must reject bad rows has
    // to check first.
    return row == 0 ? topRowBox : row == 2 ? bottomRowBox : middleRowBox;
}

// ---- strip geometry ----

bool TVRPlayLayer::touchesRow(const TVRSpinSprite* s, const eng::Rect& box) const {
    // Tests the symbol's whole cell, so two neighbours can touch the same row box at once.
    eng::Vec2 p = s->getPosition();
    eng::Rect r(p.x - itemWidth / 2.0f, p.y - itemHeight / 2.0f, static_cast<float>(itemWidth),
                static_cast<float>(itemHeight));
    return r.intersectsRect(box);
}

bool TVRPlayLayer::sitsOn(const TVRSpinSprite* s, const eng::Rect& box) const {
    // Stricter than touchesRow: the symbol's centre must lie in the square, within 8 of the row's
    // line.
    return box.containsPoint(s->getPosition());
}

bool TVRPlayLayer::nearRest(float y, float tolerance) const {
    const float h = static_cast<float>(itemHeight), half = static_cast<float>(itemHeight / 2);
    return std::fabs(y - half) <= tolerance || std::fabs(y - h) <= tolerance ||
           std::fabs(y - (h + half)) <= tolerance;
}

void TVRPlayLayer::updatePoistion(eng::Vec2 delta) {
    // With 10 symbols of height 80 the strip spans -40 to 760, so a symbol pushed to -50 reappears
    // at 750. Only one strip length is added or taken per call, so a delta must stay shorter than
    // the strip.
    const float m = static_cast<float>(symbolSprites.size());
    for (TVRSpinSprite* s : symbolSprites) {
        const float h = s->symbolHeight();
        float y = s->getPositionY() + delta.y;
        // The wrap keeps the fraction: truncating here would shift a wrapping
        // symbol against its neighbours on every wrap of a fractional fling or
        // creep, and the strip would drift apart until rows read wrong.
        if (y > m * h - h / 2) y -= m * h;
        if (y < -h / 2) y += m * h;
        s->setPositionY(y);
    }
}

void TVRPlayLayer::stopUpdatePosition() {
    const float h = static_cast<float>(itemHeight), half = static_cast<float>(itemHeight / 2);
    const float top = h + half;
    // The first symbol that touches the middle row decides for the whole strip, which moves to the
    // nearer rest line. With a height of 80, a symbol at 105 is 15 below the top line and 25 above
    // the middle, so everything moves up by 15; a tie goes to the lower line.
    for (TVRSpinSprite* s : symbolSprites) {
        if (!touchesRow(s, middleRowBox)) continue;
        const float y = s->getPositionY();
        if (y == half || y == h || y == top) return;
        float target;
        if (touchesRow(s, topRowBox))
            target = top - y < y - h ? top : h;
        else if (touchesRow(s, bottomRowBox))
            target = h - y < y - half ? h : half;
        else
            continue;
        updatePoistion(eng::Vec2(0, target - y));
    }
}

float TVRPlayLayer::stopSlowUpdatePosition(float direction) {
    if (direction == 0) return 0;
    for (TVRSpinSprite* s : symbolSprites) {
        if (!touchesRow(s, middleRowBox)) continue;
        // The tolerance equals the creep step, so the strip cannot step over a rest line. The move
        // below is made once for each symbol touching the middle row, so two touching symbols give
        // two steps in one call.
        if (nearRest(s->getPositionY(), 0.5f)) {
            stopUpdatePosition();
            return 0;
        }
        updatePoistion(eng::Vec2(0, direction > 0 ? kCreepStep : -kCreepStep));
    }
    // The result is the direction for the next frame, and 0 once the strip has settled; update
    // stores it back in creepDirection.
    return direction;
}

void TVRPlayLayer::stopCollisionSprite() {
    // A new list is filled and then swapped in, so a list handed out earlier keeps its values.
    // With INDEX 4 alone on the middle line the result is "0", "4", "0".
    eng::RefPtr<eng::Array> rows = emptyRows();
    const eng::Rect* boxes[3] = {&topRowBox, &middleRowBox, &bottomRowBox};
    for (TVRSpinSprite* s : symbolSprites) {
        const float y = s->getPositionY();
        if (y < 0 || y > 2 * s->symbolHeight()) continue;
        for (int r = 0; r < 3; ++r) {
            if (sitsOn(s, *boxes[r])) {
                rows->removeObjectAtIndex(static_cast<size_t>(r));
                rows->insertObject(eng::String::create(std::to_string(s->getINDEX())),
                                   static_cast<size_t>(r));
                break;
            }
        }
    }
    CollisionSpritesList = rows;
}

// ---- spinning ----

void TVRPlayLayer::spin() {
    remainingTime = SpinTime;
    // The spin lasts SpinTime plus this drawn extra, since update compares the sum of both with
    // zero.
    extraTime = rules::drawReelExtraTime();
    IsSpin = true;
    spinActive = true;
    spinStep = eng::Vec2(0, -kSpinStep);
    flingVelocity = 0;
    // Clears a stop asked for before the spin, which would otherwise end it on the first update.
    stopRequested = false;
    skipAssign = false;
    if (pageIndex != LEVEL_HOME) intoFuzzy();
}

void TVRPlayLayer::stop() {
    // Takes effect at the end of the next update, not here.
    stopRequested = true;
}

void TVRPlayLayer::snapToRest() {
    stopRequested = true;
    dragStep = eng::Vec2();
    creepDirection = 0;
    // A zero time step runs the stop branch at once. If a spin was running, the following update
    // still has to close it: that one bounces the window and clears IsSpin.
    update(0);
    // A spin cut short here moved one more step before the stop aligned it;
    // the strip is at rest, so align once more against that step.
    stopUpdatePosition();
    stopCollisionSprite();
}

void TVRPlayLayer::takeStop(const rules::SteeringState& steering, int reel) {
    // Only reels 0 to 2 have steering; any other number keeps the previous target.
    if (reel < 0 || reel > 2) return;
    setshowElmeIndex(rules::showElmeIndexFor(steering, reel));
    setshowPosIndex(rules::showPosIndexFor(steering, reel));
}

void TVRPlayLayer::bounce() {
    // Around the window's resting place, so that a bounce cut short by the
    // next one cannot leave the window displaced.
    reelWindow->stopAllActions();
    reelWindow->setPosition(windowRest_);
    const eng::Vec2 at = windowRest_;
    // Only the window moves. The symbols are its children and keep their positions within it, so
    // the rows can be read while the bounce runs.
    reelWindow->runAction(eng::Sequence::create({
        eng::MoveTo::create(kBounceStep, eng::Vec2(at.x, at.y - kBounce)),
        eng::MoveTo::create(kBounceStep, eng::Vec2(at.x, at.y + kBounce)),
        eng::MoveTo::create(kBounceStep, at),
    }));
}

void TVRPlayLayer::update(float dt) {
    // An empty strip (a damaged machine list) still runs its spin time out and
    // reports the stop, so that the machine screen settles instead of waiting.
    remainingTime -= dt;
    // Three phases share this test: running, the one frame that lands the reel while spinActive is
    // still set, and rest.
    if (remainingTime + extraTime > 0) {
        updatePoistion(spinStep);
    } else if (spinActive) {
        if (!skipAssign) {
            // Makes the sum exactly zero, so the next update cannot fall back into the running
            // phase.
            remainingTime = -extraTime;
            // A row other than 0-2, like an INDEX not on the strip, moves nothing.
            if (showPosIndex >= 0 && showPosIndex <= 2) {
                const eng::Rect& box = getRowBox(showPosIndex);
                for (TVRSpinSprite* s : symbolSprites) {
                    if (s->getINDEX() == showElmeIndex) {
                        // The box's origin lies 8 below the row's line, so this puts the symbol
                        // near its row and stopUpdatePosition does the rest. With a height of 80
                        // and the middle row, the symbol goes to 72 and is then lifted to 80.
                        updatePoistion(eng::Vec2(0, box.origin.y - s->getPositionY()));
                        break;
                    }
                }
            }
        }
        stopUpdatePosition();
        spinActive = false;
        intoNormal();
        bouncePending = true;
    }

    if (bouncePending) {
        bounce();
        bouncePending = false;
        // Must follow the alignment above, as a symbol counts only when its centre is inside a row
        // box.
        stopCollisionSprite();
        IsSpin = false;
    }

    // A drag moves the strip by a fixed step in the finger's direction, not by the finger's
    // distance. If no new y has arrived since the last frame, the drag step is dropped, and
    // creepDirection carries the strip on to the next rest line.
    if (!IsSpin) {
        if (seenMoveLocation.y != lastMoveLocation.y)
            seenMoveLocation = lastMoveLocation;
        else
            dragStep = eng::Vec2();
        if (dragStep.y != 0) {
            updatePoistion(eng::Vec2(0, dragStep.y > 0 ? kDragStep : -kDragStep));
            creepDirection = dragStep.y;
        }
        if (creepDirection != 0) creepDirection = stopSlowUpdatePosition(creepDirection);
        if (flingVelocity != 0) fling();
    }

    if (stopRequested) {
        // A stop during a spin takes two updates. This one aligns the strip and ends the time; the
        // next enters the landing phase, where skipAssign leaves the reel where it was stopped
        // instead of moving it to the chosen symbol.
        skipAssign = true;
        flingVelocity = 0;
        intoNormal();
        stopUpdatePosition();
        stopCollisionSprite();
        remainingTime = -extraTime;
        stopRequested = false;
        // A touch on a spinning reel is refused by onTouchBegan and so gets no end event; without
        // this the shared flag would stay set.
        isTouchDown = false;
    }
}

void TVRPlayLayer::fling() {
    float v = flingVelocity;
    const float fast = 20;
    // Above 20 the speed only counts down by 0.5 per frame while the strip moves a fixed 40: a
    // fling of 40 runs 39 fast frames and then slows.
    if (v > fast) {
        v -= 0.5f;
    } else if (v < -fast) {
        v += 0.5f;
    } else if (std::fabs(v) > 1) {
        const float t = 0.95f / std::fabs(v);
        // A smooth curve that brakes gently at first and hard near 1: 20 becomes about 19.87, but
        // 2 becomes about 1.07 and then 0.04. The factor stays above zero, so v keeps its sign and
        // a direction for the final approach.
        v = v * (1 - t * t * (3 - 2 * t));
    }

    if (v > fast || v < -fast) {
        if (pageIndex != LEVEL_HOME) intoFuzzy();
        updatePoistion(eng::Vec2(0, v > 0 ? kFastFlingStep : -kFastFlingStep));
    } else if (std::fabs(v) > 1) {
        intoNormal();
        updatePoistion(eng::Vec2(0, v));
    }

    // From here v no longer shrinks; it is the step repeated each frame until a symbol comes near
    // a rest line, where the strip is aligned and v set to 0.
    if (v != 0 && std::fabs(v) <= 1) {
        const float tolerance = v > 0 ? 1.0f : 0.5f;
        for (TVRSpinSprite* s : symbolSprites) {
            if (!touchesRow(s, middleRowBox)) continue;
            if (nearRest(s->getPositionY(), tolerance)) {
                v = 0;
                stopUpdatePosition();
                break;
            }
            updatePoistion(eng::Vec2(0, v));
        }
    }
    flingVelocity = v;
}

// ---- frames ----

void TVRPlayLayer::showFrames(const std::vector<eng::RefPtr<eng::SpriteFrame>>& frames) {
    // A shorter list changes only the symbols it covers. At home the fuzzy and bright lists are
    // empty, so the symbols keep their normal frames.
    for (size_t k = 0; k < symbolSprites.size() && k < frames.size(); ++k)
        symbolSprites[k]->showFrame(frames[k].get());
}

void TVRPlayLayer::intoFuzzy() {
    showFrames(fuzzyFrames);
}

void TVRPlayLayer::intoNormal() {
    showFrames(normalFrames);
}

void TVRPlayLayer::intoBright(int index, int bet, int /*level*/) {
    // 0 is the mark for a row without a symbol.
    if (index == 0) return;
    for (size_t k = 0; k < symbolSprites.size(); ++k) {
        TVRSpinSprite* s = symbolSprites[k];
        if (s->getINDEX() != index) continue;
        // The rules decide from the reel's own level, the symbol's ID and the bet; a symbol they
        // refuse keeps the frame it shows. The third argument is not read.
        const bool lit = rules::shownBright(pageIndex, s->getID(), bet);
        if (lit && k < brightFrames.size()) s->showFrame(brightFrames[k].get());
        return;
    }
}

int TVRPlayLayer::getElemIDByIndex(int index) {
    for (TVRSpinSprite* s : symbolSprites)
        if (s->getINDEX() == index) return s->getID();
    // Also the ID of a symbol whose table entry had none, so 0 does not prove that the INDEX is
    // absent.
    return 0;
}

// ---- restore text ----

eng::String* TVRPlayLayer::getRestoreString() {
    std::string out;
    char buf[64];
    for (TVRSpinSprite* s : symbolSprites) {
        // One "x,y;" per symbol in strip order, for example "60,40;60,120;". loadRestorePoint
        // depends on that order, as no INDEX is written.
        std::snprintf(buf, sizeof buf, "%g,%g;", static_cast<double>(s->getPositionX()),
                      static_cast<double>(s->getPositionY()));
        out += buf;
    }
    return eng::String::create(out);
}

void TVRPlayLayer::loadRestorePoint(eng::String* part) {
    if (!part) return;
    eng::Array* entries = TVRConfig::componentByChar(part->getCString(), ';');
    int skipped = 0;
    for (size_t i = 0; i < symbolSprites.size() && i < entries->count(); ++i) {
        eng::Array* xy = TVRConfig::componentByChar(entries->stringAtIndex(i)->getCString(), ',');
        if (xy->count() < 2) {
            ++skipped;  // a damaged entry keeps that symbol where it is
            continue;
        }
        // Coordinates are read as whole numbers, so a fraction saved in mid-motion is lost. The
        // rows are not read again here: CollisionSpritesList keeps its old values until the next
        // stopCollisionSprite.
        symbolSprites[i]->setPosition(static_cast<float>(xy->stringAtIndex(0)->intValue()),
                                      static_cast<float>(xy->stringAtIndex(1)->intValue()));
    }
    if (skipped > 0)
        eng::log("REEL: restore text: %d entries without \"x,y\" left their symbols in place", skipped);
}

double TVRPlayLayer::elapsedMillis(const TimeStamp* start, const TimeStamp* end) {
    // An unknown start or end gives 0, which onTouchEnded handles as a time too short to measure.
    // From 1 s 900000 us to 2 s 100000 us the result is 200.
    if (!start || !end) return 0;
    return (static_cast<double>(end->seconds) * 1000 + static_cast<double>(end->micros) / 1000) -
           (static_cast<double>(start->seconds) * 1000 + static_cast<double>(start->micros) / 1000);
}

// ---- stage and touch ----

void TVRPlayLayer::onEnter() {}

void TVRPlayLayer::onExit() {
    // Passes this layer along with the request to hide, and does nothing when there is no app
    // object.
    if (GameApp* app = GameApp::sharedGameApp()) app->setRecommendLayerDisplay(false, this);
}

namespace {
TVRPlayLayer::TimeStamp now() {
    int64_t us = eng::Clock::nowMicros();
    return {us / 1000000, us % 1000000};
}
}  // namespace

bool TVRPlayLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!isTouchEnabled()) return false;
    // While a touch is held, another one is accepted but not tracked, so it cannot take over the
    // drag.
    if (isTouchDown) return true;
    trackedTouch = touch;
    lastTouchLocation = touchStartLocation = touch->getLocation();
    eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!reelWindow->getBoundingBox().containsPoint(p)) return false;
    // Set for a resting reel too: the next update then ends any fling under the finger and aligns
    // the strip.
    stopRequested = true;
    isTouchDown = true;
    // On a spinning reel the touch serves only as a stop and never becomes a drag.
    if (IsSpin) return false;
    touchStartTime = now();
    touchStartKnown_ = true;
    return true;
}

void TVRPlayLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Vec2 loc = touch->getLocation();
    if (touch != trackedTouch.get()) return;
    // Outside the window the last location is not updated, so on return the step is measured from
    // the last point inside.
    if (!reelWindow->getBoundingBox().containsPoint(convertToNodeSpace(loc))) return;
    if (!IsSpin) {
        dragStep = eng::Vec2(0, loc.y - lastTouchLocation.y);
        lastMoveLocation = loc;
    }
    lastTouchLocation = loc;
}

void TVRPlayLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (touch == trackedTouch.get()) {
        touchEndTime = now();
        const float dy = touch->getLocation().y - touchStartLocation.y;
        const double ms = elapsedMillis(touchStartKnown_ ? &touchStartTime : nullptr, &touchEndTime);
        // A swipe within the clock's resolution counts as fast.
        const bool fast = ms > 0 ? std::fabs(dy / ms) >= 0.6 : dy != 0;
        // A swipe of 150 in 200 ms has a speed of 0.75, above the limit of 0.6, and gives a fling
        // of 30. A slower one gives none, and update lets the strip creep to rest.
        if (fast && !IsSpin) flingVelocity = dy / 5;
        trackedTouch.reset();
        touchStartKnown_ = false;
    }
    lastTouchLocation = eng::Vec2();
    isTouchDown = false;
}

void TVRPlayLayer::onTouchCancelled(eng::Touch*, eng::Event*) {
    lastTouchLocation = eng::Vec2();
}
