#include "sheets/write_back_support.h"

#include <array>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include <QHash>

#include "common/number_text.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "sheets/write_back.h"
#include "ui/dispatch.h"
#include "ui/error.h"

namespace sheets {

bool lineHasContent(const db::Dataset& line) {
    for (const char* c : {"NAME01", "NAME02", "NAME03", "TAN"})
        if (!line.fieldByName(c).asString().isEmpty()) return true;
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"})
        if (numberOf(line.fieldByName(c)) != 0) return true;
    return false;
}

QString lineHasContentSql() {
    QStringList any;
    for (const char* c : {"NAME01", "NAME02", "NAME03", "TAN"})
        any << QStringLiteral("CHAR_LENGTH(%1)>0").arg(c);
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"})
        any << QStringLiteral("COALESCE(%1,0)<>0").arg(c);
    return "(" + any.join(" OR ") + ")";
}

bool sheetHasContent(TDM2& dm, int level) {
    return hasRows(*dm.IBQ_CHK,
                   {"select first 1 CNT from " + sheetTableName(level) + " where " + lineHasContentSql()});
}

namespace {

// The quantity a written-back line stores: cut to its unit, null when it is 0 at four decimals.
db::Value storedQuantity(double q, int qtyUnit) {
    if (RoundFraction(q, -1, -10000) == 0) return {};
    return RoundFraction(q, -1, qtyUnit);
}

// A unit price or amount that is stored only when it is not 0.
db::Value nonZero(double v) {
    if (v == 0) return {};
    return v;
}

// The field's value, null for an empty text.
db::Value valueOrNull(const db::Field& f) {
    if (f.asString().isEmpty()) return {};
    return f.value();
}

// A text field's value, null when empty.
db::Value textOrNull(const db::Field& f) {
    const QString t = f.asString();
    if (t.isEmpty()) return {};
    return t;
}

}  // namespace

Bindings storedLineValues(const db::Dataset& t, int level) {
    auto number = [&](const char* c) { return numberOf(t.fieldByName(c)); };
    const int keta = t.fieldByName("KU_S_KETA").wholeNumber();
    const QString unit = t.fieldByName("TAN").asString();
    const int qu = quantityUnit(level, keta, unit);
    const bool dated =
        !t.fieldByName("E_DATE02").asString().isEmpty() || !t.fieldByName("E_DATE03").asString().isEmpty();
    const db::Value m = storedQuantity(number("M_KAZU"), qu);
    const db::Value j = dated ? storedQuantity(number("J_KAZU"), qu) : m;
    auto numeric = [](const db::Value& v) { return db::isNullValue(v) ? 0.0 : std::get<double>(v); };

    db::Value cost, estimate;
    if (keta >= 0) {
        const int kamoku = t.fieldByName("KAMOKU").wholeNumber();
        cost = nonZero(costAmount(level, number("KIN_01"), numeric(j), unit, keta, kamoku));
        estimate = nonZero(estimateAmount(level, number("KIN_02"), numeric(m), unit, keta, kamoku));
    } else {
        cost = nonZero(RoundFraction(number("KIN_03"), -1, -1));
        estimate = nonZero(RoundFraction(number("KIN_04"), -1, -1));
    }
    static const QStringList codes{"BS_kubun", "G_MODE", "KAMOKU", "S_CD", "KU_S_KETA", "KU_TAX", "KU_TAX_K"};
    static const QStringList texts{"NAME01", "NAME02",   "NAME03",   "B_CD",
                                   "TAN",    "KEISAN_1", "KEISAN_2", "S_NAME"};
    Bindings b{{"M_NO", int64_t(t.fieldByName("M_NO").wholeNumber())},
               {"J_KAZU", j},
               {"M_KAZU", m},
               {"KIN_01", nonZero(RoundFraction(number("KIN_01"), -1, gCalcOptB))},
               {"KIN_02", nonZero(RoundFraction(number("KIN_02"), -1, gCalcOptA))},
               {"KIN_03", cost},
               {"KIN_04", estimate},
               {"E_DATE02", valueOrNull(t.fieldByName("E_DATE02"))},
               {"E_DATE03", valueOrNull(t.fieldByName("E_DATE03"))}};
    b.reserve(b.size() + codes.size() + texts.size() + 6);
    for (const QString& c : codes) b.emplace_back(c, int64_t(t.fieldByName(c).wholeNumber()));
    for (const QString& c : texts) b.emplace_back(c, textOrNull(t.fieldByName(c)));
    return b;
}

Bindings summaryLineValues(const db::Dataset& t) {
    auto number = [&](const char* c) { return numberOf(t.fieldByName(c)); };
    const int keta = t.fieldByName("KU_S_KETA").wholeNumber();
    const QString unit = t.fieldByName("TAN").asString();
    // The names are made once: a summary take-in or write-back gives the values of every line of the sheet.
    static const QStringList codes{"L_kubun", "BL_kubun", "BM_kubun",  "BS_kubun", "G_MODE",
                                   "KAMOKU",  "S_CD",     "KU_S_KETA", "KU_TAX",   "KU_TAX_K"};
    static const QStringList texts{"NAME01", "NAME02", "NAME03",   "B_CD",
                                   "TAN",    "S_NAME", "KEISAN_1", "KEISAN_2"};
    static const QStringList numbers{"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"};
    static const QStringList asStored{"M_NO", "E_DATE02", "E_DATE03"};
    static const QString cost = QStringLiteral("KIN_03"), estimate = QStringLiteral("KIN_04");
    Bindings b;
    b.reserve(codes.size() + texts.size() + numbers.size() + asStored.size() + 5);
    for (const QString& c : codes) b.emplace_back(c, int64_t(t.fieldByName(c).wholeNumber()));
    for (const QString& c : texts) b.emplace_back(c, textOrNull(t.fieldByName(c)));
    for (const QString& c : numbers) b.emplace_back(c, numberOf(t.fieldByName(c)));
    if (keta < 0) {
        b.emplace_back(cost, number("KIN_03"));
        b.emplace_back(estimate, number("KIN_04"));
    } else {
        const int kamoku = t.fieldByName("KAMOKU").wholeNumber();
        b.emplace_back(cost, costAmount(kSummary, number("KIN_01"), number("J_KAZU"), unit, keta, kamoku));
        b.emplace_back(estimate,
                       estimateAmount(kSummary, number("KIN_02"), number("M_KAZU"), unit, keta, kamoku));
    }
    for (const QString& c : asStored) b.emplace_back(c, valueOrNull(t.fieldByName(c)));
    return b;
}

namespace {

QStringList sheetLinesSql(int level) { return {"select * from " + sheetTableName(level) + " order by CNT"}; }

// How the copy statement gives a column of M_2W from the sheet line: the line's own column as it is, null
// for 0 or null, 0 for null, null for an empty text, the line's CNT, or one value bound for every line.
enum class Source { AsIs, NullIfZero, ZeroIfNull, NullIfEmpty, Cnt, Bound };

bool isNumber(const db::Value& v) {
    return std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v);
}

bool isZero(const db::Value& v) { return isNumber(v) && sameNumber(v, int64_t(0)); }

// The value the source gives from the line's stored value (and its CNT); nullopt where it gives none.
std::optional<db::Value> sourced(Source s, const db::Value& stored, const db::Value& cnt) {
    switch (s) {
        case Source::AsIs:
            return stored;
        case Source::NullIfZero:
            if (db::isNullValue(stored) || isZero(stored)) return db::Value{};
            return isNumber(stored) ? std::optional<db::Value>(stored) : std::nullopt;
        case Source::ZeroIfNull:
            if (db::isNullValue(stored)) return db::Value{int64_t(0)};
            return isNumber(stored) ? std::optional<db::Value>(stored) : std::nullopt;
        case Source::NullIfEmpty: {
            if (db::isNullValue(stored)) return db::Value{};
            const QString* t = std::get_if<QString>(&stored);
            if (!t) return std::nullopt;
            return t->isEmpty() ? db::Value{} : stored;
        }
        case Source::Cnt:
            return cnt;
        case Source::Bound:
            break;
    }
    return std::nullopt;
}

// The same value for the engine: both null, equal numbers, equal texts or equal dates.
bool sameValue(const db::Value& a, const db::Value& b) {
    if (db::isNullValue(a) || db::isNullValue(b)) return db::isNullValue(a) && db::isNullValue(b);
    if (isNumber(a) || isNumber(b)) return isNumber(a) && isNumber(b) && sameNumber(a, b);
    if (const auto* t = std::get_if<QString>(&a)) {
        const auto* u = std::get_if<QString>(&b);
        return u && *t == *u;
    }
    const auto* d = std::get_if<text::DateTime>(&a);
    const auto* e = std::get_if<text::DateTime>(&b);
    return d && e && d->isValid() == e->isValid() && d->value() == e->value();
}

// The sources tried for a column of the field's type, the one that fits its kind of value first, so that the
// statement's text stays the same from one copy to the next.
std::vector<Source> sourcesFor(const QString& column, db::FieldType type, const std::vector<Bindings>& lines,
                               size_t at) {
    std::vector<Source> s;
    if (column.compare(QLatin1String("CNT"), Qt::CaseInsensitive) == 0) s.push_back(Source::Cnt);
    if (type == db::FieldType::String) {
        s.insert(s.end(), {Source::NullIfEmpty, Source::AsIs});
    } else if (type == db::FieldType::DateTime) {
        s.push_back(Source::AsIs);
    } else {
        bool whole = false;
        for (const Bindings& b : lines)
            if (!db::isNullValue(b[at].second)) {
                whole = std::holds_alternative<int64_t>(b[at].second);
                break;
            }
        if (whole)
            s.insert(s.end(), {Source::ZeroIfNull, Source::AsIs, Source::NullIfZero});
        else
            s.insert(s.end(), {Source::NullIfZero, Source::ZeroIfNull, Source::AsIs});
    }
    s.insert(s.end(), {Source::Cnt, Source::Bound});
    return s;
}

}  // namespace

