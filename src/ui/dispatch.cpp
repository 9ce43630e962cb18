#include "ui/dispatch.h"

#include "ui/application.h"
#include "ui/error.h"

namespace ui {

bool dispatch(const std::function<void()>& fn) noexcept {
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
