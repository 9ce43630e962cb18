#pragma once

#include <QSize>
#include <QWidget>

#include "ui/form.h"

// Gives the form's window (its client area with the menu bar, what the window system sizes) the size, in the
// normal state: the size a maximised window gets on a screen of that size less the window manager's title
// bar. The layer's geometry decides; Qt's window follows once its events have run.
inline void setWindowSize(ui::Form& form, QSize size) {
    form.setWindowState(ui::WindowState::Normal);
    const int menu = form.containerWidget()->y();
    form.setBounds(0, 0, size.width() + form.width() - form.clientWidth(),
                   size.height() - menu + form.height() - form.clientHeight());
}

// The window's size as the layer has it.
inline QSize windowSize(const ui::Form& form) {
    return QSize(form.clientWidth(), form.clientHeight() + form.containerWidget()->y());
}
