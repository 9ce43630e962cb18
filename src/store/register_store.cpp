// The register's store: the header and the lines of the estimate as one new version on the shared
// database, written whole or not at all; then the cover text file, the local copy and the purge of old
// versions.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/form1.h"
#include "app/globals.h"
#include "app/shell_globals.h"
#include "common/message_form.h"
#include "common/number_text.h"
#include "cover/cover_amounts.h"
#include "cover/cover_globals.h"
#include "cover/cover_record.h"
#include "db/query.h"
#include "db/transaction.h"
#include "exchange/cover_text_block.h"
#include "os/date_time.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "store/line_progress.h"
#include "store/store_globals.h"
#include "ui/error_text.h"

namespace {

void run(db::Query& q, const QString& text) {
    q.close();
    q.sql().setText(text);
    q.execSQL();
}

// The columns of a stored line taken from M_2X as they stand; M_NO, G_MODE, CNT and PC_NAME are the
// register's own.
const char* const kLineColumns[] = {"L_kubun", "M_kubun", "S_kubun",  "BL_kubun", "BM_kubun", "BS_kubun",
                                    "NAME01",  "NAME02",  "NAME03",   "B_CD",     "TAN",      "J_KAZU",
                                    "M_KAZU",  "KIN_01",  "KIN_02",   "KIN_03",   "KIN_04",   "KAMOKU",
                                    "S_CD",    "KU_S_KETA", "KU_TAX", "e_date01", "E_DATE02", "E_DATE03",
                                    "KEISAN_2"};

// M_2X rebuilt with the lines reachable from a summary line: the summary lines, the breakdown lines of an
// existing summary line, the detail lines of a breakdown line taken. Each working line goes in at most once,
// also when two summary lines share an L_KUBUN.
void rebuildStoredLines(db::Query& local) {
    db::AtomicScope scope(*local.transaction());
    run(local, QStringLiteral("Delete from M_2X"));
    run(local, QStringLiteral("Insert into M_2X select * from M_2W where L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0"));
    run(local, QStringLiteral("Insert into M_2X select a.* from M_2W a join (select distinct L_KUBUN from M_2X) b"
                              " on a.L_KUBUN=b.L_KUBUN where a.L_KUBUN>0 and a.M_KUBUN>0 and a.S_KUBUN=0"));
    run(local, QStringLiteral("Insert into M_2X select a.* from M_2W a join (select distinct L_KUBUN,M_KUBUN from "
                              "M_2X where M_KUBUN>0) b on a.L_KUBUN=b.L_KUBUN and a.M_KUBUN=b.M_KUBUN"
                              " where a.L_KUBUN>0 and a.M_KUBUN>0 and a.S_KUBUN>0"));
    scope.commit();
}

// Ascending, a null before every value; whole numbers exactly, other numbers and dates by value, texts
// by their characters.
int compareKeys(const db::Value& a, const db::Value& b) {
    if (db::isNullValue(a) || db::isNullValue(b)) return int(!db::isNullValue(a)) - int(!db::isNullValue(b));
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
    const auto* x = std::get_if<int64_t>(&a);
    const auto* y = std::get_if<int64_t>(&b);
    if (x && y) return order(*x, *y);
    const auto* s = std::get_if<QString>(&a);
    const auto* t = std::get_if<QString>(&b);
    if (s || t) return order(db::valueToString(a), db::valueToString(b));
    auto number = [](const db::Value& v) {
        if (const auto* d = std::get_if<text::DateTime>(&v)) return d->value();
        if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
        return std::get<double>(v);
    };
    return order(number(a), number(b));
}

// The rows of the dataset (all fetched) in the order the lines are stored: CNT, BL_kubun, BM_kubun,
// L_KUBUN, M_KUBUN; rows that tie on all five keep the order they were read in.
std::vector<int> storeOrder(db::Dataset& rows) {
    static const char* const keyNames[] = {"CNT", "BL_kubun", "BM_kubun", "L_KUBUN", "M_KUBUN"};
    rows.fetchTo(INT32_MAX);
    const int count = rows.recordCount();
    std::vector<const db::Field*> fields;
    for (const char* name : keyNames) fields.push_back(&rows.fieldByName(QString::fromLatin1(name)));
    std::vector<std::array<db::Value, 5>> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const db::Dataset::ReadRow row(rows, i + 1);
        for (size_t k = 0; k < fields.size(); ++k) keys[size_t(i)][k] = fields[k]->value();
    }
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < fields.size(); ++k)
            if (const int c = compareKeys(keys[size_t(a)][k], keys[size_t(b)][k])) return c < 0;
        return false;
    });
    return order;
}

}  // namespace

