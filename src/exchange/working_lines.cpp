#include "exchange/working_lines.h"

#include <algorithm>
#include <map>

#include "common/number_text.h"
#include "editor/form1.h"
#include "os/numbers.h"
#include "sheets/line_amount.h"
#include "sheets/line_limit.h"
#include "ui/db_grid.h"
#include "ui/error_text.h"

namespace exchange {

using namespace Qt::StringLiterals;

const std::array<QString, kRecordColumns>& recordColumns() {
    static const std::array<QString, kRecordColumns> columns{
        "CNT",      "M_NO",   "L_KUBUN",  "M_KUBUN",  "S_KUBUN",  "BL_KUBUN",  "BM_KUBUN",
        "BS_KUBUN", "NAME01", "NAME02",   "NAME03",   "B_CD",     "TAN",       "J_KAZU",
        "M_KAZU",   "KIN_01", "KIN_02",   "KIN_03",   "KIN_04",   "KIN_05",    "KIN_06",
        "G_MODE",   "KAMOKU", "S_CD",     "KEISAN_1", "KEISAN_2", "KU_S_KETA", "KU_TAX",
        "KU_TAX_K", "S_NAME", "E_DATE01", "E_DATE02", "E_DATE03", "S_KETA"};
    return columns;
}

int recordColumn(const char* name) {
    const auto& columns = recordColumns();
    for (int i = 0; i < kRecordColumns; ++i)
        if (columns[i] == QLatin1String(name)) return i;
    throw std::logic_error(std::string("no record column ") + name);
}

namespace {

void throwFewFields(int fileLine, int minFields, qsizetype fields) {
    throw ImportError(QStringLiteral(u"%1行目の項目が足りません（%2個必要なところ%3個です）。")
                          .arg(fileLine)
                          .arg(minFields)
                          .arg(fields));
}

}  // namespace

RecordFields splitRecord(QStringView line, int fileLine, int minFields) {
    RecordFields fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'\t') continue;
        fields.append(line.sliced(start, i - start));
        start = i + 1;
    }
    fields.append(line.sliced(start));
    if (fields.size() < minFields) throwFewFields(fileLine, minFields, fields.size());
    return fields;
}

void checkFieldCount(const QString& line, int fileLine, int minFields) {
    const qsizetype fields = line.count(QLatin1Char('\t')) + 1;
    if (fields < minFields) throwFewFields(fileLine, minFields, fields);
}

QString cutShortSentence() { return QStringLiteral(u"ファイルが途中で切れている可能性があります。"); }

void checkLastLineEnded(int lines, bool lastLineEnded) {
    if (!lastLineEnded)
        throw ImportError(QStringLiteral(u"%1行目の終わりに改行がありません。").arg(lines) +
                          cutShortSentence());
}

int wholeNumberOf(QStringView field) {
    qsizetype i = !field.isEmpty() && (field[0] == u'+' || field[0] == u'-') ? 1 : 0;
    if (i == field.size()) return 0;
    for (; i < field.size(); ++i)
        if (field[i] < u'0' || field[i] > u'9') return 0;
    return text::toIntDef(field, 0);
}

