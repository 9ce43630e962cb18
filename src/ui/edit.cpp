#include "ui/edit.h"

#include <algorithm>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include "db/error.h"
#include "os/cp932.h"
#include "os/numbers.h"
#include "ui/dispatch.h"
#include "ui/error_text.h"
#include "ui/trace.h"

namespace ui {
namespace {

bool refused(const Edit* e, QChar c) {
    if (!e->digitsOnly() || c.unicode() < 32) return false;
    return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The Qt line edit: refuses typed non-digits of digits-only edits.
class LineWidget : public QLineEdit {
  public:
    explicit LineWidget(Edit* owner) : owner_(owner) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString t = e->text();
        if (t.size() == 1 && refused(owner_, t[0])) return;
        QLineEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (!owner_->digitsOnly() || e->commitString().isEmpty()) return QLineEdit::inputMethodEvent(e);
        QString kept;
        for (QChar c : e->commitString())
            if (!refused(owner_, c)) kept += c;
        QInputMethodEvent changed(e->preeditString(), e->attributes());
        changed.setCommitString(kept, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&changed);
    }

  private:
    Edit* owner_;
};

// The length limit applies to what the user adds, typed, pasted or committed by an input method alike: what
// would pass it is cut from the end of the text just added (which ends at the caret), so what fits is taken.
// A longer text set by code may still be shortened.
class LengthValidator : public QValidator {
  public:
    LengthValidator(Edit* owner, QLineEdit* line) : QValidator(line), owner_(owner) {}
    State validate(QString& input, int& caret) const override {
        const int max = owner_->maxLength();
        const int size = int(input.size());
        const int added = size - int(owner_->text().size());
        if (max <= 0 || size <= max || added <= 0) return Acceptable;
        const int cut = std::min(size - max, added);
        if (caret < cut) return Invalid;
        input.remove(caret - cut, cut);
        caret -= cut;
        return Acceptable;
    }

  private:
    Edit* owner_;
};

}  // namespace

Edit::Edit(Control* parent, const QString& name) : Control(parent, name, new LineWidget(this)) { init(); }

Edit::Edit(Control* parent, const QString& name, QLineEdit* widget) : Control(parent, name, widget) {
    init();
}

void Edit::init() {
    tabStop_ = true;
    initColor(colors::Window, false);
    line()->setValidator(new LengthValidator(this, line()));
    QObject::connect(line(), &QLineEdit::textChanged, line(), [this] { userEdited(); });
    setBounds(0, 0, 121, 21);
}

QLineEdit* Edit::line() const { return static_cast<QLineEdit*>(widget_); }

void Edit::setText(const QString& t) {
    if (t == text_) return;
    showText(t);
    textChanged();
}

void Edit::showText(const QString& t) {
    text_ = t;
    showShownText();
}

QString Edit::shownText() const {
    if (!shownInPlace_ || focused()) return text_;
    const QString shown = shownInPlace_(text_);
    return shown.isEmpty() ? text_ : shown;
}

void Edit::showShownText() {
    const QString shown = shownText();
    if (line()->text() == shown) return;
    QSignalBlocker block(line());
    line()->setText(shown);
}

void Edit::setShownInPlace(std::function<QString(const QString&)> rule) {
    shownInPlace_ = std::move(rule);
    showShownText();
}

void Edit::textChanged() { raise(*this, "onChange", onChange, this); }

void Edit::userEdited() {
    QString t = line()->text();
    const QString mapped = text::toWindowsForms(t);
    if (refuseUnstorable(mapped, fieldLabel_)) {
        // A pasted text the database cannot store leaves the edit as it was.
        const int pos = line()->cursorPosition() - int(t.size() - text_.size());
        QSignalBlocker block(line());
        line()->setText(text_);
        line()->setCursorPosition(std::clamp(pos, 0, int(text_.size())));
        return;
    }
    if (mapped != t) {
        const int pos = line()->cursorPosition();
        QSignalBlocker block(line());
        line()->setText(mapped);
        line()->setCursorPosition(pos);
        t = mapped;
    }
    if (t == text_) return;
    text_ = t;
    modified_ = true;
    dispatch([this] { textChanged(); });
}

void Edit::setReadOnly(bool r) {
    readOnly_ = r;
    line()->setReadOnly(r);
}

void Edit::setAlignment(Alignment a) {
    alignment_ = a;
    const Qt::Alignment q = a == Alignment::Right    ? Qt::AlignRight
                            : a == Alignment::Center ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
    line()->setAlignment(q | Qt::AlignVCenter);
}

int Edit::selStart() const {
    return line()->hasSelectedText() ? line()->selectionStart() : line()->cursorPosition();
}

void Edit::setSelStart(int s) {
    line()->deselect();
    line()->setCursorPosition(s);
}

int Edit::selLength() const { return line()->hasSelectedText() ? int(line()->selectedText().size()) : 0; }

void Edit::setSelLength(int n) { line()->setSelection(selStart(), n); }

QString Edit::selText() const { return line()->selectedText(); }

void Edit::selectAll() { line()->selectAll(); }

void Edit::focusEntering(FocusCause cause) {
    if (shownInPlace_) {
        QSignalBlocker block(line());
        line()->setText(text_);
    }
    if (autoSelect_ && cause != FocusCause::Mouse) selectAll();
}

void Edit::focusLeaving() {
    refuseUnreadNumber();
    if (shownInPlace_) {
        // The focus is still here while the control is left: the rule's text is shown as if it were gone.
        const QString shown = shownInPlace_(text_);
        QSignalBlocker block(line());
        line()->setText(shown.isEmpty() ? text_ : shown);
    }
}

void Edit::refuseUnreadNumber() const {
    if (numberEntry_ && !readOnly_) number();
}

bool Edit::holdsNumber() const { return text_.trimmed().isEmpty() || text::readNumber(text_); }

double Edit::number() const {
    if (text_.trimmed().isEmpty()) return 0.0;
    if (const std::optional<double> v = text::readNumber(text_)) return *v;
    throw db::Error::unreadable(text_, db::ValueKind::Number).withFieldLabel(fieldLabel_);
}

NumberEdit::NumberEdit(Control* parent, const QString& name) : Edit(parent, name) {
    setAlignment(Alignment::Right);
}

double NumberEdit::value() const { return text::strToFloat(text()).value_or(0.0); }

void NumberEdit::setValue(double v) { setText(text::floatToStr(v)); }

}  // namespace ui
