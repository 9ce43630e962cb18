#include "common/export_line.h"

namespace {

QString exportValue(QString t, bool comma, bool quote) {
    if (quote) {
        t.replace(u'"', QStringLiteral("\"\""));
        return u'"' + t + u'"';
    }
    if (!comma) {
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
