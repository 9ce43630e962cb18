#pragma once

#include <QStringList>

#include "ui/control.h"

class QPlainTextEdit;

namespace ui {

// A multi-line edit. With word wrap its lines are the lines it shows, as ui::measure::wrap gives them.
class Memo : public Control {
  public:
    Memo(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::Memo"); }

    // Lines joined with CR LF.
    QString text() const;
    void setText(const QString& t);
    QStringList lines() const;
    void setLines(const QStringList& lines);
    void clear() { setText({}); }
    void addLine(const QString& line);
    int lineCount() const { return int(lines().size()); }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r);
    bool wantReturns() const { return wantReturns_; }
    void setWantReturns(bool w) { wantReturns_ = w; }
    bool wantTabs() const { return wantTabs_; }
    void setWantTabs(bool w) { wantTabs_ = w; }

    NotifyEvent onChange;

    bool takesFocusOnClick() const override { return true; }
    bool takesCharacters() const override { return true; }
    bool wantsKey(int vk) const override;
    void userEdited();

  private:
    QPlainTextEdit* edit() const;
    QStringList raw_;  // the explicit lines
    bool wordWrap_ = true;
    bool readOnly_ = false;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

// A caption; with autoSize its width and height come from ui::measure.
class Label : public Control {
  public:
    Label(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::Label"); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    // A label that sizes itself breaks the lines of its caption that are wider than this (0: none), as a
    // wrapping edit breaks them, and is then as wide as its widest piece.
    int wrapWidth() const { return wrapWidth_; }
    void setWrapWidth(int px);
    // The lines it shows: the caption's, and the pieces of those it breaks.
    QStringList shownLines() const;
    bool transparent() const { return transparent_; }
    void setTransparent(bool t);

    bool windowed() const override { return false; }

  protected:
    void applyFont() override;
    void applyGeometry() override;
    bool fillsBackground() const override { return !transparent_ && Control::fillsBackground(); }

  private:
    void adjustSize();
    void showText();
    QString caption_;
    int wrapWidth_ = 0;
    bool autoSize_ = true;
    Alignment alignment_ = Alignment::Left;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

}  // namespace ui