QString setInsertSql(const QString& target, const LinesRead& r,
                     const std::function<QString(const QString&)>& source, const QString& cntSql,
                     Bindings& bound) {
    if (r.values.empty()) return {};
    const Bindings& first = r.values.front();
    for (const Bindings& b : r.values) {
        if (b.size() != first.size()) return {};
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i].first != first[i].first) return {};
    }
    QHash<QString, QString> expression;
    for (size_t i = 0; i < first.size(); ++i) {
        const QString& column = first[i].first;
        const QString from = source(column);
        std::optional<Source> chosen;
        for (Source s : sourcesFor(column, r.types[i], r.values, i)) {
            // Without a column of its own the value comes from the place or is bound.
            if (from.isEmpty() && s != Source::Cnt && s != Source::Bound) continue;
            bool fits = true;
            for (size_t n = 0; fits && n < r.values.size(); ++n) {
                const db::Value& wanted = r.values[n][i].second;
                if (s == Source::Bound) {
                    fits =
                        sameValue(wanted, first[i].second) && (db::isNullValue(wanted) || isNumber(wanted));
                } else {
                    const std::optional<db::Value> v = sourced(s, r.stored[n][i], r.cnt[n]);
                    fits = v && sameValue(wanted, *v);
                }
            }
            if (fits) {
                chosen = s;
                break;
            }
        }
        if (!chosen) return {};
        QString e;
        switch (*chosen) {
            case Source::AsIs:
                e = from;
                break;
            case Source::NullIfZero:
                e = QStringLiteral("NULLIF(%1,0)").arg(from);
                break;
            case Source::ZeroIfNull:
                e = QStringLiteral("COALESCE(%1,0)").arg(from);
                break;
            case Source::NullIfEmpty:
                e = QStringLiteral("CASE WHEN OCTET_LENGTH(%1)>0 THEN %1 END").arg(from);
                break;
            case Source::Cnt:
                e = cntSql;
                break;
            case Source::Bound: {
                const db::Value& v = first[i].second;
                if (db::isNullValue(v)) {
                    e = QStringLiteral("NULL");
                    break;
                }
                const QString name = QStringLiteral("V%1").arg(bound.size());
                bound.emplace_back(name, v);
                e = QStringLiteral("CAST(:%1 AS %2)")
                        .arg(name, std::holds_alternative<int64_t>(v) ? QStringLiteral("BIGINT")
                                                                      : QStringLiteral("DOUBLE PRECISION"));
                break;
            }
        }
        expression.insert(column.toUpper(), e);
    }
    // Every column the one-by-one insert names, null where the line gives no value.
    QStringList columns, values;
    for (const QString& c : lineInsertColumns()) {
        columns << c;
        values << expression.value(c.toUpper(), QStringLiteral("NULL"));
    }
    return "INSERT INTO " + target + " (" + columns.join(',') + ")\nSELECT " + values.join(',');
}

