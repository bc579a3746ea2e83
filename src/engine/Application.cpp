/*
 * Records the one live application and, apart from it, the state of the host's view. The host
 * installs a factory, and createView runs it unless a view already exists.
 */
#include "engine/Application.h"

#include <cassert>

namespace eng {

namespace {

Application* g_instance = nullptr;

struct ViewState {
    Application::ViewFactory factory;
    bool has = false;
    std::string name;
};

ViewState& view() {
    // Built on first use, so the host can install its factory before an Application is
    // constructed.
    static ViewState state;
    return state;
}

}  // namespace

Application::Application() {
    assert(g_instance == nullptr && "only one eng::Application may exist; destroy the old one first");
    g_instance = this;
}

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
    return g_instance;
}

bool Application::hasView() {
    return view().has;
}

void Application::createView(const std::string& name) {
    ViewState& v = view();
    if (v.has || !v.factory) return;
    v.factory(name);
    // Set after the factory returns, so hasView() is still false inside it unless the factory
    // calls setHasView.
    v.has = true;
    v.name = name;
}

const std::string& Application::getViewName() {
    return view().name;
}

void Application::setViewFactory(ViewFactory factory) {
    view().factory = std::move(factory);
}

void Application::setHasView(bool has, const std::string& name) {
    view().has = has;
    view().name = has ? name : std::string();
}

}  // namespace eng
