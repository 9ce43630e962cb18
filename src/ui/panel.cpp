#include "ui/panel.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/trace.h"

namespace ui {

Panel::Panel(Control* parent, const QString& name) : Control(parent, name, new QFrame) {
    auto* f = static_cast<QFrame*>(widget_);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    initColor(colors::ButtonFace, false);
    setBounds(0, 0, 185, 41);
}

void Panel::setCaption(const QString& c) {
    caption_ = c;
    auto* label = widget_->findChild<QLabel*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(widget_);
        label->setObjectName(QStringLiteral("caption"));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    label->setText(c);
    label->setGeometry(0, 0, width(), height());
    label->lower();
    label->show();
}

void Panel::clientResized() {
    if (auto* label = widget_->findChild<QLabel*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly))
        label->setGeometry(0, 0, width(), height());
    raise(*this, "onResize", onResize, this);
}

void Panel::setNarrowestWidth(int w) {
    if (w == narrowestWidth_) return;
    narrowestWidth_ = w;
    notifyContainers();
}

void Panel::setBevelOuter(Bevel b) {
    bevel_ = b;
    auto* f = static_cast<QFrame*>(widget_);
    f->setFrameStyle(b == Bevel::None
                         ? QFrame::NoFrame
                         : QFrame::Panel | (b == Bevel::Raised ? QFrame::Raised : QFrame::Sunken));
}

ToolBar::ToolBar(Control* parent, const QString& name) : Control(parent, name, new QWidget) {
    initColor(colors::ButtonFace, false);
    setAlign(Align::Top);
    setBounds(0, 0, 150, 29);
}

void ToolBar::setButtonHeight(int h) {
    buttonHeight_ = h;
    arrange();
}

void ToolBar::arrange() {
    if (arranging_) return;
    arranging_ = true;
    int x = 0;
    for (Control* c : children()) {
        if (!c->visible()) continue;
        c->setBounds(x, 0, c->width(), c->height());
        x += c->width();
    }
    arranging_ = false;
}

}  // namespace ui