namespace {

// One INSERT ... SELECT from the sheet table that stores exactly the values of the lines read, or an empty
// text when a column's values cannot be given by any source (the lines are then inserted one by one).
QString setCopySql(int level, const LinesRead& r, Bindings& bound) {
    const QString insert = setInsertSql(
        QStringLiteral("M_2W"), r, [](const QString& column) { return column; }, QStringLiteral("CNT"),
        bound);
    if (insert.isEmpty()) return {};
    QString text = insert + "\nFROM " + sheetTableName(level) + " l";
    if (level != kSummary) text += "\nWHERE " + lineHasContentSql();
    return text + "\nORDER BY l.CNT";
}

// What lineHasContentSql() finds in the line's stored values, as the engine compares them.
bool storedHasContent(const db::Dataset& line) {
    for (const char* c : {"NAME01", "NAME02", "NAME03", "TAN"}) {
        const db::Value v = line.fieldByName(c).value();
        if (const auto* t = std::get_if<QString>(&v); t && !t->isEmpty()) return true;
    }
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"}) {
        const db::Value v = line.fieldByName(c).value();
        if (isNumber(v) && !isZero(v)) return true;
    }
    return false;
}

}  // namespace

void runSetInsert(db::Query& q, const QString& text, const Bindings& bound, size_t lines,
                  const QString& command) {
    runSql(q, {text}, bound);
    if (q.rowsAffected() != static_cast<int64_t>(lines))
        throw std::logic_error(QStringLiteral(u"%1で行数が合いません（%2 行のうち %3 行）。")
                                   .arg(command)
                                   .arg(lines)
                                   .arg(q.rowsAffected())
                                   .toStdString());
}

