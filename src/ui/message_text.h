#pragma once

#include <memory>

#include <QMessageBox>
#include <QString>

namespace ui {

// A message with a part for whoever supports the installation (an engine's or a library's own text): the
// boxes show `text` and keep `details` behind their 詳細 button. The result stays one string, so messages
// that hold details can be joined and prefixed as plain texts, and thrown and caught again; each part keeps
// its details. ui::errorMessage makes every database error so.
QString withDetails(const QString& text, const QString& details);

struct MessageParts {
    QString text;  // what the box reads: every part without its details ("処理を続けられませんでした。" for
                   // details alone)
    QString details;  // the details of every part, in order; empty when none
};
// The one place that takes a message apart, for every box.
MessageParts splitDetails(const QString& message);

// The message as one plain text: the box's text, then the details below it.
QString plainMessage(const QString& message);

// A box of Qt's own for a message: its text without the details, which stay behind the "詳細" button, and
// at least as wide as the text's longest line (within the screen), so that a sentence is not broken in the
// middle of a word.
std::unique_ptr<QMessageBox> messageBox(QMessageBox::Icon icon, const QString& caption,
                                        const QString& message, QWidget* owner);

}  // namespace ui
