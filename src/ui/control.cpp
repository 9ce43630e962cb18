#include "ui/control.h"

#include <algorithm>
#include <unordered_map>

#include <QCursor>
#include <QWidget>

#include "ui/error.h"
#include "ui/form.h"
#include "ui/screen.h"

namespace ui {
namespace {

std::unordered_map<const QObject*, Control*>& widgetMap() {
    static std::unordered_map<const QObject*, Control*> map;
    return map;
}

Qt::CursorShape cursorShape(int c) {
    switch (c) {
        case -11:
            return Qt::WaitCursor;
        case -21:
            return Qt::PointingHandCursor;
        case -4:
            return Qt::IBeamCursor;
        case -12:
            return Qt::DragMoveCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

Control::Control(Control* parent, const QString& name, QWidget* widget)
    : Component(parent ? static_cast<Component*>(parent->form()) : nullptr, name),
      parent_(parent),
      widget_(widget) {
    widgetMap()[widget_] = this;
    widget_->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : widget_->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
    widget_->setMouseTracking(true);
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->tabList_.push_back(this);
        widget_->setParent(parent_->containerWidget());
        // Every control's constructor places its widget: Qt's own sizing of a widget shown before it was
        // placed (its size hint, measured in its font) is left out.
        widget_->setAttribute(Qt::WA_Resized);
        widget_->setVisible(true);
        applyFont();
        applyPalette();
    }
}

Control::~Control() {
    while (!children_.empty()) delete children_.back();
    if (parent_) {
        std::erase(parent_->children_, this);
        std::erase(parent_->tabList_, this);
    }
    widgetMap().erase(widget_);
    delete widget_;
}

Form* Control::form() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<Form*>(const_cast<Control*>(c));
}

bool Control::contains(const Control* c) const {
    for (; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

Control* Control::fromWidget(const QObject* w) {
    const auto& map = widgetMap();
    for (; w; w = w->parent()) {
        auto it = map.find(w);
        if (it != map.end()) return it->second;
    }
    return nullptr;
}

void Control::setBounds(int l, int t, int w, int h) {
    if (l == left_ && t == top_ && w == width_ && h == height_) return;
    const int oldCw = clientWidth(), oldCh = clientHeight();
    storeBounds(l, t, w, h);
    applyGeometry();
    if (parent_ && align_ != Align::None) parent_->realign();
    if (clientWidth() != oldCw || clientHeight() != oldCh) {
        realign();
        clientResized();
    }
    if (parent_) parent_->childChanged(this);
    // A hidden control takes no room.
    if (visible_) notifyContainers();
}

void Control::notifyContainers() {
    for (Control* c = parent_; c; c = c->parent_) c->descendantChanged();
}

void Control::storeBounds(int l, int t, int w, int h) {
    left_ = l;
    top_ = t;
    width_ = std::max(0, w);
    height_ = std::max(0, h);
}

void Control::applyGeometry() { widget_->setGeometry(left_, top_, width_, height_); }

void Control::setAlign(Align a) {
    if (align_ == a) return;
    align_ = a;
    if (parent_) parent_->realign();
    notifyContainers();
}

void Control::realign() {
    if (realigning_) return;
    realigning_ = true;
    int x0 = 0, y0 = 0, x1 = clientWidth(), y1 = clientHeight();
    auto place = [](Control* c, int l, int t, int w, int h) {
        if (c->left_ == l && c->top_ == t && c->width_ == w && c->height_ == h) return;
        const int oldCw = c->clientWidth(), oldCh = c->clientHeight();
        c->storeBounds(l, t, w, h);
        c->applyGeometry();
        if (c->clientWidth() != oldCw || c->clientHeight() != oldCh) {
            c->realign();
            c->clientResized();
        }
    };
    auto aligned = [this](Align a) {
        std::vector<Control*> v;
        for (Control* c : children_)
            if (c->align_ == a && c->visible_) v.push_back(c);
        return v;
    };
    for (Control* c : aligned(Align::Top)) {
        place(c, x0, y0, x1 - x0, c->height_);
        y0 += c->height_;
    }
    for (Control* c : aligned(Align::Bottom)) {
        place(c, x0, y1 - c->height_, x1 - x0, c->height_);
        y1 -= c->height_;
    }
    for (Control* c : aligned(Align::Left)) {
        place(c, x0, y0, c->width_, std::max(0, y1 - y0));
        x0 += c->width_;
    }
    for (Control* c : aligned(Align::Right)) {
        place(c, x1 - c->width_, y0, c->width_, std::max(0, y1 - y0));
        x1 -= c->width_;
    }
    const int hidden = hiddenClientWidth();
    for (Control* c : aligned(Align::Client)) {
        const int w = std::max(0, x1 - x0);
        place(c, x0, y0, c->scrollsItself() ? std::max(0, w - hidden) : w, std::max(0, y1 - y0));
    }
    realigning_ = false;
}

void Control::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    applyVisible();
    if (parent_ && align_ != Align::None) parent_->realign();
    if (parent_) parent_->childChanged(this);
    notifyContainers();
    if (!v) lostShowing();
}

void Control::applyVisible() { widget_->setVisible(visible_); }

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    widget_->setEnabled(e);
    if (!e) lostShowing();
}

void Control::lostShowing() {
    if (Form* f = form()) f->controlLostFocusability(this);
}

bool Control::showing() const {
    const Control* c = this;
    for (; c; c = c->parent_)
        if (!c->visible_) return false;
    return form() != nullptr;
}

void Control::initColor(Color c, bool parentColor) {
    color_ = c;
    parentColor_ = parentColor;
    applyPalette();
}

void Control::setColor(Color c) {
    color_ = c;
    parentColor_ = false;
    colorChanged();
}

void Control::setParentColor(bool p) {
    parentColor_ = p;
    colorChanged();
}

void Control::colorChanged() {
    applyPalette();
    for (Control* c : children_)
        if (c->parentColor_) c->colorChanged();
}

void Control::applyPalette() {
    // The widget's colours change only here: the same colours again leave it as it is (a control's own
    // colour after its class's default, a font change of the same colour, a container's colour set again).
    const Color background = parentColor_ && parent_ ? parent_->color() : color_;
    const Color text = fontColor();
    if (paletteApplied_ && background == appliedBackground_ && text == appliedText_ &&
        widget_->autoFillBackground() == fillsBackground())
        return;
    paletteApplied_ = true;
    appliedBackground_ = background;
    appliedText_ = text;
    QPalette p = widget_->palette();
    const QColor bg = background.toQColor();
    const QColor fg = text.toQColor();
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::Base, bg);
    p.setColor(QPalette::Button, bg);
    p.setColor(QPalette::WindowText, fg);
    p.setColor(QPalette::Text, fg);
    p.setColor(QPalette::ButtonText, fg);
    widget_->setPalette(p);
    widget_->setAutoFillBackground(fillsBackground());
}

const Font& Control::font() const { return parentFont_ && parent_ ? parent_->font() : font_; }

void Control::setFont(const Font& f) {
    font_ = f;
    parentFont_ = false;
    fontChanged();
}

void Control::setFontColor(Color c) {
    Font f = font();
    f.setColor(c);
    setFont(f);
}

void Control::setParentFont(bool p) {
    if (!p && parentFont_ && parent_) font_ = parent_->font();
    parentFont_ = p;
    fontChanged();
}

void Control::fontChanged() {
    applyFont();
    applyPalette();
    for (Control* c : children_)
        if (c->parentFont_) c->fontChanged();
}

void Control::applyFont() { widget_->setFont(font().toQFont()); }

QString Control::shortHint() const {
    const int bar = hint_.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint_ : hint_.left(bar);
}

QString Control::longHint() const {
    const int bar = hint_.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint_ : hint_.mid(bar + 1);
}

bool Control::showHint() const {
    if (parentShowHint_ && parent_) return parent_->showHint();
    return showHint_;
}

void Control::setShowHint(bool s) {
    showHint_ = s;
    parentShowHint_ = false;
}

void Control::setCursor(int c) {
    cursor_ = c;
    if (c == 0)
        widget_->unsetCursor();
    else
        widget_->setCursor(QCursor(cursorShape(c)));
}

int Control::tabOrder() const {
    if (!parent_ || !windowed()) return -1;
    int i = 0;
    for (Control* c : parent_->tabList_) {
        if (c == this) return i;
        if (c->windowed()) ++i;
    }
    return -1;
}

void Control::setTabOrder(int order) {
    if (!parent_ || !windowed()) return;
    auto& list = parent_->tabList_;
    std::erase(list, this);
    // Position among the windowed siblings.
    auto it = list.begin();
    for (int i = 0; it != list.end(); ++it) {
        if (!(*it)->windowed()) continue;
        if (i == order) break;
        ++i;
    }
    list.insert(it, this);
}

bool Control::canFocus() const {
    const Form* f = form();
    if (!f || !f->visible() || !windowed()) return false;
    for (const Control* c = this; c && c != f; c = c->parent_)
        if (!c->visible_ || !c->enabled_) return false;
    return true;
}

void Control::setFocus() {
    if (!canFocus()) throw Error(QStringLiteral("cannot focus a disabled or invisible control"));
    form()->focusControl(this, FocusCause::Code);
}

bool Control::focused() const { return Screen::instance().activeControl() == this; }

void Control::repaint() { widget_->repaint(); }

bool Control::wantsKey(int) const { return false; }

void Control::setImeMode(ImeMode m) {
    imeMode_ = m;
    QWidget* w = focusWidget();
    if (m == ImeMode::Closed) {
        w->setAttribute(Qt::WA_InputMethodEnabled, false);
        w->setInputMethodHints(w->inputMethodHints() | Qt::ImhLatinOnly);
    } else if (m != ImeMode::NoControl) {
        w->setAttribute(Qt::WA_InputMethodEnabled, true);
        w->setInputMethodHints(w->inputMethodHints() & ~Qt::ImhLatinOnly);
    }
}

}  // namespace ui