namespace {

// The lines of the sheet table as they are stored in M_2W; oneStatement: whether one INSERT ... SELECT of
// the sheet table stores exactly them.
LinesRead readSheetLines(TDM2& dm, int level, const std::function<Bindings(const db::Dataset&, int)>& line,
                         bool& oneStatement) {
    db::Query& read = *dm.IBQ_CHK;
    LinesRead r;
    // One statement copies the lines only when it stores what the one-by-one inserts would: the same lines,
    // each column's values given by one source.
    oneStatement = true;
    openSql(read, sheetLinesSql(level));
    const db::Field& cnt = read.fieldByName("CNT");
    std::vector<const db::Field*> fields;
    for (int n = 1; !read.eof(); ++n, read.next()) {
        const bool copied = level == kSummary || lineHasContent(read);
        if (level != kSummary && copied != storedHasContent(read)) oneStatement = false;
        if (!copied) continue;
        Bindings b = line(read, n);
        if (fields.empty())
            for (const auto& [name, value] : b) {
                fields.push_back(read.findField(name));
                r.types.push_back(fields.back() ? fields.back()->dataType() : db::FieldType::String);
                if (!fields.back() || !lineInsertColumns().contains(name, Qt::CaseInsensitive))
                    oneStatement = false;
            }
        std::vector<db::Value> stored;
        for (size_t i = 0; i < b.size(); ++i)
            stored.push_back(i < fields.size() && fields[i] ? fields[i]->value() : db::Value{});
        r.values.push_back(std::move(b));
        r.stored.push_back(std::move(stored));
        r.cnt.push_back(cnt.value());
    }
    read.close();
    return r;
}

void insertSheetLines(TDM2& dm, int level, const LinesRead& r, bool oneStatement) {
    if (r.values.empty()) return;
    db::Query& q = *dm.IBQ_touroku2;
    Bindings bound;
    const QString text = oneStatement ? setCopySql(level, r, bound) : QString();
    if (!text.isEmpty()) {
        runSetInsert(q, text, bound, r.values.size(), QStringLiteral(u"シートの書き戻し"));
        return;
    }
    for (const Bindings& b : r.values) insertLine(q, "M_2W", b);
}

// A line as the insert stores it, by the columns given (upper case): the last value given for a column's
// name, null for a column without one.
std::vector<db::Value> storedRow(const Bindings& line, const QStringList& columns) {
    std::vector<db::Value> row(size_t(columns.size()));
    for (const auto& [name, value] : line)
        if (const qsizetype at = columns.indexOf(name.toUpper()); at >= 0) row[size_t(at)] = value;
    return row;
}

// A line's level numbers (L_KUBUN, M_KUBUN, S_KUBUN), which tell the lines of one parent apart; nothing
// when one of them is not a whole number.
using LevelKey = std::array<int64_t, 3>;

std::optional<LevelKey> levelKeyOf(const std::vector<db::Value>& row, const std::array<qsizetype, 3>& at) {
    LevelKey key{};
    for (size_t i = 0; i < key.size(); ++i) {
        const auto* v = at[i] >= 0 ? std::get_if<int64_t>(&row[size_t(at[i])]) : nullptr;
        if (!v) return std::nullopt;
        key[i] = *v;
    }
    return key;
}

// The lines of M_2W that `own` selects made the lines read, line by line: a line of the same level numbers
// that holds every value already is left as it is, one that holds others is updated in place (a new place
// on the sheet is a new CNT only), the level numbers the sheet no longer has are deleted and the new ones
// inserted. False, with nothing written, when two lines on either side share their level numbers or one has
// none, or when most of the sheet's lines are new or changed: the caller then replaces them all.
bool storeChangedLines(TDM2& dm, const LinesRead& r, const QString& own, const Bindings& ownValues) {
    db::Query& read = *dm.IBQ_CHK;
    QStringList columns;
    std::map<LevelKey, std::vector<db::Value>> held;
    bool keyed = true;
    openSql(read, {"select * from M_2W where " + own}, ownValues);
    for (int i = 0; i < read.fieldCount(); ++i) columns << read.field(i).fieldName().toUpper();
    const std::array<qsizetype, 3> keyAt{columns.indexOf(QStringLiteral("L_KUBUN")),
                                         columns.indexOf(QStringLiteral("M_KUBUN")),
                                         columns.indexOf(QStringLiteral("S_KUBUN"))};
    for (; keyed && !read.eof(); read.next()) {
        std::vector<db::Value> row;
        row.reserve(size_t(columns.size()));
        for (int i = 0; i < read.fieldCount(); ++i) row.push_back(read.field(i).value());
        const std::optional<LevelKey> key = levelKeyOf(row, keyAt);
        keyed = key && held.emplace(*key, std::move(row)).second;
    }
    read.close();
    if (!keyed) return false;

    std::vector<LevelKey> gone;
    std::vector<std::pair<LevelKey, const Bindings*>> changed, added;
    std::set<LevelKey> wanted;
    for (const Bindings& line : r.values) {
        const std::vector<db::Value> row = storedRow(line, columns);
        const std::optional<LevelKey> key = levelKeyOf(row, keyAt);
        if (!key || !wanted.insert(*key).second) return false;
        const auto it = held.find(*key);
        if (it == held.end()) {
            added.emplace_back(*key, &line);
        } else if (!std::equal(row.begin(), row.end(), it->second.begin(), sameValue)) {
            changed.emplace_back(*key, &line);
        }
    }
    for (const auto& [key, row] : held)
        if (!wanted.count(key)) gone.push_back(key);
    // Mostly new or changed lines go in faster by the one copy of the whole sheet (100 lines of the detail
    // sheet, every one changed: 7-8 ms against 12-15 ms for their updates).
    if ((added.size() + changed.size()) * 2 > r.values.size()) return false;

    db::Query& q = *dm.IBQ_touroku2;
    const QString theLine = own + " and L_KUBUN=:KEY_L and M_KUBUN=:KEY_M and S_KUBUN=:KEY_S";
    auto atKey = [&ownValues](const LevelKey& key) {
        Bindings b = ownValues;
        b.insert(b.end(), {{"KEY_L", key[0]}, {"KEY_M", key[1]}, {"KEY_S", key[2]}});
        return b;
    };
    for (const LevelKey& key : gone) runSql(q, {"delete from M_2W where " + theLine}, atKey(key));
    if (!changed.empty()) {
        // Every column as the insert stores it: what the line gives, null for the rest.
        QStringList sets;
        for (const QString& c : lineInsertColumns()) sets << c + "=:" + c;
        for (const QString& c : columns)
            if (!lineInsertColumns().contains(c, Qt::CaseInsensitive)) sets << c + "=NULL";
        const QStringList update{"UPDATE M_2W set " + sets.join(','), "where " + theLine};
        for (const auto& [key, line] : changed) {
            Bindings b;
            for (const QString& c : lineInsertColumns()) b.emplace_back(c, db::Value{});
            for (const auto& [name, value] : *line)
                for (auto& [c, v] : b)
                    if (c.compare(name, Qt::CaseInsensitive) == 0) v = value;
            const Bindings k = atKey(key);
            b.insert(b.end(), k.begin(), k.end());
            runSql(q, update, b);
        }
    }
    for (const auto& [key, line] : added) insertLine(q, "M_2W", *line);
    return true;
}

}  // namespace

