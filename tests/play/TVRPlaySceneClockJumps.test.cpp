// The wall clock jumps while the machine screen is up, out of coins: the
// out-of-coins dialog's countdown goes on with the time that really passes
// (no jump moves it), only the hour really being over takes the refill
// path, and the selection screen pays it once.
#include <gtest/gtest.h>

#include "engine/LabelBMFont.h"
#include "play/PlaySceneTestSupport.h"
#include "screens/TVRChoseLevelScene.h"
#include "screens/dialogs/TVRBrokeLayer.h"

namespace {

using play_test::kNow;

class PlaySceneClockJumps : public play_test::PlaySceneFixture {};

}  // namespace

TEST_F(PlaySceneClockJumps, OutOfCoinsCountdownThroughJumps) {
    memory_->setCurrentCoinToday(0);
    memory_->setLastBonusTime(static_cast<int>(kNow - 600));
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    frames(2);
    ASSERT_TRUE(s->isBrokeShown());
    TVRBrokeLayer* broke = dialog<TVRBrokeLayer>();
    ASSERT_NE(broke, nullptr);
    auto shown = [&] {
        return dynamic_cast<eng::LabelBMFont*>(broke->getChildByName("timeLabel"))->getString();
    };
    EXPECT_EQ(shown(), "50");
    // Back a day, to 0, a year ahead and back to the true time: nothing moves.
    for (int64_t wall : {kNow - 86400, int64_t(0), kNow + 365 * 86400, kNow + 60}) {
        eng::Clock::setManualSeconds(wall);
        frames(2);
        ASSERT_EQ(dialog<TVRBrokeLayer>(), broke) << wall;
        EXPECT_EQ(shown(), "50") << wall;
    }
    EXPECT_FALSE(app_->getisBrokeAutoAddCoin());
    // Twenty minutes really pass: thirty left.
    eng::Clock::advanceSeconds(20 * 60);
    frames(2);
    EXPECT_EQ(shown(), "30");
    // The hour is over: the screen leaves for the selection, which pays the
    // hourly bonus, once.
    eng::Clock::advanceSeconds(30 * 60);
    frames(3);
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_NE(dynamic_cast<TVRChoseLevelScene*>(running()->getChildren()[0]),
              nullptr);  // the machine screen is gone
    frames(120);
    EXPECT_EQ(memory_->getCurrentCoinToday(), 200);
    EXPECT_EQ(memory_->getLastBonusTime(), memory_->bonusClockNow());
    EXPECT_LT(memory_->getLastBonusTime(), kNow + 3700);
    EXPECT_FALSE(app_->getisBrokeAutoAddCoin());
}
