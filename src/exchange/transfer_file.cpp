#include "exchange/transfer_file.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "common/number_text.h"
#include "exchange/cover_text_block.h"
#include "os/cp932.h"
#include "os/numbers.h"
#include "sheets/line_amount.h"
#include "sheets/line_limit.h"

namespace exchange {

namespace {

// Fields of a record that the reader takes back, by how it reads them.
constexpr int kMinRecordFields = 30;
constexpr int kCoverAmountLine = 17;  // E_KIN_01, the estimate amount
const int kTexts[] = {8, 9, 10, 11, 12, 29};
const int kNumbers[] = {13, 14, 15, 16, 17, 18, 21};
const int kNullableWholeNumbers[] = {22, 23, 26};

bool allDigits(QStringView t) {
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

// The estimate amount of a summary record as the summary sheet computes it; 0 for any other record and for a
// subtotal row (KU_S_KETA below 0), which the cover's sum leaves out.
double summaryAmount(const RecordFields& f, int fileLine) {
    if (wholeNumberOf(f[2]) <= 0 || wholeNumberOf(f[3]) != 0) return 0;
    const int keta = wholeNumberOf(f[26]);
    if (!f[26].isEmpty() && keta < 0) return 0;
    const auto number = [&](int i) {
        const db::Value v = numberField(f[i], fileLine, recordColumns()[i]);
        return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
    };
    return sheets::estimateAmount(sheets::kSummary, number(16), number(14), f[12], keta,
                                  wholeNumberOf(f[22]));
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
    checkLastLineEnded(int(lines.size()), lastLineEnded);
    TransferContent out;
    out.cover = lines.mid(0, coverLines);
    if (!allDigits(out.cover[0])) out.cover[0].clear();
    int first = coverLines;
    if (first < lines.size() && lines[first].section(QLatin1Char('\t'), 0, 0) == QLatin1String("CNT"))
        ++first;
    const int records = int(lines.size()) - first;
    qsizetype mostFields = 0;
    for (int i = first; i < lines.size(); ++i) {
        const RecordFields f = splitRecord(lines[i], i + 1, kMinRecordFields);
        if (i + 1 == lines.size() && f.size() < mostFields)
            throw ImportError(QStringLiteral(u"%1行目の項目が%2個で、前の行の%3個より少なくなっています。")
                                  .arg(i + 1)
                                  .arg(f.size())
                                  .arg(mostFields) +
                              cutShortSentence());
        mostFields = std::max(mostFields, f.size());
        out.recordsAmount += summaryAmount(f, i + 1);
        // The first count that differs from the records is the one told; a count the records match is kept
        // only while no record states another.
        if (f.size() > kRecordCountField) {
            const QStringView count = f[kRecordCountField];
            if (!count.isEmpty() && allDigits(count) && (!out.statedRecords || *out.statedRecords == records))
                out.statedRecords = wholeNumberOf(count);
        }
    }
    out.records = {lines.mid(first), first + 1, transferRow};
    return out;
}

std::optional<QString> transferWriteRefusal(const QByteArray& bytes, bool longForm) {
    // The writer ends every line with CR LF and puts no line break inside a text.
    QStringList lines = text::Cp932::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    try {
        const TransferContent content = parseTransferFile(lines, longForm, true);
        for (int i = 0; i < content.records.size(); ++i) content.records.row(i);
    } catch (const ImportError& e) {
        const int at = e.fileLine() - 1;
        if (at < 0 || at >= lines.size() || e.column().isEmpty()) return e.message();
        const RecordFields f = splitRecord(lines[at], e.fileLine(), 0);
        const auto field = [&f](int i) { return i < f.size() ? f[i] : QStringView(); };
        const int level = wholeNumberOf(field(4)) > 0   ? sheets::kDetail
                          : wholeNumberOf(field(3)) > 0 ? sheets::kBreakdown
                                                        : sheets::kSummary;
        const QString name = field(8).isEmpty() ? field(9).toString() : field(8).toString();
        const std::optional<double> v = text::readNumber(e.value());
        const QString shown =
            v && std::abs(*v) < 1e21 ? text::formatFloat(QStringLiteral("#,##0"), *v) : e.value();
        return transferPastLimitRefusal(QStringLiteral(u"%1（ファイルの%2行目）の「%3」（%4）")
                                            .arg(sheets::lineNamed(level, name))
                                            .arg(e.fileLine())
                                            .arg(recordColumnLabel(e.column()), shown));
    }
    return std::nullopt;
}

QString transferPastLimitRefusal(const QString& figure) {
    return QStringLiteral(
               u"%1は、見積取込で読める%2までの数値を超えるため、転送ファイルに書けません。"
               u"数量か単価を直してから転送してください。")
        .arg(figure, largestNumberText());
}

std::optional<double> statedAmount(const TransferContent& content) {
    const QString& stated = content.cover[kCoverAmountLine];
    if (stated.trimmed().isEmpty()) return std::nullopt;
    return TextToNumber(stated);
}

bool recordsComplete(const TransferContent& content) {
    if (content.statedRecords) return *content.statedRecords == content.records.size();
    const std::optional<double> stated = statedAmount(content);
    // Whole yen on both sides; the cover shows its sum without a fraction.
    return !stated || std::abs(*stated - content.recordsAmount) < 0.5;
}

}  // namespace exchange