void replaceSheetLines(TDM2& dm, int level, const QString& own, const Bindings& ownValues,
                       const std::function<Bindings(const db::Dataset&, int)>& line) {
    bool oneStatement = true;
    const LinesRead r = readSheetLines(dm, level, line, oneStatement);
    if (storeChangedLines(dm, r, own, ownValues)) return;
    runSql(*dm.IBQ_touroku2, {"delete from M_2W where " + own}, ownValues);
    insertSheetLines(dm, level, r, oneStatement);
}

void prepareCopyAhead(TDM2& dm, int level) {
    dm.IBQ_CHK->prepareAhead(sheetLinesSql(level));
    prepareInsertLineAhead(*dm.IBQ_touroku2, QStringLiteral("M_2W"));
}

void Stamp::set(const QString& column, const QString& value) {
    sets_ << column + "=" + value;
    differs_ << column + " is distinct from " + value;
}

QStringList Stamp::sql() const {
    return {"UPDATE " + table_ + " set " + sets_.join(','), "where " + differs_.join(" or ")};
}

QString missingParentMessage(int level) {
    return level == kDetail
               ? QStringLiteral(u"明細書の行が属する内訳書の行が見つからないため、明細書を書き戻せません。")
               : QStringLiteral(u"内訳書の行が属する集計表の行が見つからないため、内訳書を書き戻せません。");
}