db::Value numberField(QStringView field, int fileLine, const QString& column) {
    if (field.isEmpty()) return {};
    if (const std::optional<double> v = FileNumber(field)) return *v;
    // A control character (a NUL of a damaged file) is named by its code: shown, it would cut or hide the
    // text.
    const auto control = std::find_if(field.begin(), field.end(),
                                      [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (control != field.end())
        throw ImportError(
            QStringLiteral(u"%1行目の「%2」に制御文字（文字コード%3）が含まれているため、取り込めません。"
                           u"ファイルが壊れている可能性があります。")
                .arg(fileLine)
                .arg(recordColumnLabel(column))
                .arg(control->unicode()));
    constexpr int kShown = 20;
    const QString shown =
        field.size() > kShown ? field.left(kShown).toString() + QStringLiteral(u"…") : field.toString();
    throw ImportError(
        QStringLiteral(u"%1行目の「%2」（%3）は数値として読めないか大きすぎるため、取り込めません。")
            .arg(fileLine)
            .arg(recordColumnLabel(column), shown),
        fileLine, column, field.toString());
}

void refuseAmountsPastLimit(const LineRow& row) {
    const auto value = [&row](const QString& column) {
        return row.values[recordColumn(column.toLatin1().constData())];
    };
    const auto level = [&value](const char* column) {
        return wholeNumberOf(db::valueToString(value(column)));
    };
    const sheets::LineFigures line = sheets::lineFigures(value);
    const int sheet = level("S_KUBUN") > 0   ? sheets::kDetail
                      : level("M_KUBUN") > 0 ? sheets::kBreakdown
                                             : sheets::kSummary;
    if (line.kuSKeta < 0 || sheets::pricedFromLines(sheet, line.kamoku)) return;
    for (const sheets::PastLimit& past : sheets::valuesPastLimit(sheet, line)) {
        // The figures were read within the limit; what is left is an amount of figures within it.
        const bool estimate = past.column == QStringLiteral(u"見積金額");
        const QString column = estimate ? QStringLiteral("KIN_04") : QStringLiteral("KIN_03");
        const QString amount = text::formatFloat(QStringLiteral("#,##0"), past.value);
        throw ImportError(
            QStringLiteral(u"%1行目の「%2」（「%3」×「%4」で%5）は%6を超えるため、取り込めません。")
                .arg(row.fileLine)
                .arg(recordColumnLabel(column),
                     recordColumnLabel(estimate ? QStringLiteral("M_KAZU") : QStringLiteral("J_KAZU")),
                     recordColumnLabel(estimate ? QStringLiteral("KIN_02") : QStringLiteral("KIN_01")),
                     amount, largestNumberText()),
            row.fileLine, column, amount);
    }
}

QString recordColumnLabel(const QString& column) {
    const QString name = column.toUpper();
    // The sheets show the stored amounts in their computed columns.
    const QString shown = name == u"KIN_03"_s ? u"実行金額"_s : name == u"KIN_04"_s ? u"見積金額"_s : name;
    if (Form1)
        for (const ui::DbGrid* grid : {Form1->DBGrid1, Form1->DBGrid2, Form1->DBGrid3})
            if (grid)
                if (QString title = ui::columnLabel(*grid, shown); !title.isEmpty()) return title;
    // A column the view showing leaves out, by the title a view that shows it gives it; 見積数量 where the
    // execution view titles the execution quantity 数量.
    static const std::map<QString, QString> labels = {
        {"CNT", u"行番号"_s},
        {"M_NO", u"見積番号"_s},
        {"L_KUBUN", u"大項目番号"_s},
        {"M_KUBUN", u"中項目番号"_s},
        {"S_KUBUN", u"明細番号"_s},
        {"BL_KUBUN", u"工種大分類"_s},
        {"BM_KUBUN", u"工種中分類"_s},
        {"BS_KUBUN", u"部材番号"_s},
        {"NAME01", u"名称"_s},
        {"NAME02", u"摘要"_s},
        {"NAME03", u"備考"_s},
        {"B_CD", u"部材CD"_s},
        {"TAN", u"単位"_s},
        {"J_KAZU", u"実行数量"_s},
        {"M_KAZU", u"見積数量"_s},
        {"KIN_01", u"原価"_s},
        {"KIN_02", u"単価"_s},
        {"KIN_03", u"実行予算"_s},
        {"KIN_04", u"見積金額"_s},
        {"G_MODE", u"小計グループ"_s},
        {"KAMOKU", u"科目"_s},
        {"S_CD", u"発注先CD"_s},
        {"KU_S_KETA", u"小計区分"_s},
        {"KU_TAX", u"非課税区分"_s},
        {"S_NAME", u"発注先名"_s},
    };
    const auto found = labels.find(name);
    return found == labels.end() ? column : found->second;
}

}  // namespace exchange
