#pragma once
// A clean stage for reel tests: the shipped lists and mappings on the search
// paths, a manual wall clock, an empty director.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "play/TVRPlayLayer.h"
#include "rules/RulesTestSupport.h"

namespace reel_test {

using Rows = std::array<int, 3>;

inline Rows shown(TVRPlayLayer* reel) {
    eng::Array* list = reel->getCollisionSpritesList();
    Rows out{-1, -1, -1};
    for (size_t i = 0; i < 3 && list && i < list->count(); ++i) out[i] = list->stringAtIndex(i)->intValue();
    return out;
}

class ReelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().resetForTests();
        eng::Clock::setManualSeconds(1760000000);
        TVRPlayLayer::isTouchDown = false;
        config_ = rules_test::ShippedAssets::config();
    }
    void TearDown() override {
        eng::Director::instance().resetForTests();
        eng::Clock::useSystem();
        TVRPlayLayer::isTouchDown = false;
        eng::AutoreleasePool::current().drain();
    }

    // A reel kept alive by the fixture; logs of missing art swallowed.
    TVRPlayLayer* makeReel(Level_Index level, int column = 1) {
        testing_support::LogCapture quiet;
        TVRPlayLayer* reel = TVRPlayLayer::create(level, column, config_.get());
        EXPECT_NE(reel, nullptr);
        reel->setSpinTime(0.5f);
        reel->setpageIndex(level);
        keep_.push_back(reel);
        return reel;
    }

    // Puts reel on stage (touch listeners need it).
    void stage(TVRPlayLayer* reel) {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(reel);
        eng::Director::instance().runWithScene(scene);
    }

    // Frame steps of 1/60 s until the reel reports it stopped; false after max.
    static bool runUntilStopped(TVRPlayLayer* reel, int max = 2000) {
        for (int i = 0; i < max && reel->getIsSpin(); ++i) reel->update(1.0f / 60);
        return !reel->getIsSpin();
    }

    static void spinTo(TVRPlayLayer* reel, int index, int row) {
        reel->setshowElmeIndex(index);
        reel->setshowPosIndex(row);
        reel->spin();
        ASSERT_TRUE(runUntilStopped(reel));
    }

    // The window's centre in the reel's (= design) space.
    static eng::Vec2 windowCentre(TVRPlayLayer* reel) { return reel->getReelWindow()->getPosition(); }

    // Some symbol sits exactly on a resting height and the others are 120 apart round the strip.
    static void expectAligned(TVRPlayLayer* reel) {
        const auto& s = reel->getSymbolSprites();
        const float h = 120, m = static_cast<float>(s.size());
        bool rest = false;
        for (auto* sym : s) {
            float y = sym->getPositionY();
            rest = rest || y == 60 || y == 120 || y == 180;
        }
        EXPECT_TRUE(rest) << reel->getRestoreString()->str();
        for (size_t k = 1; k < s.size(); ++k) {
            float d = std::fmod(s[k]->getPositionY() - s[k - 1]->getPositionY() + 10 * m * h, m * h);
            EXPECT_NEAR(d, h, 1.0) << "symbols " << k << " and " << k + 1;
        }
    }

    rules_test::ShippedAssets assets_;
    eng::RefPtr<TVRConfig> config_;
    std::vector<eng::RefPtr<TVRPlayLayer>> keep_;
};

}  // namespace reel_test
