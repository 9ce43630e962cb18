#include "ui/status_bar.h"

#include <QLabel>
#include <QProgressBar>

namespace ui {

StatusBar::StatusBar(Control* parent, const QString& name) : Control(parent, name, new QWidget) {
    label_ = new QLabel(widget_);
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    initColor(colors::ButtonFace, false);
    setAlign(Align::Bottom);
    setBounds(0, 0, 200, 19);
}

void StatusBar::setSimpleText(const QString& t) {
    text_ = t;
    label_->setText(t);
}

void StatusBar::clientResized() { label_->setGeometry(3, 0, std::max(0, width() - 6), height()); }

ProgressBar::ProgressBar(Control* parent, const QString& name) : Control(parent, name, new QProgressBar) {
    auto* p = static_cast<QProgressBar*>(widget_);
    p->setTextVisible(false);
    p->setRange(0, 100);
    setBounds(0, 0, 150, 17);
}

void ProgressBar::setMin(int v) {
    min_ = v;
    static_cast<QProgressBar*>(widget_)->setMinimum(v);
}

void ProgressBar::setMax(int v) {
    max_ = v;
    static_cast<QProgressBar*>(widget_)->setMaximum(v);
}

void ProgressBar::setPosition(int v) {
    position_ = std::clamp(v, min_, max_);
    static_cast<QProgressBar*>(widget_)->setValue(position_);
    widget_->repaint();
}

}  // namespace ui
