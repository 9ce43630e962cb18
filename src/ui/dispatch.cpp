#include "ui/dispatch.h"

#include "ui/application.h"
#include "ui/error.h"

namespace ui {
namespace {

thread_local int gDispatches = 0;

struct Dispatching {
    Dispatching() { ++gDispatches; }
    ~Dispatching() { --gDispatches; }
};

}  // namespace

bool commandUnderWay() { return gDispatches > 0; }

bool dispatch(const std::function<void()>& fn) noexcept {
    const Dispatching running;
    try {
        fn();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const std::exception& e) {
        if (Application* app = Application::instance()) app->showException(e);
        return false;
    } catch (...) {
        if (Application* app = Application::instance())
            app->showException(std::runtime_error("Unknown error"));
        return false;
    }
}

}  // namespace ui
