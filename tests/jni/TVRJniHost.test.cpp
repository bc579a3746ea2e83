// The game library as a phone's activity hosts it: a Java program of its own
// (java/host) loads libtovrana.so, gives the drawing thread an offscreen EGL
// surface, creates the surface, draws frames, taps the home screen's play
// button, presses back, goes to the background and back, and has the store
// credit a purchase from its own thread. Then the player record in the data
// folder and the frame it read back are checked here.
#include "TVRJniHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GameAppTestSupport.h"
#include "JniTestVm.h"
#include "TVRJni.h"
#include "TestSupport.h"
#include "app/TVRResourceManager.h"
#include "egl/EglOffscreen.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "platform/TVRBuildSettings.h"
#include "render/GlesRenderer.h"
#include "render/TextureCopies.h"
#include "screens/TVRMainScene.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace {

// The Java program's screen, in pixels (HostActivity.java).
constexpr float kScreenWidth = 360, kScreenHeight = 600;
constexpr float kDesignWidth = 480, kDesignHeight = 800;
constexpr int kCoinsBought = 500;
constexpr int kFirstRunCoins = 800;

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string run(const std::string& commandLine, int* status) {
    std::string out;
    FILE* p = popen(("timeout 120 " + commandLine + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *status = pclose(p);
    return out;
}

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Frame readPpm(const std::string& path) {
    Frame f;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> f.width >> f.height >> maxValue;
    in.get();
    if (magic != "P6" || f.width <= 0 || f.height <= 0) return Frame();
    f.rgb.resize(size_t(f.width) * size_t(f.height) * 3);
    in.read(reinterpret_cast<char*>(f.rgb.data()), std::streamsize(f.rgb.size()));
    if (!in) return Frame();
    return f;
}

// True when some menu item of the home screen covers point (design points):
// the real home screen has its play button there; its stand-in has none.
bool homeScreenHasButtonAt(eng::Vec2 point) {
    eng::RefPtr<eng::Scene> home(TVRMainScene::scene());
    bool found = false;
    std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
        if (!node->isVisible()) return;
        if (dynamic_cast<eng::MenuItem*>(node) && node->getParent()) {
            eng::Rect box = node->getBoundingBox();
            eng::Vec2 a = node->getParent()->convertToWorldSpace(box.origin);
            eng::Vec2 b = node->getParent()->convertToWorldSpace(
                eng::Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height));
            if (point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) &&
                point.y >= std::min(a.y, b.y) && point.y <= std::max(a.y, b.y)) {
                found = true;
            }
        }
        for (eng::Node* child : node->getChildren()) walk(child);
    };
    walk(home.get());
    return found;
}

class HostedLibraryTest : public app_test::GameAppFixture {};

