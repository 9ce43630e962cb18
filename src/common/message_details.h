#pragma once

#include <QString>

// The details of the message that the message box "確認" shows now or showed last (an engine's text, kept
// behind its "詳細" button); empty when it has none. The button is the box's "DetailsButton", the memo that
// it opens below the buttons "DetailsMemo".
const QString& messageBoxDetails();
