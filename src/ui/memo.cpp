#include "ui/memo.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "os/cp932.h"
#include "ui/dispatch.h"
#include "ui/error_text.h"
#include "ui/key.h"
#include "ui/measure.h"
#include "ui/trace.h"

namespace ui {

Memo::Memo(Control* parent, const QString& name) : Control(parent, name, new QPlainTextEdit) {
    tabStop_ = true;
    initColor(colors::Window, false);
    edit()->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QObject::connect(edit(), &QPlainTextEdit::textChanged, edit(), [this] { userEdited(); });
    setBounds(0, 0, 185, 89);
}

QPlainTextEdit* Memo::edit() const { return static_cast<QPlainTextEdit*>(widget_); }

QString Memo::text() const { return raw_.join(QStringLiteral("\r\n")); }

void Memo::setText(const QString& t) {
    QStringList lines = t.isEmpty() ? QStringList() : measure::splitLines(t);
    if (lines == raw_) return;
    raw_ = lines;
    {
        QSignalBlocker block(edit());
        edit()->setPlainText(raw_.join(QLatin1Char('\n')));
    }
    raise(*this, "onChange", onChange, this);
}

QStringList Memo::lines() const {
    if (!wordWrap_) return raw_;
    if (raw_.isEmpty()) return {};
    return measure::wrap(text(), font(), width());
}

void Memo::setLines(const QStringList& lines) { setText(lines.join(QStringLiteral("\r\n"))); }

void Memo::addLine(const QString& line) {
    QStringList l = raw_;
    l << line;
    if (raw_.isEmpty() && line.isEmpty()) {
        raw_ = l;  // one empty line
        QSignalBlocker block(edit());
        edit()->setPlainText(QString());
        raise(*this, "onChange", onChange, this);
        return;
    }
    setLines(l);
}

void Memo::setWordWrap(bool w) {
    wordWrap_ = w;
    edit()->setLineWrapMode(w ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::setReadOnly(bool r) {
    readOnly_ = r;
    edit()->setReadOnly(r);
}

bool Memo::wantsKey(int vk) const {
    return (vk == Key::Return && wantReturns_) || (vk == Key::Tab && wantTabs_);
}

void Memo::userEdited() {
    const QString shown = edit()->toPlainText();
    const QString mapped = text::toWindowsForms(shown);
    if (refuseUnstorable(mapped, {})) {
        // A pasted text the database cannot store leaves the memo as it was.
        QSignalBlocker block(edit());
        edit()->setPlainText(raw_.join(QLatin1Char('\n')));
        edit()->moveCursor(QTextCursor::End);
        return;
    }
    if (mapped != shown) {
        QSignalBlocker block(edit());
        QTextCursor c = edit()->textCursor();
        const int pos = c.position();
        edit()->setPlainText(mapped);
        c = edit()->textCursor();
        c.setPosition(pos);
        edit()->setTextCursor(c);
    }
    const QStringList lines = mapped.isEmpty() ? QStringList() : mapped.split(QLatin1Char('\n'));
    if (lines == raw_) return;
    raw_ = lines;
    dispatch([this] { raise(*this, "onChange", onChange, this); });
}

Label::Label(Control* parent, const QString& name) : Control(parent, name, new QLabel) {
    auto* l = static_cast<QLabel*>(widget_);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    initColor(colors::ButtonFace, true);
    setBounds(0, 0, 0, 0);
    adjustSize();
}

void Label::setCaption(const QString& c) {
    caption_ = c;
    showText();
    adjustSize();
}

void Label::setWrapWidth(int px) {
    wrapWidth_ = std::max(0, px);
    showText();
    adjustSize();
}

QStringList Label::shownLines() const {
    return autoSize_ && !wordWrap_ && wrapWidth_ > 0 ? measure::wrapToWidth(caption_, font(), wrapWidth_)
                                                     : measure::splitLines(caption_);
}

// The widget shows the lines with breaks of its own where the label breaks them.
void Label::showText() { static_cast<QLabel*>(widget_)->setText(shownLines().join(QLatin1Char('\n'))); }

void Label::setAutoSize(bool a) {
    autoSize_ = a;
    showText();
    adjustSize();
}

void Label::adjustSize() {
    if (!autoSize_ || wordWrap_) return;
    int w = 0;
    const QStringList lines = shownLines();
    for (const QString& l : lines) w = std::max(w, measure::width(l, font()));
    setBounds(left(), top(), w, measure::lineHeight(font()) * int(lines.size()));
}

void Label::applyFont() {
    Control::applyFont();
    if (wrapWidth_ > 0) showText();
    adjustSize();
    applyGeometry();
}

// The substitute fonts are taller than the originals: the widget gets the room they need, placed so that the
// baseline stands where the original font's would (seven eighths of the pixel height down).
void Label::applyGeometry() {
    const QFontMetrics fm(font().toQFont());
    const int shift = std::max(0, fm.ascent() - (font().pixelHeight() * 7 + 4) / 8);
    const int lines = std::max<int>(1, int(shownLines().size()));
    const int h = std::max(height() + shift, shift + fm.height() * lines);
    const int extra = autoSize_ && alignment_ == Alignment::Left ? fm.averageCharWidth() / 2 : 0;
    widget_->setGeometry(left(), top() - shift, width() + extra, h);
}

void Label::setAlignment(Alignment a) {
    alignment_ = a;
    const Qt::Alignment h = a == Alignment::Right    ? Qt::AlignRight
                            : a == Alignment::Center ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
    static_cast<QLabel*>(widget_)->setAlignment(h | Qt::AlignTop);
}

void Label::setWordWrap(bool w) {
    wordWrap_ = w;
    static_cast<QLabel*>(widget_)->setWordWrap(w);
    showText();
    adjustSize();
}

void Label::setTransparent(bool t) {
    transparent_ = t;
    widget_->setAutoFillBackground(fillsBackground());
}

}  // namespace ui
