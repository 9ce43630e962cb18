#pragma once

#include <QString>

// Width and kana conversions of Japanese text, by our own tables.
namespace text {

// Full-width ASCII, the ideographic blank, katakana and their marks to half-width ("ガ" -> "ｶﾞ"); what has
// no half-width form (ヵ, hiragana, kanji, "㈱") stays.
QString toHalfWidth(const QString& t);
// ASCII, the blank and half-width katakana to full width, joining a following "ﾞ"/"ﾟ" ("ｶﾞ" -> "ガ").
QString toFullWidth(const QString& t);
// Hiragana to katakana.
QString toKatakana(const QString& t);
// Replaces every occurrence of `from`; ignoreCase folds ASCII letters only.
QString replaceAll(const QString& t, const QString& from, const QString& to, bool ignoreCase);

}  // namespace text
