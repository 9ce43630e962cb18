#include "common/width.h"

#include "os/width.h"

QString ToHalfWidth(const QString& t) { return text::toHalfWidth(t); }
QString ToFullWidth(const QString& t) { return text::toFullWidth(t); }
QString ToKatakana(const QString& t) { return text::toKatakana(t); }
