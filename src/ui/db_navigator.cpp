#include "ui/db_navigator.h"

#include <QToolButton>

#include "db/dataset.h"
#include "ui/dispatch.h"
#include "ui/trace.h"

namespace ui {
namespace {

constexpr const char* kGlyphs[] = {"|<", "<", ">", ">|"};

}  // namespace

DbNavigator::DbNavigator(Control* parent, const QString& name) : Control(parent, name, new QWidget) {
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(widget_);
        b->setText(QString::fromLatin1(kGlyphs[i]));
        b->setFocusPolicy(Qt::NoFocus);
        const auto which = NavButton(i);
        QObject::connect(b, &QToolButton::clicked, b, [this, which] {
            dispatch([this, which] {
                if (enabled() && showing()) btnClick(which);
            });
        });
        buttons_[i] = b;
    }
    auto update = [this](db::DataLink&) { updateButtons(); };
    link_.onActiveChanged = update;
    link_.onDataSetChanged = update;
    link_.onScrolled = update;
    setBounds(0, 0, 100, 25);
    updateButtons();
}

DbNavigator::~DbNavigator() {
    link_.onActiveChanged = nullptr;
    link_.setDataSource(nullptr);
}

void DbNavigator::setDataSource(db::DataSource* s) { link_.setDataSource(s); }

void DbNavigator::setHint(NavButton b, const QString& hint) { buttons_[int(b)]->setToolTip(hint); }

QString DbNavigator::buttonHint(NavButton b) const { return buttons_[int(b)]->toolTip(); }

void DbNavigator::clientResized() {
    const int w = width() / 4;
    for (int i = 0; i < 4; ++i) buttons_[i]->setGeometry(i * w, 0, i == 3 ? width() - 3 * w : w, height());
}

void DbNavigator::updateButtons() {
    db::Dataset* ds = link_.dataset();
    const bool on = link_.active();
    buttons_[0]->setEnabled(on && !ds->bof());
    buttons_[1]->setEnabled(on && !ds->bof());
    buttons_[2]->setEnabled(on && !ds->eof());
    buttons_[3]->setEnabled(on && !ds->eof());
}

void DbNavigator::btnClick(NavButton b) {
    db::Dataset* ds = link_.dataset();
    if (!ds || !link_.active()) return;
    raise(*this, "onBeforeAction", onBeforeAction, this, b);
    switch (b) {
        case NavButton::First:
            ds->first();
            break;
        case NavButton::Prior:
            ds->prior();
            break;
        case NavButton::Next:
            ds->next();
            break;
        case NavButton::Last:
            ds->last();
            break;
    }
    raise(*this, "onButtonClick", onButtonClick, this, b);
}

}  // namespace ui
