// The wall clock jumps while the machine screen is up, out of coins: the
// out-of-coins dialog's countdown never shows a negative or absurd wait, and
// only the hour really being over on the wall clock takes the refill path,
// and the selection screen pays it once.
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
    struct Jump {
        int64_t now;
        const char* text;
    };
    // Back a day (the bonus time is mended: an hour from then), half an hour
    // on, then to 0.
    const Jump jumps[] = {{kNow - 86400, "60"}, {kNow - 86400 + 1800, "30"}, {0, "60"}, {59 * 60, "01"}};
    for (const Jump& j : jumps) {
        eng::Clock::setManualSeconds(j.now);
        frames(2);
        ASSERT_EQ(dialog<TVRBrokeLayer>(), broke) << j.now;
        EXPECT_EQ(shown(), j.text) << j.now;
    }
    EXPECT_FALSE(app_->getisBrokeAutoAddCoin());
    // Forward a year: the hour is over; the screen leaves for the selection,
    // which pays the hourly bonus, once.
    const int64_t yearOn = kNow + 365 * 86400;
    eng::Clock::setManualSeconds(yearOn);
    frames(3);
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_NE(dynamic_cast<TVRChoseLevelScene*>(running()->getChildren()[0]),
              nullptr);  // the machine screen is gone
    frames(120);
    EXPECT_EQ(memory_->getCurrentCoinToday(), 200);
    EXPECT_EQ(memory_->getLastBonusTime(), yearOn);
    EXPECT_FALSE(app_->getisBrokeAutoAddCoin());
}
