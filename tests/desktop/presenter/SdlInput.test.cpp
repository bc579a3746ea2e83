// SDL events as the engine and the host hear them: touches in design points
// under a stretched window, the back key, shakes (S and the window), the
// background/foreground pair and closing.
#include "desktop/presenter/SdlInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/host/Host.h"
#include "desktop/host/HostHooks.h"
#include "desktop/presenter/WindowShake.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"

namespace {

// Counts the two lifecycle calls, so a test can tell a repeated call from a single one.
class CountingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director& d = eng::Director::instance();
        // Clears what an earlier test left in the shared Director before the host and the scene
        // are set up on it.
        d.resetForTests();
        host = std::make_unique<desktop::Host>(desktop::HostSettings());
        d.runWithScene(eng::Scene::create());
        // The design is 480 by 800 points, so x and y scale differently and a mix-up of the two
        // axes would show in the results.
        d.setWindowSize(eng::Size(960, 1000));  // twice as wide, 1.25 times as tall
        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            note("began", t);
            // Returning true claims the touch; without it the listener would not hear the later
            // moves and the end.
            return true;
        };
        touches->onTouchMoved = [this](eng::Touch* t, eng::Event*) { note("moved", t); };
        touches->onTouchEnded = [this](eng::Touch* t, eng::Event*) { note("ended", t); };
        touches->onTouchCancelled = [this](eng::Touch* t, eng::Event*) { note("cancelled", t); };
        d.getEventDispatcher().addEventListenerWithFixedPriority(touches, -1);
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int code, eng::Event*) {
            seen.push_back("down " + std::to_string(code));
        };
        keys->onKeyReleased = [this](int code, eng::Event*) { seen.push_back("up " + std::to_string(code)); };
        d.getEventDispatcher().addEventListenerWithFixedPriority(keys, -2);
        auto* acc = eng::EventListenerAcceleration::create([this](const eng::Acceleration& a, eng::Event*) {
            // A shake arrives as a reading with a large x, and a resting reading comes later. The
            // threshold 1.5 tells the two apart.
            seen.push_back(a.x > 1.5 ? "shake" : "rest");
        });
        d.getEventDispatcher().addEventListenerWithFixedPriority(acc, -3);
    }
    void TearDown() override {
        // The host goes first, while the Director it was working with is still set up.
        host.reset();
        eng::Director::instance().resetForTests();
    }
    void note(const char* what, eng::Touch* t) {
        // Cuts the coordinates to whole points and writes, for example, "began 0 240,400": what
        // happened, the touch id, then x,y.
        seen.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                       std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
    }
    // SDL_Event is a union, so the position must go into the member that matches the type: motion
    // for moves, button for presses and releases. Passing SDL_TOUCH_MOUSEID as which marks an
    // event that SDL made up from a finger.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    // For a size change, a and b are the new width and height; the other window events used here
    // leave them at 0.
    static SDL_Event window(Uint8 event, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = a, e.window.data2 = b;
        return e;
    }
    // The window loop's calls, to the host.
    desktop::InputCalls calls() {
        // The callbacks hold a plain pointer, so they must not be called once TearDown() has
        // destroyed the host. The SdlInput in each test is a local and is gone by then.
        desktop::Host* h = host.get();
        desktop::InputCalls c;
        c.quit = [h] { h->requestQuit(); };
        c.shake = [h] { h->shake(); };
        c.background = [h] { h->enterBackground(); };
        c.foreground = [h] { h->enterForeground(); };
        return c;
    }
    std::unique_ptr<desktop::Host> host;
    // What the listeners heard, in order of arrival. Touches, keys and shakes share the list, so
    // their order relative to each other is checked too.
    std::vector<std::string> seen;
};

TEST_F(SdlInputTest, MouseAndFingersBecomeTouchesInDesignPoints) {
    desktop::SdlInput input(calls());
    input.handle(mouse(SDL_MOUSEMOTION, 10, 10));  // not held: nothing
    // 480 of 960 pixels is x 240 of 480. Window y runs down and design y runs up, so 500 of 1000
    // pixels becomes 800 * (1 - 0.5) = 400.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 480, 500));
    input.handle(mouse(SDL_MOUSEMOTION, 500, 0));
    input.handle(mouse(SDL_MOUSEMOTION, 600, 600, SDL_TOUCH_MOUSEID));  // a finger's echo
    input.handle(mouse(SDL_MOUSEBUTTONUP, 960, 1000));
    // A quarter of the width is 120 points and half the height is 400. SDL's own ids 77 and 78 are
    // replaced by 1 and 2, in the order the fingers went down; the mouse is touch 0.
    input.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 78, 0.75f, 0.5f));
    input.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    // The second finger lifts first, to show that a touch keeps its number until its own end.
    input.handle(finger(SDL_FINGERUP, 78, 1.0f, 1.0f));
    input.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERUP, 99, 0.5f, 0.5f));  // never down: ignored
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 240,400", "moved 0 250,800", "ended 0 480,0",
                                              "began 1 120,400", "began 2 360,400", "moved 1 240,600",
                                              "ended 2 480,0", "ended 1 240,600"}));

    // After the window is resized, the same design point is under another pixel.
    seen.clear();
    // The window is now half as wide and twice as tall as the design. Pixel 60 of 240 gives x 120,
    // and 400 of 1600 from the top gives y 600.
    input.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 240, 1600));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 60, 400));
    // The new finger gets number 3; the numbers 1 and 2 of the lifted fingers are not used again
    // here.
    input.handle(finger(SDL_FINGERDOWN, 80, 0.5f, 0.75f));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 120,600", "began 3 240,200"}));
}

