#pragma once

#include <functional>

#include "ui/control.h"

class QLineEdit;

namespace ui {

// A single-line edit. onChange fires synchronously whenever the text really changes (typing, paste, input
// method or setText) and never when the new text equals the old; the comparison is the layer's own.
class Edit : public Control {
  public:
    Edit(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("TEdit"); }

    const QString& text() const { return text_; }
    // Runs onChange, unwrapped, when the text differs. Text set by code is never cut to maxLength.
    void setText(const QString& t);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r);
    // Limits what the user adds (typed, pasted, committed by an input method: what fits is taken), in
    // characters; 0 is no limit.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }
    // The user's name of what the edit holds (its label on screen), used in messages about its value.
    const QString& fieldLabel() const { return fieldLabel_; }
    void setFieldLabel(const QString& l) { fieldLabel_ = l; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    // Typed non-digits are refused after the key-press chain; code writes and paste are accepted.
    bool digitsOnly() const { return digitsOnly_; }
    void setDigitsOnly(bool d) { digitsOnly_ = d; }
    // A number edit: Enter in it and leaving it with a text that does not read as a number (`number()`) are
    // refused, and the text stays to be corrected.
    bool numberEntry() const { return numberEntry_; }
    void setNumberEntry(bool n) { numberEntry_ = n; }
    // The text read as a number as the user writes one (`text::readNumber`: commas, "▲"), a blank text as 0.
    // A text that does not read is refused with the sentence that names fieldLabel() (a db::Error of the
    // engine's conversion code, so the error display words it like a cell's).
    double number() const;
    // Whether number() reads the text.
    bool holdsNumber() const;
    // Of a number edit that is not read-only: number(), refusing a text that does not read.
    void refuseUnreadNumber() const;
    // Entering by Tab or by code selects all; a mouse click places the caret.
    bool autoSelect() const { return autoSelect_; }
    void setAutoSelect(bool a) { autoSelect_ = a; }
    int selStart() const;
    void setSelStart(int s);
    int selLength() const;
    void setSelLength(int n);
    QString selText() const;
    void selectAll();
    bool modified() const { return modified_; }
    void setModified(bool m) { modified_ = m; }
    // While the edit does not have the focus, the rule may show another text in place of its text (a figure
    // too long for the box): it gives that text, or an empty one to show the text as it is. text() stays the
    // text; with the focus the edit shows the text, to be read or typed over.
    void setShownInPlace(std::function<QString(const QString&)> rule);
    // The text the box shows: the text, or what the rule shows in place of it.
    QString shownText() const;

    NotifyEvent onChange;

    bool takesFocusOnClick() const override { return true; }
    bool takesCharacters() const override { return true; }
    void focusEntering(FocusCause cause) override;
    void focusLeaving() override;
    // Layer internals: the Qt line edit reports a user edit.
    void userEdited();

  protected:
    Edit(Control* parent, const QString& name, QLineEdit* widget);
    QLineEdit* line() const;
    // Stores a new text in the widget and the layer without events.
    void showText(const QString& t);
    // Runs when the shown text changed; plain edits raise onChange.
    virtual void textChanged();
    QString text_;

  private:
    void init();
    void showShownText();
    bool readOnly_ = false;
    int maxLength_ = 0;
    QString fieldLabel_;
    Alignment alignment_ = Alignment::Left;
    bool digitsOnly_ = false;
    bool numberEntry_ = false;
    bool autoSelect_ = true;
    bool modified_ = false;
    std::function<QString(const QString&)> shownInPlace_;
};

// A numeric edit: right-aligned; its value is the text read as a number.
class NumberEdit : public Edit {
  public:
    NumberEdit(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::NumberEdit"); }
    // The value of the text, 0 when it is not a number.
    double value() const;
    void setValue(double v);
};

}  // namespace ui