std::vector<cover::RecordValue> TForm1::headerValues(int number, double coverDate) {
    // The rate and the amounts as shown, read before the rounding box is applied.
    std::vector<cover::RecordValue> values = coverRecordValues(TextToNumber(E_ZEI_RITU->text()));
    values.front().value = int64_t(number);
    if (const std::optional<int> rounding = cover::taxRoundingOf(ComboBox3->text())) gTaxRounding = *rounding;
    values.push_back({QStringLiteral("CD_SITEN"), E_KU_NAME11->text().isEmpty()
                                                      ? db::Value{}
                                                      : db::Value{int64_t(text::toIntDef(E_KUBUN11->text(), 0))},
                      E_KUBUN11});
    values.push_back({QStringLiteral("KU_TAX_K"), int64_t(gTaxRounding)});
    values.push_back({QStringLiteral("E_DATE02"), text::DateTime::now()});
    values.push_back({QStringLiteral("E_DATE03"), cover::dayValue(text::DateTime(coverDate))});
    values.push_back({QStringLiteral("PC_NAME"), gPcName});
    values.push_back({QStringLiteral("KU_ROCK"), int64_t(1)});
    return values;
}

int TForm1::writeSharedVersion(int overwriteNumber, double coverDate) {
    db::Query& local = *DM2->IBQ_touroku2;
    rebuildStoredLines(local);
    db::Query& file = *DM2->IBQ_FB2;
    file.close();
    file.sql().setText(QStringLiteral("SELECT * FROM M_2X"));
    file.open();
    os::setCurrentDir(gCurrentDir);
    exportRegistrationFile(file, *DBGrid_FB2, *DS_FB2, QStringLiteral("..\\LOCAL\\MITU.CSV"));
    os::setCurrentDir(gCurrentDir);

    // The rows just written to the file are the lines to store, taken in their stored order.
    db::Query& lines = file;
    const store::Frozen frozen(lines);
    const std::vector<int> order = storeOrder(lines);
    const int count = static_cast<int>(order.size());

    db::Query& q = *DM2->IBQ_touroku;
    // Header, the stamp on the older versions and the new lines are committed together: a failure
    // anywhere leaves the version stored before live.
    db::AtomicScope scope(*q.transaction());
    int number = overwriteNumber;
    if (number == 0) {
        q.close();
        q.sql().setText(QStringLiteral("select gen_id(MITUMORI_H_ID,1) as M_NO from rdb$database"));
        q.open();
        number = q.fieldByName(QStringLiteral("M_NO")).wholeNumber();
        q.close();
    } else {
        run(q, QStringLiteral("DELETE FROM DAT_MITUMORI_H where M_NO=") + QString::number(number));
    }
    cover::insertRecord(q, QStringLiteral("DAT_MITUMORI_H"), headerValues(number, coverDate));

    q.close();
    q.sql().setText(QStringLiteral("UPDATE DAT_MITUMORI_M set E_DATE04=:E_DATE04 where M_NO=") +
                    QString::number(number));
    q.paramByName(QStringLiteral("E_DATE04")).setDate(text::DateTime::today());
    q.execSQL();

    QStringList columns{QStringLiteral("M_NO"), QStringLiteral("G_MODE"), QStringLiteral("CNT"),
                        QStringLiteral("PC_NAME")};
    for (const char* name : kLineColumns) columns << QString::fromLatin1(name);
    q.close();
    q.sql().setText(QStringLiteral("INSERT INTO DAT_MITUMORI_M (") + columns.join(u',') +
                    QStringLiteral(") values (:") + columns.join(QStringLiteral(",:")) + u')');
    std::vector<std::pair<const db::Field*, db::Param*>> copied;
    for (const char* name : kLineColumns)
        copied.emplace_back(&lines.fieldByName(QString::fromLatin1(name)),
                            &q.paramByName(QString::fromLatin1(name)));
    const db::Field& group = lines.fieldByName(QStringLiteral("G_MODE"));
    db::Param& groupParam = q.paramByName(QStringLiteral("G_MODE"));
    db::Param& position = q.paramByName(QStringLiteral("CNT"));
    q.paramByName(QStringLiteral("M_NO")).setInteger(number);
    q.paramByName(QStringLiteral("PC_NAME")).setString(gPcName);

    {
        store::Progress progress(*ProgressBar1, count);
        for (int k = 1; k <= count; ++k) {
            {
                const db::Dataset::ReadRow row(lines, order[size_t(k - 1)] + 1);
                for (const auto& [field, param] : copied) param->setValue(field->value());
                groupParam.setInteger(text::toIntDef(group.asString(), 0));
            }
            position.setInteger(k);
            q.execSQL();
            progress.at(k);
        }
    }
    lines.close();
    scope.commit();
    q.close();
    return number;
}

