#pragma once
// Shared set-up of the engine-core tests: a clean director with an empty
// running scene, and helpers to run frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"

namespace engine_test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().resetForTests();
        scene = eng::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override { director().resetForTests(); }

    static eng::Director& director() { return eng::Director::instance(); }
    static void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) director().mainLoop(dt);
    }

    eng::Scene* scene = nullptr;
    // Lifecycle log of TraceNode and friends; outlives TearDown, which still
    // makes nodes leave the stage.
    std::vector<std::string> trace;
};

// Appends "<name>:<event>" to a shared log on each lifecycle callback.
class TraceNode : public eng::Node {
public:
    TraceNode(std::string name, std::vector<std::string>* trace) : name_(std::move(name)), trace_(trace) {}
    static TraceNode* create(const std::string& name, std::vector<std::string>* trace) {
        return eng::createNode<TraceNode>(name, trace);
    }
    void onEnter() override { trace_->push_back(name_ + ":enter"); }
    void onEnterTransitionDidFinish() override { trace_->push_back(name_ + ":ready"); }
    void onExit() override { trace_->push_back(name_ + ":exit"); }

private:
    std::string name_;
    std::vector<std::string>* trace_;
};

// Sets *flag when destroyed.
class DeathProbe : public eng::Node {
public:
    explicit DeathProbe(bool* dead) : dead_(dead) {}
    ~DeathProbe() override { *dead_ = true; }
    static DeathProbe* create(bool* dead) { return eng::createNode<DeathProbe>(dead); }

private:
    bool* dead_;
};

}  // namespace engine_test