TEST_F(HostedLibraryTest, AnActivityRunsTheGameThroughTheNativeEntryPoints) {
#ifndef TOVRANA_HOST_JAVA
    GTEST_SKIP() << "no separate Java VM in this build (sanitizer or no EGL)";
#else
    const std::string assets = TOVRANA_TEST_ASSET_DIR;
    eng::FileUtils::instance().setSearchPaths({assets + "/"});
    launch();
    // Where the game's own layout puts the play button, in the screen's pixels.
    eng::Vec2 play;
    ASSERT_TRUE(TVRResourceManager::defaultResourceManager()->findItemPosition("homepage_btn_play", play))
        << "the process-wide name mapping has no play button (read from another folder?)";
    const bool realHome = homeScreenHasButtonAt(play);
    const float screenX = play.x * kScreenWidth / kDesignWidth;
    const float screenY = (kDesignHeight - play.y) * kScreenHeight / kDesignHeight;
    quit();

    testing_support::TempDir data;
    const std::string frame = data.file("frame.ppm");
    // The assets as an APK holds them: in its "assets/" folder, read from the archive.
    testing_support::TempDir apk;
    ASSERT_TRUE(testing_support::zipFolder(assets, apk.file("base.apk"), "assets/"));
    const std::string apkAssets = apk.file("base.apk") + "/assets";
    std::string command;
    if (*TOVRANA_HOST_PRELOAD) {
        command = std::string("env LD_PRELOAD=") + TOVRANA_HOST_PRELOAD +
                  " ASAN_OPTIONS=allow_user_segv_handler=1:detect_leaks=0 ";
    }
    command += quoted(TOVRANA_HOST_JAVA) + " -Xcheck:jni -Xmx64m -XX:+UseSerialGC -Djava.library.path=" +
               quoted(TOVRANA_HOST_LIBRARY_PATH) + " -cp " + quoted(jni_test::classesDir("host")) +
               " com.quorbit.games.tovrana.HostActivity " + quoted(data.path()) + " " + quoted(apkAssets) +
               " " + std::to_string(screenX) + " " + std::to_string(screenY) + " " + quoted(frame);
    int status = -1;
    const std::string out = run(command, &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("host: done"), std::string::npos) << out;
    for (const char* complaint :
         {"WARNING", "FATAL", "Sanitizer", "runtime error", "PLATFORM: JNI", "missing"})
        EXPECT_EQ(out.find(complaint), std::string::npos) << complaint << " in:\n" << out;
    // The library's log lines reach the platform class's log method (stdout
    // here), not stderr.
    EXPECT_NE(out.find("log: PHONE: surface 360x600 pixels"), std::string::npos) << out;
    EXPECT_EQ(out.find("\nPHONE: "), std::string::npos) << "a line went to stderr:\n" << out;
    // The game asks for the store's support every frame; a class without the
    // method is said so once.
    size_t missingStore = 0;
    for (size_t at = out.find("no platform method checkSupportIAB"); at != std::string::npos;
         at = out.find("no platform method checkSupportIAB", at + 1))
        ++missingStore;
    EXPECT_LE(missingStore, 1u) << out;
    // The launch starts the music; the background pauses music and effects,
    // the foreground resumes them, all through the platform class.
    EXPECT_NE(out.find("playMusic"), std::string::npos) << out;
    const size_t paused = out.find("pauseMusic"), resumed = out.find("resumeMusic");
    EXPECT_NE(paused, std::string::npos) << out;
    EXPECT_NE(resumed, std::string::npos) << out;
    EXPECT_LT(paused, resumed) << out;
    EXPECT_NE(out.find("pauseAllEffects"), std::string::npos) << out;
    EXPECT_NE(out.find("resumeAllEffects"), std::string::npos) << out;

    // The player record the library left in the data folder.
    eng::FileUtils::instance().setWritablePath(data.path());
    GameDataMananger::resetForTesting();
    GameDataSettings settings;
    settings.appId = TVRBuildSettings::appId();
    settings.appVersion = "2.3.1";
    GameDataMananger::configure(settings);
    eng::RefPtr<TVRGameStates> record = eng::adopt(new TVRGameStates());
    EXPECT_GE(record->getRunCount(), 1) << "the launch did not count";
    EXPECT_EQ(record->getHeightScores(), kFirstRunCoins) << "no first-run grant";
    EXPECT_EQ(record->getCurrentCoinToday(), kFirstRunCoins + kCoinsBought)
        << "the purchase was not credited";
    if (realHome) {
        // The play button saves the home screen's reels on its way to the selection screen.
        EXPECT_FALSE(record->loadCurrentGameStates("menu_game_states").empty())
            << "the tap on play did nothing";
    } else {
        std::printf(
            "The home screen is its stand-in (no play button): the tap is delivered, its effect unchecked\n");
    }

    // A frame of the game, not an empty clear.
    Frame f = readPpm(frame);
    ASSERT_EQ(f.width, int(kScreenWidth));
    ASSERT_EQ(f.height, int(kScreenHeight));
    std::map<uint32_t, size_t> colours;
    for (size_t i = 0; i + 2 < f.rgb.size(); i += 3)
        ++colours[(uint32_t(f.rgb[i]) << 16) | (uint32_t(f.rgb[i + 1]) << 8) | f.rgb[i + 2]];
    size_t commonest = 0;
    for (const auto& c : colours) commonest = std::max(commonest, c.second);
    const size_t pixels = size_t(f.width) * size_t(f.height);
    EXPECT_GE(colours.size(), 8u) << "the frame has hardly any colours";
    EXPECT_GE(pixels - commonest, realHome ? pixels / 4 : 200u) << "the frame is nearly one colour";
#endif
}

