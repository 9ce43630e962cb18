#pragma once

#include <optional>

#include <QString>

namespace ui {
class Form;
}

namespace cover {

// The program's dialog of that name; null when it was not created.
ui::Form* dialogNamed(const char* name);
// The stock-phrase list of that id, placed at the screen point given; null without the dialog.
ui::Form* phraseList(const QString& listId, int left, int top);
// Shows the dialog modally: true when it closed with OK; false without a dialog.
bool shownOk(ui::Form* dialog);

// The construction name a stock phrase gives for a customer: the phrase alone for a company name (one
// holding a company word), else the customer's name, " 様 " and the phrase; nothing (write nothing) when
// both are empty.
std::optional<QString> constructionNameFor(const QString& customer, const QString& phrase);

// The customer's name as the cover shows it: the first name line, and the second after one blank.
QString customerDisplayName(const QString& name01, const QString& name02);

// The major work-type code a picked work type writes into a line's BL_KUBUN: the list's code (major × 100
// + minor) modulo 100.
int workTypeMajorOf(int code);

}  // namespace cover
