// Frame switching (blurred while spinning, bright for winners) with stand-in
// frames registered under the mapped names, so the checks hold with or
// without baked art.
#include <gtest/gtest.h>

#include "ReelTestSupport.h"
#include "app/TVRResourceManager.h"
#include "engine/SpriteFrame.h"

using reel_test::ReelFixture;

namespace {

// Fills the frame cache before a test builds its reels, with the normal, blurred and bright names
// of the machine symbols and the menu names of the home symbols. The tests can then tell the
// variants apart by frame name alone.
class ReelFrames : public ReelFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the loops below read the tables in config_.
        ReelFixture::SetUp();
        auto* res = TVRResourceManager::defaultResourceManager();
        for (int level : rules_test::kMachines) {
            const MachineTable& t = *config_->tableForLevel(level);
            for (size_t i = 0; i < t.symbolNames->count(); ++i)
                for (int type : {ICON_NORMAL, ICON_FUZZY, ICON_BRIGHT})
                    provide(res->getIconName(t.symbolNames->stringAtIndex(i)->str(), level, type));
        }
        for (size_t i = 0; i < config_->menuTable.symbolNames->count(); ++i)
            provide(res->getMenuIconName(config_->menuTable.symbolNames->stringAtIndex(i)->str()));
    }
    void provide(eng::String* name) {
        // A symbol without a mapped name gives null and gets no frame.
        if (!name) return;
        auto& cache = eng::SpriteFrameCache::instance();
        if (!cache.findSpriteFrame(name->str()))
            cache.addSpriteFrame(eng::SpriteFrame::create(nullptr, eng::Rect(0, 0, 132, 120)), name->str());
    }
    // The frame name a symbol shows: "" normal, "_m" blurred, "_s" bright.
    static std::string variant(TVRSpinSprite* s) {
        eng::SpriteFrame* f = s->getSpriteFrame();
        // A sprite without a frame answers "?", which matches none of the variants, so a missing
        // frame fails the check instead of passing as normal.
        if (!f) return "?";
        const std::string& n = f->getName();
        if (n.find("_m_") != std::string::npos) return "_m";
        if (n.find("_s_") != std::string::npos) return "_s";
        return "";
    }
};

}  // namespace

TEST_F(ReelFrames, BlurredWhileSpinningAndPlainOnceStopped) {
    TVRPlayLayer* reel = makeReel(LEVEL_FRUIT);
    for (auto* s : reel->getSymbolSprites()) ASSERT_EQ(variant(s), "");
    reel->setshowElmeIndex(2);
    reel->setshowPosIndex(1);
    reel->spin();
    // One step is enough: the whole strip has to be blurred from the first step of the spin, not
    // just the symbols in view.
    reel->update(1.0f / 60);
    for (auto* s : reel->getSymbolSprites()) EXPECT_EQ(variant(s), "_m");
    ASSERT_TRUE(runUntilStopped(reel));
    for (auto* s : reel->getSymbolSprites()) EXPECT_EQ(variant(s), "");
}

TEST_F(ReelFrames, HomeReelsNeverBlur) {
    TVRPlayLayer* reel = makeReel(LEVEL_HOME, 2);
    stage(reel);
    std::vector<eng::SpriteFrame*> before;
    // Keeps the frame pointers, because a home reel must hold on to the very same frames through a
    // spin, a touch stop and a fling.
    for (auto* s : reel->getSymbolSprites()) before.push_back(s->getSpriteFrame());
    // Without this, two missing frames would compare equal at the end and prove nothing.
    ASSERT_NE(before[0], nullptr);
    reel->spin();
    reel->update(1.0f / 60);
    eng::Vec2 at = windowCentre(reel);
    eng::Director::instance().getEventDispatcher().injectTouchBegan(1, at);
    ASSERT_TRUE(runUntilStopped(reel));
    // A fast fling on an idle home reel.
    eng::Director::instance().getEventDispatcher().injectTouchEnded(1, at);
    eng::Director::instance().getEventDispatcher().injectTouchBegan(2, at);
    reel->update(1.0f / 60);
    eng::Director::instance().getEventDispatcher().injectTouchEnded(2, at + eng::Vec2(0, 400));
    // Makes sure the fling really is a fast one before the frames are compared.
    ASSERT_GT(reel->getFlingVelocity(), 20);
    reel->update(1.0f / 60);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(reel->getSymbolSprites()[k]->getSpriteFrame(), before[k]);
}

TEST_F(ReelFrames, BrightFollowsTheMachineAndTheBet) {
    struct Case {
        Level_Index level;
        int id;
        int bet;
        bool lit;
    };
    // The rows that share a machine and an id mark the bet at which the symbol starts to light: id
    // 8 on Fruit stays plain at 3 and lights at 5, and id 9 on Pirates stays plain at 10 and
    // lights at 15. Rows lit at bet 1 have no lower limit to test.
    const Case cases[] = {
        {LEVEL_CLASSIC, 4, 1, true},   {LEVEL_CLASSIC, 8, 1, true},  {LEVEL_FRUIT, 8, 3, false},
        {LEVEL_FRUIT, 8, 5, true},     {LEVEL_FRUIT, 6, 1, false},   {LEVEL_FRUIT, 6, 2, true},
        {LEVEL_FRUIT, 2, 1, true},     {LEVEL_ANIMAL, 9, 5, false},  {LEVEL_ANIMAL, 9, 10, true},
        {LEVEL_ANIMAL, 8, 2, false},   {LEVEL_ANIMAL, 8, 3, true},   {LEVEL_ANIMAL, 4, 1, true},
        {LEVEL_PIRATES, 9, 10, false}, {LEVEL_PIRATES, 9, 15, true}, {LEVEL_PIRATES, 8, 3, false},
        {LEVEL_PIRATES, 8, 5, true},   {LEVEL_PIRATES, 4, 1, true},
    };
    for (const Case& c : cases) {
        TVRPlayLayer* reel = makeReel(c.level);
        TVRSpinSprite* target = nullptr;
        // An id can occur more than once on a strip, so the first match is taken. intoBright()
        // wants the strip index, not the id.
        for (auto* s : reel->getSymbolSprites())
            if (s->getID() == c.id && !target) target = s;
        ASSERT_NE(target, nullptr) << "no id " << c.id << " on " << rules_test::machineName(c.level);
        reel->intoBright(target->getINDEX(), c.bet, c.level);
        EXPECT_EQ(variant(target), c.lit ? "_s" : "")
            << rules_test::machineName(c.level) << " id " << c.id << " bet " << c.bet;
        // Only the symbol at the given index may change, even if others share its id.
        for (auto* s : reel->getSymbolSprites()) {
            if (s != target) {
                EXPECT_EQ(variant(s), "");
            }
        }
    }
    TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC);
    // Indices start at 1, so 0 and 99 both lie off the strip and must light nothing.
    reel->intoBright(0, 3, LEVEL_CLASSIC);
    reel->intoBright(99, 3, LEVEL_CLASSIC);
    for (auto* s : reel->getSymbolSprites()) EXPECT_EQ(variant(s), "");
}
