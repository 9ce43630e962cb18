#include "common/export_line.h"

#include <algorithm>

namespace {

QString exportValue(QString t, bool comma, bool quote) {
    if (quote) {
        t.replace(u'"', QStringLiteral("\"\""));
        return u'"' + t + u'"';
    }
    // Only a text that holds one of them is changed (and so copied).
    if (!comma && std::any_of(t.cbegin(), t.cend(),
                              [](QChar ch) { return ch == u'\t' || ch == u'\r' || ch == u'\n'; })) {
        for (QChar& ch : t)
            if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
    }
    return t;
}

}  // namespace

QString exportLine(const QStringList& texts, bool comma, bool quote) {
    QString line;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) line += comma ? u',' : u'\t';
        line += exportValue(texts[i], comma, quote);
    }
    return line;
}
