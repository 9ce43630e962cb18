#include "sheets/hand_over.h"

#include "common/number_text.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "os/numbers.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/line_columns.h"
#include "sheets/line_limit.h"
#include "sheets/roll_up.h"
#include "sheets/sheet_lines.h"
#include "ui/font.h"
#include "ui/measure.h"

namespace sheets {

namespace {

const std::vector<schema::Column>& handOverColumns() {
    return schema::lineColumns(schema::LineTable::HandOver);
}

const schema::Column* columnNamed(const QString& name) {
    for (const schema::Column& c : handOverColumns())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The characters a VARCHAR(n) column holds, 0 for other types.
int textWidth(const schema::Column& c) {
    if (!c.type.startsWith(QLatin1String("VARCHAR("), Qt::CaseInsensitive)) return 0;
    return c.type.mid(8).chopped(1).toInt();
}

bool wholeNumberColumn(const schema::Column& c) {
    return c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 ||
           c.type.compare(QLatin1String("SMALLINT"), Qt::CaseInsensitive) == 0;
}

bool numberColumn(const schema::Column& c) {
    return c.type.compare(QLatin1String("Double precision"), Qt::CaseInsensitive) == 0;
}

db::Value fitted(const schema::Column& c, const db::Value& v) {
    const QString* t = std::get_if<QString>(&v);
    if (!t) return v;
    if (t->isEmpty()) return std::monostate{};
    if (const int width = textWidth(c)) return t->left(width);
    if (wholeNumberColumn(c)) return int64_t(text::toIntDef(t->trimmed(), 0));
    if (numberColumn(c)) return TextToNumber(*t);
    return v;
}

using sheets::sqlInt;

// A line kept from the sheet: a name, remark, unit, quantity or price, or an account item.
const char* const kFilled =
    "where NAME01 is not null or NAME02 is not null or NAME03 is not null or TAN is not null or J_KAZU is "
    "not "
    "null or M_KAZU is not null or KIN_01<>0 or KIN_02<>0 or KAMOKU>0";
// No names, remark, prices or quantities.
const char* const kUnfilled =
    "and NAME01 is null and NAME02 is null and (KIN_01 is null or KIN_01=0) and (KIN_02 is null or KIN_02=0) "
    "and (M_KAZU is null or M_KAZU=0) and (J_KAZU is null or J_KAZU=0) and NAME03 is null";
// Sheet lines raised by it sort after every handed-over line, lowered ones before.
constexpr int kShift = 99999999;

// The level numbers of the sheet for the rows inserted as CNT 1..n, N the next number of row 1 plus CNT - 1.
QString levelNumbers(const TDM2& dm, int level, int first) {
    const QString n = QStringLiteral("(%1+CNT)").arg(first - 1);
    auto own = [](const char* c) { return QStringLiteral("COALESCE(%1,0)").arg(c); };
    const int summaryL = dm.IBT_01->fieldByName("L_KUBUN").wholeNumber();
    const int summaryBl = dm.IBT_01->fieldByName("BL_KUBUN").wholeNumber();
    const int summaryBm = dm.IBT_01->fieldByName("BM_KUBUN").wholeNumber();
    QStringList set;
    if (level == 1) {
        set << "L_KUBUN=CASE WHEN " + own("L_KUBUN") + ">0 THEN L_KUBUN ELSE " + n + " END"
            << "M_KUBUN=0"
            << "S_KUBUN=0";
    } else if (level == 2) {
        set << "L_KUBUN=" + sqlInt(summaryL)
            << "M_KUBUN=CASE WHEN " + own("M_KUBUN") + ">0 THEN M_KUBUN ELSE " + n + " END"
            << "S_KUBUN=0"
            << "BL_KUBUN=" + (summaryBl == 0 ? QStringLiteral("0") : own("BL_KUBUN"))
            << "BM_KUBUN=COALESCE(BM_KUBUN," + sqlInt(summaryBm) + ")";
    } else {
        const db::Table& b = *dm.IBT_02;
        set << "L_KUBUN=" + sqlInt(b.fieldByName("L_KUBUN").wholeNumber())
            << "M_KUBUN=" + sqlInt(b.fieldByName("M_KUBUN").wholeNumber()) << "S_KUBUN=" + n
            << "BL_KUBUN=" + (summaryBl == 0 ? QStringLiteral("0") : own("BL_KUBUN"))
            << "BM_KUBUN=" +
                   (b.fieldByName("BM_KUBUN").wholeNumber() == 0 ? QStringLiteral("0") : own("BM_KUBUN"));
    }
    return set.join(',');
}

}  // namespace

QString importedText(const QString& column, const QString& text) {
    const QString c = column.toUpper();
    const int width =
        c == QLatin1String("TAN")                                    ? kImportNarrowBox
        : c == QLatin1String("NAME03") || c == QLatin1String("B_CD") ? kImportMiddleBox
        : c == QLatin1String("NAME01") || c == QLatin1String("NAME02") || c == QLatin1String("S_NAME")
            ? kImportWideBox
            : 0;
    if (width == 0 || text.isEmpty()) return text;
    return ui::measure::firstLine(text, ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16), width);
}

void resetHandOverTable(db::Query& q) {
    if (!schema::tableExists(q, kHandOverTable)) {
        schema::createLineTable(q, schema::LineTable::HandOver);
        return;
    }
    sheets::runSql(q, QStringLiteral("delete from %1").arg(kHandOverTable));
    sheets::commitOn(q);
}

void addHandOverRow(db::Query& q, const sheets::Bindings& values) { addLineRow(q, kHandOverTable, values); }

void addLineRow(db::Query& q, const QString& table, const sheets::Bindings& values) {
    QStringList names;
    std::vector<db::Value> row;
    for (const auto& [name, value] : values) {
        names << name;
        row.push_back(value);
    }
    LineRowWriter(q, table, names).write(row);
}

LineRowWriter::LineRowWriter(db::Query& q, const QString& table, const QStringList& columns) : q_(q) {
    QStringList names, marks;
    for (const QString& name : columns) {
        const schema::Column* c = columnNamed(name);
        if (!c) throw std::invalid_argument((table + " has no column " + name).toStdString());
        columns_.push_back(c);
        names << c->name;
        marks << ":" + c->name;
    }
    q_.close();
    q_.sql().setText(QStringList{QStringLiteral("insert into %1").arg(table), "(" + names.join(',') + ")",
                                 "values", "(" + marks.join(',') + ")"}
                         .join('\n'));
    for (const schema::Column* c : columns_) params_.push_back(&q_.paramByName(c->name));
}

void LineRowWriter::write(const std::vector<db::Value>& values) {
    for (std::size_t i = 0; i < params_.size(); ++i)
        params_[i]->setValue(i < values.size() ? fitted(*columns_[i], values[i]) : db::Value());
    q_.execSQL();
}

void copySheetToHandOver(TDM2& dm, int level) {
    db::Query& q = *dm.IBQ_touroku2;
    q.close();
    resetHandOverTable(q);
    sheets::runSql(q, {"INSERT INTO " + kHandOverTable + " select " + lineSelectList({}) + " from " +
                           sheets::sheetTableName(level),
                       "where KU_S_KETA>=0 or KU_S_KETA is null order by CNT"});
    sheets::commitOn(q);
}

void insertHandedOverLines(TDM2& dm, int level, const InsertionPlace& place, int recNo) {
    db::Table& t = *dm.sheetTable(level);
    const QString sheet = sheets::sheetTableName(level);
    db::Query& q = *dm.IBQ_touroku2;
    const bool handOver = schema::tableExists(q, kHandOverTable);
    t.close();
    try {
        // A line past the largest number of a line (a price of an older database's estimate or material)
        // refuses the whole hand-over before the sheet changes.
        if (handOver)
            if (const std::optional<TableLinePastLimit> past = firstLinePastLimit(q, kHandOverTable, level))
                throw LimitRefusal(
                    QStringLiteral(
                        u"取り込む%1行目%2の%3は%4を超えるため、取り込めません。何も取り込まれていません。")
                        .arg(past->cnt)
                        .arg(past->name.isEmpty() ? QString() : QStringLiteral(u"「%1」").arg(past->name),
                             describedPastLimit(dm.screen(), level, past->past), largestNumberText())
                        .toStdString());
        db::AtomicScope scope(*q.transaction());
        sheets::runSql(q, "delete from M_2X");
        sheets::commitOn(q);
        // The sheet's filled lines around the handed-over ones: in front of P lowered, from P on raised. The
        // rows of BUSAI_SEL are moved by the copy, so the table keeps what the producer wrote.
        const QString sheetCnt = place.tableAtEnd
                                     ? QStringLiteral("CNT")
                                     : QStringLiteral("CASE WHEN CNT>=%1 THEN CNT+%2 ELSE CNT-%2 END")
                                           .arg(place.point)
                                           .arg(kShift);
        sheets::runSql(
            q,
            {"INSERT INTO M_2X select " + lineSelectList({{"CNT", sheetCnt}}) + " from " + sheet, kFilled});
        if (handOver) {
            const int by = place.tableAtEnd ? kShift : place.point;
            sheets::runSql(q, "INSERT INTO M_2X select " +
                                  lineSelectList({{"CNT", "CNT+" + sqlInt(by)}, {"S_KETA", "KETA"}}) +
                                  " from " + kHandOverTable);
        }
        sheets::commitOn(q);
        const int first = sheets::nextLevelNumber(dm, level);
        dm.IBQ_CHK->close();
        sheets::runSql(q, "delete from " + sheet);
        sheets::runSql(q, {"DELETE FROM M_2X where CNT>=" + sqlInt(place.current), kUnfilled});
        sheets::commitOn(q);

        std::map<QString, QString> values{{"CNT", nextPlaceNumber()}, {"S_KETA", "NULL"}};
        for (const char* c : {"KU_S_KETA", "G_MODE", "KAMOKU", "S_CD"})
            values[c] = QStringLiteral("COALESCE(%1,0)").arg(c);
        for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME"})
            values[c] = QStringLiteral("NULLIF(%1,'')").arg(c);
        restartPlaceNumbers(dm);
        sheets::runSql(
            q, {"Insert into " + sheet, "select " + lineSelectList(values), "from M_2X", "order by CNT"});
        sheets::runSql(q, "UPDATE " + sheet + " set " + levelNumbers(dm, level, first));
        sheets::commitOn(q);
        // The handed-over lines bring prices and quantities: their amounts are the ones the sheet shows.
        settleSheetAmounts(dm, level, false);
        scope.commit();
    } catch (...) {
        dm.IBQ_CHK->close();
        reopenAfterFailure(t, recNo);
        throw;
    }
    t.open();
    t.setRecNo(recNo);
    showSheetTotals(dm, level);
}

}  // namespace sheets
