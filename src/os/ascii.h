#pragma once

#include <QString>

// ASCII-only case folding: the program's names and keys compare this way; other characters exactly.
namespace os {

inline char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

inline bool equalsIgnoringAsciiCase(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode())) return false;
    return true;
}

}  // namespace os
