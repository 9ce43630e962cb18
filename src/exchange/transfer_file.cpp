#include "exchange/transfer_file.h"

#include <algorithm>

#include "exchange/cover_text_block.h"

namespace exchange {

namespace {

// Fields of a record that the reader takes back, by how it reads them.
constexpr int kMinRecordFields = 30;
const int kTexts[] = {8, 9, 10, 11, 12, 29};
const int kNumbers[] = {13, 14, 15, 16, 17, 18, 21};
const int kNullableWholeNumbers[] = {22, 23, 26};

bool allDigits(const QString& t) {
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

LineRow recordRow(const RecordFields& fields, int fileLine) {
    LineRow row;
    row.fileLine = fileLine;
    for (int i = 0; i <= 7; ++i) row.values[i] = int64_t{wholeNumberOf(fields[i])};
    for (int i : kTexts)
        if (!fields[i].isEmpty()) row.values[i] = fields[i].toString();
    for (int i : kNumbers) row.values[i] = numberField(fields[i], fileLine, recordColumns()[i]);
    for (int i : kNullableWholeNumbers)
        if (!fields[i].isEmpty()) row.values[i] = int64_t{wholeNumberOf(fields[i])};
    return row;
}

LineRow transferRow(const QString& line, int fileLine) {
    return recordRow(splitRecord(line, fileLine, kMinRecordFields), fileLine);
}

}  // namespace

QString numberDigits(const QString& number) {
    QString out;
    for (QChar c : number)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

QStringList transferRecordLines(const QStringList& lines, bool longForm) {
    const int cover = longForm ? kCoverLinesLong : kCoverLinesShort;
    return lines.mid(cover);
}

TransferContent parseTransferFile(const QStringList& lines, bool longForm, bool lastLineEnded) {
    const int coverLines = longForm ? kCoverLinesLong : kCoverLinesShort;
    if (lines.size() < coverLines)
        throw ImportError(QStringLiteral(u"表紙の行が足りません（%1行必要なところ%2行です）。")
                              .arg(coverLines)
                              .arg(lines.size()));
    const QString cutShort = QStringLiteral(u"ファイルが途中で切れている可能性があります。");
    if (!lastLineEnded)
        throw ImportError(QStringLiteral(u"%1行目の終わりに改行がありません。").arg(lines.size()) + cutShort);
    TransferContent out;
    out.cover = lines.mid(0, coverLines);
    if (!allDigits(out.cover[0])) out.cover[0].clear();
    int first = coverLines;
    if (first < lines.size() && lines[first].section(QLatin1Char('\t'), 0, 0) == QLatin1String("CNT")) ++first;
    qsizetype mostFields = 0;
    for (int i = first; i < lines.size(); ++i) {
        checkFieldCount(lines[i], i + 1, kMinRecordFields);
        const qsizetype fields = lines[i].count(QLatin1Char('\t')) + 1;
        if (i + 1 == lines.size() && fields < mostFields)
            throw ImportError(QStringLiteral(u"%1行目の項目が%2個で、前の行の%3個より少なくなっています。")
                                  .arg(i + 1)
                                  .arg(fields)
                                  .arg(mostFields) +
                              cutShort);
        mostFields = std::max(mostFields, fields);
    }
    out.records = {lines.mid(first), first + 1, transferRow};
    return out;
}

}  // namespace exchange
