#pragma once
// A machine screen on stage for tests: the application object (the fixture of
// the application tests) with the shipped lists and baked art, a player record held in memory (so thousands
// of spins run without writing archives; restore texts still go through the
// real record), a manual clock, and helpers to step frames and find dialogs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/GameAppTestSupport.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NativeBridge.h"
#include "engine/Scene.h"
#include "platform/TVRTracker.h"
#include "play/TVRPlayScene.h"
#include "rules/RulesTestSupport.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace play_test {

constexpr int64_t kNow = 1766620800;

// The record's values in a map; every getter has the record's default.
class MemoryGameStates : public TVRGameStates {
public:
#define TVR_MEM(type, name, def)                              \
    type get##name() const override {                         \
        return static_cast<type>(value(#name, int64_t(def))); \
    }                                                         \
    void set##name(type v) override {                         \
        values[#name] = int64_t(v);                           \
    }
    TVR_MEM(int, PlayCountToday, kDefaultPlayCountToday)
    TVR_MEM(int, CoinWinLoseToday, kDefaultCoinWinLoseToday)
    TVR_MEM(int, CurrentCoinToday, kDefaultCurrentCoinToday)
    TVR_MEM(int, FreeSpinToday, kDefaultFreeSpinToday)
    TVR_MEM(int, JackpotToday, kDefaultJackpotToday)
    TVR_MEM(int, PlayCountHistory, kDefaultPlayCountHistory)
    TVR_MEM(int, CoinWinLoseHistory, kDefaultCoinWinLoseHistory)
    TVR_MEM(int, CurrentCoinHistory, kDefaultCurrentCoinHistory)
    TVR_MEM(int, FreeSpinHistory, kDefaultFreeSpinHistory)
    TVR_MEM(int, JackpotHistory, kDefaultJackpotHistory)
    TVR_MEM(bool, FirstEnterMain, kDefaultFirstEnterMain)
    TVR_MEM(int, RunCount, kDefaultRunCount)
    TVR_MEM(int64_t, LastBonusTime, kDefaultLastBonusTime)
    TVR_MEM(int, Exp, kDefaultExp)
    TVR_MEM(int, ClassicAward, kDefaultClassicAward)
    TVR_MEM(int, FruitAward, kDefaultFruitAward)
    TVR_MEM(int, AnimalAward, kDefaultAnimalAward)
    TVR_MEM(int, PiratesAward, kDefaultPiratesAward)
    TVR_MEM(int, ClassicIncome, kDefaultClassicIncome)
    TVR_MEM(int, FruitIncome, kDefaultFruitIncome)
    TVR_MEM(int, AnimalIncome, kDefaultAnimalIncome)
    TVR_MEM(int, PiratesIncome, kDefaultPiratesIncome)
    TVR_MEM(int, ClassicAwardIndex, kDefaultClassicAwardIndex)
    TVR_MEM(int, FruitAwardIndex, kDefaultFruitAwardIndex)
    TVR_MEM(int, AnimalAwardIndex, kDefaultAnimalAwardIndex)
    TVR_MEM(int, PiratesAwardIndex, kDefaultPiratesAwardIndex)
    TVR_MEM(bool, UpdateVer110, kDefaultUpdateVer110)
    TVR_MEM(bool, IsMusic, false)
    TVR_MEM(bool, IsShark, false)
#undef TVR_MEM
    // As the record's own: a level opens the machines it opens.
    int getLevel() const override {
        return value("Level", kDefaultLevel);
    }
    void setLevel(int v) override {
        values["Level"] = v;
        unlockByLevel(v);
    }
    int64_t getcurPlayTime() override {
        return value("curPlayTime", kNow);
    }
    void setcurPlayTime(int64_t v) override {
        values["curPlayTime"] = v;
    }
    int getHeightScores() const override {
        return static_cast<int>(value("HeightScores", kDefaultHeightScores));
    }
    void setHeightScores(int v) override {
        if (v > getHeightScores()) values["HeightScores"] = v;
    }
    // Setter calls per name, for tests of what is written.
    int64_t value(const char* name, int64_t def) const {
        auto it = values.find(name);
        return it == values.end() ? def : it->second;
    }
    std::map<std::string, int64_t> values;
};

class PlaySceneFixture : public app_test::GameAppFixture {
protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        eng::Clock::setManualSeconds(kNow);
        assets_ = std::make_unique<rules_test::ShippedAssets>();
        make();
        memory_ = new MemoryGameStates();
        app_->gameStates = eng::adopt(memory_);  // the application's record goes, this one holds
        memory_->setCurrentCoinToday(100000);
    }
    void TearDown() override {
        eng::Director::instance().setClockFollowsFrames(false);
        eng::Director::instance().resetForTests();  // the screens go while the application lives
        assets_.reset();
        GameAppFixture::TearDown();
        eng::AutoreleasePool::current().drain();
    }

    // Builds machine's screen and puts it on stage (one frame runs).
    TVRPlayScene* open(int machine) {
        app_->setPlayType(static_cast<Level_Index>(machine));
        eng::Scene* scene = TVRPlayScene::scene();
        eng::Director::instance().runWithScene(scene);
        frames(1);
        screen_ =
            scene->getChildren().empty() ? nullptr : dynamic_cast<TVRPlayScene*>(scene->getChildren()[0]);
        EXPECT_NE(screen_, nullptr);
        return screen_;
    }
    // Frames until pred holds (false after max).
    template <class Pred>
    bool until(Pred pred, int max = 3000) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }
    // Frames until the screen is idle: spin button usable, nothing counting or flashing.
    bool idle() {
        return until([this] {
            return !screen_->isSpinning() && !screen_->isCountingUp() && !screen_->isJackpotShowing() &&
                   !screen_->isFreeSpinShowing() && screen_->getSpinItem()->isEnabled();
        });
    }
    template <class T>
    T* dialog() const {
        for (eng::Node* n : screen_->getChildren())
            if (auto* d = dynamic_cast<T*>(n)) return d;
        return nullptr;
    }
    eng::Scene* running() const { return eng::Director::instance().getRunningScene(); }

    std::unique_ptr<rules_test::ShippedAssets> assets_;
    MemoryGameStates* memory_ = nullptr;  // owned by the application object
    TVRPlayScene* screen_ = nullptr;
};

}  // namespace play_test
