#pragma once
// The platform's application base class: the one object of the process the
// host (the desktop program, later a phone's glue) calls at its lifecycle
// points. The game derives its application object from it. Constructing one
// records it as the shared application; destroying it clears the record.
// Main thread only.
#include <functional>
#include <string>

namespace eng {

class Application {
public:
    // Creates the host's view (window) with this name; installed by the host.
    using ViewFactory = std::function<void(const std::string& name)>;

    // Asserts when another application is alive: there is one per process.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The shared application, or null before one is made.
    static Application* getInstance();

    // The host calls this once, when the view can be created. Return false
    // when launching failed (the host then ends the program).
    virtual bool applicationDidFinishLaunching() = 0;
    // The app goes to the background (window minimised or unfocused).
    virtual void applicationDidEnterBackground() {}
    // The app comes back to the foreground.
    virtual void applicationWillEnterForeground() {}

    // ---- the host's view ----
    // True once createView ran (or the host made its view on its own).
    static bool hasView();
    // Asks the host for its view under name; does nothing when there is one
    // already or no host installed a factory (tests).
    static void createView(const std::string& name);
    // The name the view was created with ("" when none).
    static const std::string& getViewName();
    // Host plumbing: the factory createView calls, and "a view exists now".
    static void setViewFactory(ViewFactory factory);
    static void setHasView(bool has, const std::string& name = "");
};

}  // namespace eng