namespace {

// The reopens held back while a SheetsClosedAfterWriteBack lives; null while none does.
std::vector<std::function<void()>>* gHeldReopens = nullptr;

}  // namespace

SheetsClosedAfterWriteBack::SheetsClosedAfterWriteBack()
    : exceptions_(std::uncaught_exceptions()), holds_(gHeldReopens == nullptr) {
    if (holds_) gHeldReopens = new std::vector<std::function<void()>>();
}

SheetsClosedAfterWriteBack::~SheetsClosedAfterWriteBack() {
    if (!holds_) return;
    std::unique_ptr<std::vector<std::function<void()>>> held(gHeldReopens);
    gHeldReopens = nullptr;
    if (std::uncaught_exceptions() <= exceptions_) return;
    for (const auto& reopen : *held) {
        try {
            reopen();
        } catch (...) {
            // The failure in flight is the one reported; the sheet is opened by the next take-in or grid
            // entry.
        }
    }
}

void SheetsClosedAfterWriteBack::tablesClosed() {
    if (holds_) gHeldReopens->clear();
}

void reopenAfterWriteBack(const std::function<void()>& reopen) {
    if (gHeldReopens)
        gHeldReopens->push_back(reopen);
    else
        reopen();
}

namespace {

void enableSheetControls(TDM2& dm) {
    for (int l = 1; l <= 3; ++l) {
        db::Table& t = *dm.sheetTable(l);
        while (t.controlsDisabled()) t.enableControls();
    }
}

// The failure shown once (also, a second failure, below it), gNoRecalc 0, and ui::Abort thrown; an Abort was
// reported where it started.
[[noreturn]] void reportWriteBackFailure(TDM2& dm, const std::exception_ptr& failure, const QString& also) {
    gNoRecalc = 0;
    QString message;
    try {
        std::rethrow_exception(failure);
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        message = ui::errorMessage(e, dm.screen().keepsWork() ? db::Screen::Kept : db::Screen::Empty);
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    if (!also.isEmpty()) message += QStringLiteral("\n\n") + also;
    dm.screen().reportFailure(message);
    throw ui::Abort();
}

}  // namespace

void storeCurrentLine(TDM2& dm, int level, const std::function<void()>& store) {
    SheetScreen& screen = dm.screen();
    const int column = screen.selectedColumn(level);
    // The line's recalculations commit once, not at each.
    db::CommitHold held(dm.localTransaction());
    try {
        store();
        held.end();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        enableSheetControls(dm);
        // The grid entered again and its column put back store nothing: the line holds what was refused.
        gNoRecalc = 1;
        screen.setGridVisible(level, true);
        screen.regainGridFocus(level);
        if (column >= 0) screen.setSelectedColumn(level, column);
        try {
            held.end();
        } catch (...) {
            // What the steps before the failure stored stays in the transaction for its next commit; the
            // store's own failure is the one reported.
        }
        reportWriteBackFailure(dm, failure, {});
    }
}

void failWriteBack(TDM2& dm, int level, int recNo, const std::exception_ptr& failure) {
    enableSheetControls(dm);
    for (int l = 1; l <= 3; ++l) {
        db::Table& t = *dm.sheetTable(l);
        try {
            if (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert) t.cancel();
        } catch (...) {
            // The write-back's own failure is the one reported below; the sheet is read again from its
            // table, which holds the lines as posted.
        }
    }
    dm.screen().setGridVisible(level, true);
    QString also;
    try {
        reopenAt(*dm.sheetTable(level), recNo);
    } catch (const std::exception& e) {
        // A transaction rolled back whole (an undo that failed) reports it at this first use; the sheet
        // table opens on the next try.
        also = ui::errorMessage(e);
        try {
            reopenAt(*dm.sheetTable(level), recNo);
        } catch (const std::exception&) {
            // Closed, the sheet is taken in again when its page is next shown; the message says why.
        }
    }
    dm.screen().regainGridFocus(level);
    reportWriteBackFailure(dm, failure, also);
}

}  // namespace sheets