// The same entry points in this process, on an offscreen surface of the
// test's thread: the drawing thread is the test's own.
class HostInProcessTest : public app_test::GameAppFixture {
protected:
    static constexpr int kWidth = 240, kHeight = 400;  // half the design size

    void SetUp() override {
        app_test::GameAppFixture::SetUp();
        if (!surface_.open(kWidth, kHeight)) GTEST_SKIP() << "no offscreen GLES 2 surface here";
        TVRJniHost::setFolders(dir_->path(), TOVRANA_TEST_ASSET_DIR);
        TVRJniHost::surfaceCreated(eng::Size(0, 0), eng::Size(kWidth, kHeight));
        ASSERT_NE(TVRJniHost::application(), nullptr);
        eng::EventDispatcher& events = eng::Director::instance().getEventDispatcher();
        auto* touch = eng::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            seen_.push_back("began " + where(t->getLocation()));
            return true;
        };
        touch->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
            seen_.push_back("ended " + where(t->getLocation()));
        };
        events.addEventListenerWithFixedPriority(touch, -1);
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int code, eng::Event*) {
            seen_.push_back("down " + std::to_string(code));
        };
        keys->onKeyReleased = [this](int code, eng::Event*) {
            seen_.push_back("up " + std::to_string(code));
        };
        events.addEventListenerWithFixedPriority(keys, -1);
        events.addEventListenerWithFixedPriority(
            eng::EventListenerAcceleration::create([this](const eng::Acceleration& a, eng::Event*) {
                char text[96];
                std::snprintf(text, sizeof text, "acc %.2f %.2f %.2f at %.1f", a.x, a.y, a.z, a.timestamp);
                seen_.push_back(text);
            }),
            -1);
    }
    void TearDown() override {
        TVRJniHost::resetForTests();
        surface_.close();
        app_test::GameAppFixture::TearDown();
    }
    static std::string where(eng::Vec2 p) {
        return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y)));
    }
    template <class Fn>
    static void fromAnotherThread(Fn fn) {
        std::thread t(fn);
        t.join();
    }

    testing_support::EglOffscreen surface_;
    std::vector<std::string> seen_;
};

TEST_F(HostInProcessTest, InputInScreenUnitsReachesTheGameInItsOwnAtOnceOnTheDrawingThread) {
    // Screen pixels from the top left; design points from the bottom left, twice the pixels here.
    TVRJniHost::touches(eng::TouchPhase::Began, {{7, eng::Vec2(60, 100)}});
    TVRJniHost::touches(eng::TouchPhase::Ended, {{7, eng::Vec2(240, 400)}});
    EXPECT_TRUE(TVRJniHost::key(TVRJniHost::kAndroidKeyBack, true));
    EXPECT_TRUE(TVRJniHost::key(TVRJniHost::kAndroidKeyMenu, false));
    EXPECT_FALSE(TVRJniHost::key(24, true));  // volume up stays the system's
    TVRJniHost::acceleration(0, 0, float(TVRJniHost::kStandardGravity), 2500000000LL);
    EXPECT_EQ(seen_, (std::vector<std::string>{
                         "began 120,600", "ended 480,0", "down " + std::to_string(eng::kKeyBack),
                         "up " + std::to_string(eng::kKeyMenu), "acc -0.00 -0.00 -1.00 at 2.5"}));
}