void TForm1::storeRegistration(int overwriteNumber, double coverDate) {
    int number = 0;
    try {
        number = writeSharedVersion(overwriteNumber, coverDate);
    } catch (const std::exception& e) {
        DM2->IBQ_FB2->close();
        DM2->IBQ_touroku->close();
        showMessageBox(0, QStringLiteral(u"見積を登録できませんでした。登録済みの見積はそのままです。\r\n") +
                              ui::errorMessage(e));
        return;
    }
    E_MITU_NO->setText(QString::number(number));
    ComboBox2->setItemIndex(1);
    ComboBox2->setFontColor(ui::colors::Red);
    // With the tax in the unit prices the stored rate is the one shown; the cover then shows 0.
    if (cover::taxRoundingOf(ComboBox3->text()) == cover::kTaxInUnitPrices) E_ZEI_RITU->setText(QStringLiteral("0"));
    writeCoverTextFile();

    gNoRecalc = 0;
    showMessageBox(0, QStringLiteral(u"登録しました。"));
    gEstimateSaved = 1;
    gSessionHandedOver = 0;
    gRegisterFailed = 0;
    TUKI01->setFocus();
    NEN01->setFocus();

    try {
        writeLocalCopy(number, coverDate);
    } catch (const std::exception& e) {
        showMessageBox(0, QStringLiteral(u"見積は登録しましたが、この端末の控えを保存できませんでした。\r\n") +
                              ui::errorMessage(e));
        return;
    }
    try {
        purgeOldVersions();
    } catch (const std::exception& e) {
        showMessageBox(0, QStringLiteral(u"見積は登録しましたが、古い版の削除ができませんでした。\r\n") +
                              ui::errorMessage(e));
    }
}

void TForm1::writeCoverTextFile() {
    try {
        os::setCurrentDir(gCurrentDir);
        os::forceDirectories(gCurrentDir + QStringLiteral("\\..\\MITUMORI"));
        os::forceDirectories(gCurrentDir + QStringLiteral("\\..\\local\\TENSOU"));
        os::forceDirectories(gCurrentDir + QStringLiteral("\\..\\local"));
        os::setCurrentDir(gCurrentDir);
        os::deleteMatching(QStringLiteral("..\\LOCAL\\TENSOU*"));
        os::deleteMatching(QStringLiteral("..\\LOCAL\\TENSOU\\TENSOU*"));
        text::LineList(exchange::CoverTextBlock(*this)).save(QStringLiteral("..\\local\\TENSOU_H.DFM"));
    } catch (const std::exception&) {
        // The cover text file is for other programs only: the registration stands without it.
    }
    os::setCurrentDir(gCurrentDir);
}

void TForm1::writeLocalCopy(int number, double coverDate) {
    db::Query& q = *DM2->IBQ_touroku2;
    const QString n = QString::number(number);
    db::AtomicScope scope(*q.transaction());
    run(q, QStringLiteral("DELETE FROM DAT_MITUMORI_H where M_NO=") + n);
    cover::insertRecord(q, QStringLiteral("DAT_MITUMORI_H"), headerValues(number, coverDate));
    run(q, QStringLiteral("delete from DAT_MITUMORI_M where M_NO=") + n);
    // Lines that carry the number already (an overwrite) are not written again.
    run(q, QStringLiteral("UPDATE M_2W set M_NO=") + n + QStringLiteral(" where M_NO is distinct from ") + n);
    run(q, QStringLiteral("Insert into DAT_MITUMORI_M Select * from M_2W"));
    scope.commit();
    q.close();
}

void TForm1::purgeOldVersions() {
    db::Query& q = *DM2->IBQ_touroku;
    db::AtomicScope scope(*q.transaction());
    q.close();
    q.sql().setText(QStringLiteral("Delete from DAT_MITUMORI_M where E_DATE04<=:E_DATE04"));
    q.paramByName(QStringLiteral("E_DATE04")).setDate(text::DateTime(text::DateTime::today().value() - 365));
    q.execSQL();
    scope.commit();
    q.close();
}
