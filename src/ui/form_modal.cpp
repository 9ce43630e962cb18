// Modal showings of forms.
#include <QWidget>

#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/form_widget.h"
#include "ui/modal_driver.h"
#include "ui/screen.h"
#include "ui/trace.h"

namespace ui {

int Form::showModal() {
    if (visible()) throw Error(QStringLiteral("cannot make a visible window modal"));
    Application* app = Application::instance();
    if (!app) throw Error(QStringLiteral("no application"));
    Screen& screen = Screen::instance();
    Form* previous = screen.activeForm();

    modalResult_ = 0;
    modal_ = true;
    window_->setWindowModality(Qt::ApplicationModal);
    beginShowing();
    if (visible()) {
        bool forced = false;
        for (;;) {
            if (modalResult_ == 0 && !app->modalDriver().awaitResult(*this)) forced = true;
            if (modalResult_ == 0 || app->terminated()) {
                if (modalResult_ == 0) modalResult_ = ModalResult::Cancel;
                forced = true;
            }
            if (forced || closeModal()) break;
        }
    } else if (modalResult_ == 0) {
        modalResult_ = ModalResult::Cancel;  // hidden inside onShow
    } else {
        closeModal();
        if (modalResult_ == 0) modalResult_ = ModalResult::Cancel;
    }
    const int result = modalResult_;
    app->modalDriver().modalEnded(*this);
    // The previous form's active control gets the real focus back without events.
    const bool back = previous && previous != this && previous->visible();
    if (back) previous->cursorControl_ = previous->activeControl_;
    endShowing();
    if (back) {
        screen.setActiveForm(previous);
        previous->mirrorFocus();
    }
    return result;
}

bool Form::closeModal() {
    const bool ok = dispatch([this] {
        bool canClose = true;
        raise(*this, "onCloseQuery", onCloseQuery, this, canClose);
        CloseAction action = canClose ? CloseAction::Hide : CloseAction::None;
        if (canClose) raise(*this, "onClose", onClose, this, action);
        if (action == CloseAction::None) modalResult_ = 0;
    });
    if (!ok) modalResult_ = 0;
    return modalResult_ != 0;
}

void Form::endShowing() {
    modal_ = false;
    hide();
    window_->setWindowModality(Qt::NonModal);
}

}  // namespace ui