TEST_F(HostInProcessTest, InputFromOtherThreadsWaitsForTheNextFrame) {
    fromAnotherThread([] {
        TVRJniHost::touches(eng::TouchPhase::Began, {{1, eng::Vec2(0, 0)}});
        EXPECT_TRUE(TVRJniHost::key(TVRJniHost::kAndroidKeyBack, false));
        TVRJniHost::pause();
    });
    EXPECT_TRUE(seen_.empty());
    EXPECT_FALSE(eng::Director::instance().isPaused());
    TVRJniHost::drawFrame();
    EXPECT_EQ(seen_, (std::vector<std::string>{"began 0,800", "up " + std::to_string(eng::kKeyBack)}));
    // The background cancelled the touch and paused the director.
    EXPECT_EQ(eng::Director::instance().getEventDispatcher().touchesDown(), 0u);
    EXPECT_TRUE(eng::Director::instance().isPaused());
    TVRJniHost::resume();
    EXPECT_FALSE(eng::Director::instance().isPaused());
    TVRJniHost::resume();  // once is enough
    EXPECT_FALSE(eng::Director::instance().isPaused());
}

TEST_F(HostInProcessTest, ALaterSurfaceKeepsTheGameAndUploadsTheTexturesOnlyForANewContext) {
    GameApp* app = TVRJniHost::application();
    for (int i = 0; i < 3; ++i) TVRJniHost::drawFrame();
    const size_t copies = render::liveCopies();
    ASSERT_GT(copies, 0u) << "the first frames drew no texture";
    render::GlesRenderer* first = TVRJniHost::renderer();
    // The same context at another size: the drawing goes on with what it has.
    TVRJniHost::surfaceCreated(eng::Size(0, 0), eng::Size(kWidth / 2, kHeight / 2));
    EXPECT_EQ(TVRJniHost::renderer(), first);
    EXPECT_EQ(first->outputWidth(), kWidth / 2);
    EXPECT_EQ(render::liveCopies(), copies);
    // A new context, the old one lost: the old renderer's copies are forgotten.
    surface_.close();
    ASSERT_TRUE(surface_.open(kWidth, kHeight));
    TVRJniHost::surfaceCreated(eng::Size(0, 0), eng::Size(kWidth, kHeight));
    EXPECT_EQ(TVRJniHost::application(), app);
    ASSERT_NE(TVRJniHost::renderer(), nullptr);
    EXPECT_TRUE(TVRJniHost::renderer()->ok());
    EXPECT_EQ(render::liveCopies(), 0u);
    TVRJniHost::drawFrame();
    EXPECT_EQ(render::liveCopies(), copies);
    EXPECT_EQ(app->gameStates->getRunCount(), 1) << "the launch ran again";
}

TEST_F(HostInProcessTest, CallsOutOfPlaceAreLoggedAndChangeNothing) {
    const uint64_t frames = eng::Director::instance().getTotalFrames();
    fromAnotherThread([] { TVRJniHost::drawFrame(); });
    EXPECT_EQ(eng::Director::instance().getTotalFrames(), frames);
    EXPECT_TRUE(log_.contains("off the drawing thread, is skipped"));
    TVRJniHost::setFolders("/elsewhere", "/elsewhere");
    EXPECT_EQ(eng::FileUtils::instance().getWritablePath().rfind(dir_->path(), 0), 0u);
    EXPECT_TRUE(log_.contains("are ignored"));
}

TEST_F(HostInProcessTest, TouchArraysOfUnequalLengthsAreCutToTheShortestOneAndLogged) {
    JNIEnv* env = jni_test::mainEnv();
    const jint ids[] = {1, 2};
    const jfloat xs[] = {60, 120}, ys[] = {100};
    jintArray jids = env->NewIntArray(2);
    jfloatArray jxs = env->NewFloatArray(2), jys = env->NewFloatArray(1);
    env->SetIntArrayRegion(jids, 0, 2, ids);
    env->SetFloatArrayRegion(jxs, 0, 2, xs);
    env->SetFloatArrayRegion(jys, 0, 1, ys);
    Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesCancel(env, nullptr, jids, jxs, jys);
    Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesMove(env, nullptr, nullptr, jxs, jys);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log_.contains("touch arrays of 2 ids, 2 x and 1 y"));
    EXPECT_TRUE(log_.contains("touches without their ids or positions are ignored"));
    env->DeleteLocalRef(jids);
    env->DeleteLocalRef(jxs);
    env->DeleteLocalRef(jys);
}

}  // namespace