TEST_F(SdlInputTest, BackKeysShakeLifecycleAndClose) {
    desktop::SdlInput input(calls());
    // Escape, Backspace and Android's back key must all arrive as the same key code, 6.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        input.handle(key(SDL_KEYDOWN, k));
        input.handle(key(SDL_KEYUP, k));
    }
    // Holding a key down makes SDL send further key-down events with repeat set. This one must add
    // nothing to seen.
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_ESCAPE);
    repeat.key.repeat = 1;
    input.handle(repeat);
    // S shakes instead of being passed on as a key, so no "down" entry is expected for it.
    input.handle(key(SDL_KEYDOWN, SDLK_s));
    host->runFrame(1.0f / 60);  // the resting reading follows a frame later
    // An ordinary key reaches the listener as a key, here with code 62.
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    input.handle(key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_EQ(seen, (std::vector<std::string>{"down 6", "up 6", "down 6", "up 6", "down 6", "up 6", "shake",
                                              "rest", "down 62", "up 62"}));

    // Background once however many ways it is told; a held touch is cancelled.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    // Minimizing a window can report both events, so the second must find the host already in the
    // background and change nothing.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(host->inBackground());
    input.handle(window(SDL_WINDOWEVENT_RESTORED));
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(host->inBackground());
    // Being last in the list also shows that coming back to the foreground sent nothing more to
    // the listeners.
    EXPECT_EQ(seen.back(), "cancelled 0 50,720");
    input.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 480, 800));
    // A size change must also reach the Director, which would otherwise go on using the old window
    // size.
    EXPECT_EQ(eng::Director::instance().getWindowSize(), eng::Size(480, 800));

    EXPECT_FALSE(host->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit);
    EXPECT_TRUE(host->quitRequested());
}

TEST_F(SdlInputTest, BackgroundAndForegroundReachTheApplicationOncePerChange) {
    // The host calls the application it launched; launch the counting one.
    desktop::setAppFactory([] { return std::make_unique<CountingApp>(); });
    ASSERT_TRUE(host->launch());
    // The factory is shared by the whole program, so it is put back as soon as the application
    // exists.
    desktop::setAppFactory(nullptr);
    // The cast relies on the factory above, which makes a CountingApp.
    auto* app = static_cast<CountingApp*>(host->application());
    // Of the five calls, the second and the fourth repeat the current state and must not reach the
    // application. That leaves two calls for background and one for foreground.
    host->enterBackground();
    host->enterBackground();
    host->enterForeground();
    host->enterForeground();
    host->enterBackground();
    EXPECT_EQ(app->background, 2);
    EXPECT_EQ(app->foreground, 1);
    EXPECT_EQ(eng::Application::getInstance(), app);
}

TEST(WindowShake, QuickReversalsShakeAndSlowMovesDoNot) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> xs;  // x position at time t
        int shakes;
    };
    // Each case that must not shake fails on one point: the drag does not turn back, the small
    // swings cover 10 instead of 40, and the slow ones take 0.5 instead of 0.1 each. The first
    // case turns back three times, at 0.1, 0.2 and 0.3; the last goes on turning and must still
    // give one shake.
    const Case cases[] = {
        {"three quick swings", {{0, 0.0}, {40, 0.1}, {0, 0.2}, {40, 0.3}, {0, 0.4}}, 1},
        {"a plain drag", {{0, 0.0}, {40, 0.1}, {80, 0.2}, {120, 0.3}, {160, 0.4}}, 0},
        {"swings too small", {{0, 0.0}, {10, 0.1}, {0, 0.2}, {10, 0.3}, {0, 0.4}}, 0},
        {"swings too slow", {{0, 0.0}, {40, 0.5}, {0, 1.0}, {40, 1.5}, {0, 2.0}}, 0},
        {"a long shake counts once",
         {{0, 0.0}, {40, 0.1}, {0, 0.2}, {40, 0.3}, {0, 0.4}, {40, 0.5}, {0, 0.6}},
         1},
    };
    for (const Case& c : cases) {
        // A new detector for each case, so swings from one row cannot count towards the next.
        desktop::WindowShake shake;
        int n = 0;
        // moved() reports a shake on the move that completes it, so adding up its results gives
        // the number of shakes. The y position stays at 300, which leaves x alone to decide.
        for (auto& p : c.xs) n += shake.moved(p.first, 300, p.second);
        EXPECT_EQ(n, c.shakes) << c.what;
    }
}

}  // namespace
