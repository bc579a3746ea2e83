#include "app/TVRRecordWrites.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <utility>

#include "GameAppTestSupport.h"
#include "engine/Scene.h"
#include "store/GameDataOperate.h"

namespace {

// Counts the saves of the record, and what the newest data file holds.
class RecordWritesTest : public app_test::GameAppFixture {
protected:
    // A launched game two seconds in, its launch saved.
    TVRGameStates& playing() {
        launch();
        frames(120);
        EXPECT_FALSE(data()->hasPendingChanges());
        saves_ = data()->saveCount();
        return *app_->gameStates;
    }
    // Saves since playing() or the last call.
    uint64_t newSaves() {
        uint64_t now = data()->saveCount();
        return now - std::exchange(saves_, now);
    }
    // The coin balance a fresh start would find on disk.
    int coinsOnDisk() {
        GameDataOperate doc;
        const auto& m = *data();
        if (!doc.openFileWithAppID(m.pathOf(newestFile()), GameDataSettings::defaultAppId())) return -1;
        return doc.getIntegerForKey(TVRGameStates::kKeyCurrentCoinToday, -1);
    }
    std::string newestFile() {
        std::string newest;
        DIR* d = ::opendir(dir_->path().c_str());
        while (dirent* e = d ? ::readdir(d) : nullptr) {
            std::string n = e->d_name;
            if (n.rfind("GameData_", 0) == 0 &&
                (newest.empty() || GameDataMananger::compareFileName(n, newest) == 1))
                newest = n;
        }
        if (d) ::closedir(d);
        return newest;
    }
    uint64_t saves_ = 0;
};

}  // namespace

TEST_F(RecordWritesTest, BeforeLaunchEverySetterSavesFromLaunchOnOneSavePerFrame) {
    GameApp& app = make();
    EXPECT_EQ(GameDataMananger::writeTiming(), GameDataMananger::WriteTiming::AtOnce);
    app.gameStates->setCurrentCoinToday(900);
    EXPECT_FALSE(data()->hasPendingChanges());
    EXPECT_EQ(coinsOnDisk(), 900);

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(GameDataMananger::writeTiming(), GameDataMananger::WriteTiming::AtFrameEnd);
    frames(120);
    TVRGameStates& s = *app.gameStates;
    saves_ = data()->saveCount();
    const int coins = s.getCurrentCoinToday();  // the first-run grant's
    EXPECT_EQ(coinsOnDisk(), coins);
    // A paid spin press: six values, one save at the end of the frame.
    s.setCoinWinLoseToday(s.getCoinWinLoseToday() - 3);
    s.setCoinWinLoseHistory(s.getCoinWinLoseHistory() - 3);
    s.setClassicIncome(s.getClassicIncome() + 3);
    s.setClassicAward(s.getClassicAward() + 3);
    s.setCurrentCoinToday(s.getCurrentCoinToday() - 3);
    s.setExp(s.getExp() + 3);
    EXPECT_EQ(s.getCurrentCoinToday(), coins - 3);
    EXPECT_EQ(newSaves(), 0u);
    EXPECT_EQ(coinsOnDisk(), coins);
    frames(1);  // the press's frame
    EXPECT_EQ(newSaves(), 0u);
    frames(1);  // the next changes nothing: saved
    EXPECT_EQ(newSaves(), 1u);
    EXPECT_EQ(coinsOnDisk(), coins - 3);
    frames(100);
    EXPECT_EQ(newSaves(), 0u);
}

TEST_F(RecordWritesTest, BackgroundPurchaseSceneChangeAndQuitSaveAtOnce) {
    TVRGameStates& s = playing();
    // Each change below is saved before a frame could end without a change.
    s.setCurrentCoinToday(700);
    frames(2);
    EXPECT_EQ(newSaves(), 1u);

    s.setCurrentCoinToday(701);
    app_->applicationDidEnterBackground();
    EXPECT_EQ(newSaves(), 1u);
    EXPECT_EQ(coinsOnDisk(), 701);
    app_->applicationWillEnterForeground();

    app_->onPaySuccess(100, "order-1", "goods-1");
    EXPECT_EQ(newSaves(), 1u);
    EXPECT_EQ(coinsOnDisk(), 801);

    s.setCurrentCoinToday(802);
    eng::Director::instance().replaceScene(eng::Scene::create());
    frames(1);
    EXPECT_EQ(newSaves(), 1u);
    EXPECT_EQ(coinsOnDisk(), 802);

    // The quit dialog ends the director: the scene leaves and the record is saved.
    s.setCurrentCoinToday(803);
    eng::Director::instance().end();
    frames(1);
    EXPECT_EQ(newSaves(), 1u);
    EXPECT_EQ(coinsOnDisk(), 803);

    // And what a last moment changed is saved when the application goes.
    s.setCurrentCoinToday(804);
    quit();
    EXPECT_EQ(launch().gameStates->getCurrentCoinToday(), 804);
}

TEST_F(RecordWritesTest, AttachAndDetachAreIdempotentAndDetachSaves) {
    TVRRecordWrites writes;
    writes.detach();
    EXPECT_EQ(GameDataMananger::writeTiming(), GameDataMananger::WriteTiming::AtOnce);
    writes.attach();
    writes.attach();
    data()->setIntegerForKey("coins", 9);
    EXPECT_TRUE(data()->hasPendingChanges());
    frames(2);
    EXPECT_FALSE(data()->hasPendingChanges());
    data()->setIntegerForKey("coins", 10);
    writes.detach();
    EXPECT_FALSE(data()->hasPendingChanges());
    EXPECT_EQ(GameDataMananger::writeTiming(), GameDataMananger::WriteTiming::AtOnce);
    // Frames no longer reach the record; a dropped manager is not rebuilt by one.
    GameDataMananger::resetForTesting();
    frames(1);
    EXPECT_EQ(GameDataMananger::existingInstance(), nullptr);
}
