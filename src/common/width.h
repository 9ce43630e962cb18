#pragma once

#include <QString>

// Width and kana conversions that the search dialogs apply to typed keys.
QString ToHalfWidth(const QString& t);
QString ToFullWidth(const QString& t);
QString ToKatakana(const QString& t);
