#pragma once
// One reel: a strip of symbol sprites in a transparent window that spins,
// stops with a requested symbol on a requested row, bounces, and reports what
// its three rows show. While idle it can be dragged and flung; a touch on a
// spinning reel stops it where it is. The owner (machine or home screen)
// calls update(dt) once per frame; the reel never schedules itself. Movement
// is per frame step (100 px spinning, 5 px drag, 40 px fast fling, 0.5 px
// creep); only the spin duration is in seconds. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Value.h"
#include "play/TVRSpinSprite.h"
#include "rules/OutcomeSteering.h"
#include "rules/TVRConfig.h"

class TVRPlayLayer : public eng::Layer {
public:
    // Wall-clock time of a touch, as seconds and microseconds.
    struct TimeStamp {
        int64_t seconds = 0;
        int64_t micros = 0;
    };

    // Autoreleased; null when init fails. column 1-3, left to right. config
    // null: the shared application's (a reel without any configuration has an
    // empty strip and does nothing).
    static TVRPlayLayer* create(Level_Index level, int column, TVRConfig* config = nullptr);

    TVRPlayLayer(Level_Index level, int column, TVRConfig* config = nullptr);
    ~TVRPlayLayer() override;
    bool init() override;

    virtual int getshowElmeIndex() { return showElmeIndex; }
    // INDEX (1-based strip position) of the symbol the next spin stops on.
    virtual void setshowElmeIndex(int index) { showElmeIndex = index; }
    virtual int getshowPosIndex() { return showPosIndex; }
    // Row the next spin stops it on: 0 top, 1 middle, 2 bottom.
    virtual void setshowPosIndex(int row) { showPosIndex = row; }
    virtual float getSpinTime() { return SpinTime; }
    // Base spin duration in seconds.
    virtual void setSpinTime(float seconds) { SpinTime = seconds; }
    virtual bool getIsSpin() { return IsSpin; }
    virtual void setIsSpin(bool spinning) { IsSpin = spinning; }
    // Three eng::String: the INDEX centred on the top, middle and bottom row,
    // "0" where none is. Owned by the reel; refreshed when it stops.
    virtual eng::Array* getCollisionSpritesList() { return CollisionSpritesList.get(); }
    virtual void setCollisionSpritesList(eng::Array* list) { CollisionSpritesList = list; }
    virtual Level_Index getpageIndex() { return pageIndex; }
    virtual void setpageIndex(Level_Index level) { pageIndex = level; }

    // The steering's stop for this reel (0-2): setshowElmeIndex(stopElem + 1),
    // setshowPosIndex(stopRow - 1), as randomUpdatePosition hands them over.
    void takeStop(const rules::SteeringState& steering, int reel);

    // Starts a spin of SpinTime plus a random 0.050-0.199 s (one lrand48 draw).
    void spin();
    // The next frame step stops the strip where it is.
    void stop();
    // Stops the strip now and aligns it to its resting rows, so that a
    // restore text taken right after holds whole rows.
    void snapToRest();
    // The frame step; dt in seconds.
    void update(float dt) override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // ID of the symbol whose INDEX is index; 0 if none.
    int getElemIDByIndex(int index);
    void intoFuzzy();
    void intoNormal();
    // Shows symbol INDEX index bright, by this reel's machine and the bet per
    // line (some symbols light only at high bets). level is not used.
    void intoBright(int index, int bet, int level);

    // Every symbol's position, "x,y;" each in strip order, floats as %g
    // writes them. Autoreleased.
    eng::String* getRestoreString();
    // Places the symbols from such a text (whole numbers: fractions are
    // dropped); null or a short text leaves the other symbols where they are.
    void loadRestorePoint(eng::String* part);

    // Milliseconds from start to end; 0 when either is null.
    static double elapsedMillis(const TimeStamp* start, const TimeStamp* end);

    // A touch has begun in some reel's window and that reel has not yet run
    // its frame step. Shared by every reel.
    static bool isTouchDown;

    // ---- for the owner's layout and for tests ----
    const std::vector<TVRSpinSprite*>& getSymbolSprites() const { return symbolSprites; }
    eng::Sprite* getReelWindow() const { return reelWindow.get(); }
    eng::SpriteBatchNode* getIconBatch() const { return iconBatch.get(); }
    const eng::Rect& getRowBox(int row) const;
    float getFlingVelocity() const { return flingVelocity; }
    float getCreepDirection() const { return creepDirection; }

protected:
    // Moves every symbol by delta.y, wrapping round the strip's ends.
    void updatePoistion(eng::Vec2 delta);
    // Aligns the strip to the nearest resting position of the first symbol
    // over the middle row.
    void stopUpdatePosition();
    // Half a pixel per symbol over the middle row in direction until aligned;
    // returns 0 once aligned, else direction.
    float stopSlowUpdatePosition(float direction);
    // Refreshes CollisionSpritesList.
    void stopCollisionSprite();

    int showElmeIndex = 0;
    int showPosIndex = 0;
    float SpinTime = 0;
    bool IsSpin = false;
    eng::RefPtr<eng::Array> CollisionSpritesList;
    Level_Index pageIndex;

private:
    void loadSheets();
    void buildView();
    void buildStrip();
    bool touchesRow(const TVRSpinSprite* s, const eng::Rect& box) const;
    bool sitsOn(const TVRSpinSprite* s, const eng::Rect& box) const;
    // y within tolerance of one of the three resting heights.
    bool nearRest(float y, float tolerance) const;
    void fling();
    void bounce();
    void showFrames(const std::vector<eng::RefPtr<eng::SpriteFrame>>& frames);

    int column_;
    eng::RefPtr<TVRConfig> config_;
    std::vector<TVRSpinSprite*> symbolSprites;  // children of reelWindow, strip order
    eng::RefPtr<eng::Sprite> reelWindow;
    eng::Vec2 windowRest_;  // where the window sits when not bouncing
    eng::RefPtr<eng::SpriteBatchNode> iconBatch;
    std::vector<eng::RefPtr<eng::SpriteFrame>> normalFrames, fuzzyFrames, brightFrames;
    int itemWidth = 0, itemHeight = 0;
    float remainingTime = 0;
    float extraTime = 0;
    bool spinActive = false;
    bool bouncePending = false;
    bool stopRequested = false;
    bool skipAssign = false;
    float flingVelocity = 0;
    eng::Vec2 dragStep;
    eng::Vec2 lastMoveLocation, seenMoveLocation;
    eng::RefPtr<eng::Touch> trackedTouch;
    eng::Vec2 lastTouchLocation, touchStartLocation;
    TimeStamp touchStartTime, touchEndTime;
    bool touchStartKnown_ = false;
    float creepDirection = 0;
    eng::Vec2 spinStep;
    eng::Rect topRowBox, middleRowBox, bottomRowBox;
};
