#include "common/export_line.h"

QString exportLine(const QStringList& texts, bool comma, bool quote) {
    qsizetype size = texts.size();
    for (const QString& t : texts) size += t.size() + (quote ? 2 : 0);
    QString line;
    line.reserve(size);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) line += comma ? u',' : u'\t';
        const QString& t = texts[i];
        if (quote) {
            line += u'"';
            for (QChar ch : t) {
                if (ch == u'"') line += u'"';
                line += ch;
            }
            line += u'"';
            continue;
        }
        const qsizetype start = line.size();
        line += t;
        if (comma) continue;
        // The copy in the line is changed, never the field's text.
        for (qsizetype k = start; k < line.size(); ++k) {
            const QChar ch = line.at(k);
            if (ch == u'\t' || ch == u'\r' || ch == u'\n') line[k] = u' ';
        }
    }
    return line;
}
