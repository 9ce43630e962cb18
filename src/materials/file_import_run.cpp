// The file import's stored mapping ("対応CD登録", "対応CD呼出") and its import run ("取込開始").
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/message_form.h"
#include "common/number_text.h"
#include "db/transaction.h"
#include "lookups/pick_list.h"
#include "materials/file_import.h"
#include "materials/import_fields.h"
#include "materials/material_globals.h"
#include "materials/working_copy.h"
#include "os/files.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_sql.h"
#include "ui/error_text.h"
#include "ui/measure.h"

namespace {

const QString kWorkingCopy = QStringLiteral("mitu_con.txt");
const QString kStaging = QStringLiteral("BUSAI_CNV");

// The columns a run writes, in the order of its statements.
const char* const kRunColumns[] = {"NAME01", "NAME02", "NAME03", "B_CD",   "TAN",    "J_KAZU", "M_KAZU",
                                   "KIN_01", "KIN_02", "KIN_03", "KIN_04", "KAMOKU", "S_CD",   "S_NAME"};

struct MappedField {
    int position;  // in the record, from 1
    int code;      // the target
};

// A value named in the closing notice: a long text cut, so the notice stays readable.
QString shownValue(const QString& text) {
    constexpr int kShown = 20;
    return text.size() > kShown ? text.left(kShown) + QStringLiteral(u"…") : text;
}

QString targetTitle(int code) { return materials::targetOf(code)->title; }

// The product of a quantity and a price of the row when both are given; 0 otherwise.
double productOf(const std::vector<db::Value>& row, int quantity, int price) {
    const auto* q = std::get_if<double>(&row[quantity]);
    const auto* p = std::get_if<double>(&row[price]);
    return q && p ? *q * *p : 0.0;
}

}  // namespace

void TBZAI_CMV::requireShared() const {
    if (IBDatabase1->connected()) return;
    throw std::runtime_error(
        (QStringLiteral(u"共有データベースに接続できないため、対応CDの登録・呼出はできません。") +
         (sharedFailure_.isEmpty() ? QString() : QStringLiteral("\r\n") + sharedFailure_))
            .toStdString());
}

void TBZAI_CMV::SpeedButton2Click(ui::Component*) {
    if (!IBTable1->active() || IBTable1->isEmpty()) return;
    requireShared();
    postPendingCode();
    db::Query& q = *IBQ_touroku;
    // A new snapshot: the mapping another workstation stored since the showing is replaced, not in conflict.
    IBQuery3->close();
    IBTransaction1->setActive(false);
    IBTransaction1->setActive(true);
    db::AtomicScope scope(*IBTransaction1);
    q.close();
    sheets::runSql(q, QStringLiteral("Delete from CMV_M"));
    sheets::commitOn(q);
    q.sql().setText(QStringLiteral("INsert into CMV_M\n(CD,CD2)\nvalues\n(:CD,:CD2)"));
    IBTable1->disableControls();
    try {
        for (IBTable1->first(); !IBTable1->eof(); IBTable1->next()) {
            q.paramByName(QStringLiteral("CD"))
                .setInteger(lookups::wholeNumber(IBTable1->fieldByName("CD").asString()));
            q.paramByName(QStringLiteral("CD2"))
                .setInteger(lookups::wholeNumber(IBTable1->fieldByName("CD2").asString()));
            q.execSQL();
        }
    } catch (...) {
        IBTable1->enableControls();
        throw;
    }
    IBTable1->last();
    IBTable1->enableControls();
    sheets::commitOn(q);
    scope.commit();
}

void TBZAI_CMV::SpeedButton3Click(ui::Component*) {
    if (!IBTable1->active() || IBTable1->isEmpty()) return;
    requireShared();
    // A new snapshot, so a mapping another workstation stored since the showing is the one recalled.
    IBQuery3->close();
    IBTransaction1->setActive(false);
    IBTransaction1->setActive(true);
    sheets::openSql(*IBQuery3, {QStringLiteral("select * from CMV_M")});
    std::vector<std::pair<int, int>> stored;
    for (; !IBQuery3->eof(); IBQuery3->next())
        stored.emplace_back(lookups::wholeNumber(IBQuery3->fieldByName("CD").asString()),
                            lookups::wholeNumber(IBQuery3->fieldByName("CD2").asString()));
    IBTable1->cancel();
    db::Query& q = *IBQuery4;
    q.close();
    q.sql().setText(QStringLiteral("UPDATE CMV_01 set CD2=:CD2 where CD=:CD"));
    for (const auto& [cd, cd2] : stored) {
        q.paramByName(QStringLiteral("CD2")).setInteger(cd2);
        q.paramByName(QStringLiteral("CD")).setInteger(cd);
        q.execSQL();
    }
    sheets::commitOn(q);
    IBTable1->close();
    IBTable1->open();
}

void TBZAI_CMV::SpeedButton1Click(ui::Component*) {
    postPendingCode();
    if (!os::fileExists(kWorkingCopy))
        throw std::runtime_error(
            QStringLiteral(u"取り込むファイル（%1）がありません。ファイルを選び直してください。")
                .arg(kWorkingCopy)
                .toStdString());
    // The lines are counted first for the label, then read one at a time: a run holds one record, not the
    // file.
    const int lineCount = materials::WorkingCopy(kWorkingCopy, {}).count();

    db::Query& stage = *IBQuery4;
    stage.close();
    sheets::runSql(stage, QStringLiteral("Delete from ") + kStaging);
    sheets::commitOn(stage);

    sheets::openSql(*IBQuery1,
                    {QStringLiteral("SELECT a.CD,a.NAME02, a.NAME03, a.CD2,b.NAME02"),
                     QStringLiteral("FROM CMV_01 a,CMV_02 b"), QStringLiteral("where a.CD2>1 and a.CD2=b.CD"),
                     QStringLiteral("order by a.CD2")});
    std::vector<MappedField> mapping;
    for (; !IBQuery1->eof(); IBQuery1->next())
        mapping.push_back(
            {IBQuery1->fieldByName("CD").wholeNumber(), IBQuery1->fieldByName("CD2").wholeNumber()});
    IBQuery1->close();

    Label1->setCaption(QStringLiteral(u"レコード№=%1/%2").arg(gImportRecord).arg(lineCount - 1));
    Label1->repaint();

    const ui::Font boxFont = Memo1->font();
    auto cut = [&boxFont](const QString& t, const ui::Memo& box) {
        return ui::measure::firstLine(t, boxFont, box.width());
    };
    // Where each target's value goes in a staged row: CNT first, then the run's columns.
    QStringList columns{QStringLiteral("CNT")};
    for (const char* c : kRunColumns) columns << QString::fromLatin1(c);
    sheets::LineRowWriter staging(stage, kStaging, columns);
    gImportRecord = CheckBox1->checked() ? 0 : 1;
    int stored = 0;
    QStringList skipped;
    // Records with a number that does not read, or is too large for the sheets, each with what was wrong.
    QStringList unreadable;
    std::vector<db::Value> row(columns.size());
    const auto at = [&columns](const char* column) { return int(columns.indexOf(QLatin1String(column))); };
    const struct {
        int quantity, price, quantityCode, priceCode;
    } kAmounts[] = {{at("M_KAZU"), at("KIN_02"), 5, 7}, {at("J_KAZU"), at("KIN_01"), 6, 8}};
    const auto importRecord = [&](const QString& line) {
        const QStringList fields = materials::splitRecordLine(line);
        std::fill(row.begin(), row.end(), db::Value());
        row[0] = int64_t(stored + 1);
        bool complete = true;
        QStringList wrong;
        for (const MappedField& m : mapping) {
            if (m.position > fields.size()) {
                complete = false;
                break;
            }
            const QString& text = fields[m.position - 1];
            db::Value value;
            const auto conversion = materials::conversionOf(m.code);
            if (conversion == materials::Conversion::Amount ||
                conversion == materials::Conversion::WholeNumber) {
                const std::optional<double> number = conversion == materials::Conversion::Amount
                                                         ? FileNumber(text)
                                                         : std::optional<double>(FileWholeNumber(text));
                if (!number) {
                    wrong << QStringLiteral(u"%1「%2」").arg(targetTitle(m.code), shownValue(text));
                    continue;
                }
            }
            switch (conversion) {
                case materials::Conversion::WideText:
                    if (!text.isEmpty()) value = cut(text, *Memo1);
                    break;
                case materials::Conversion::NarrowText:
                    if (!text.isEmpty()) value = cut(text, *Memo2);
                    break;
                case materials::Conversion::MiddleText:
                    if (!text.isEmpty()) value = cut(text, *Memo3);
                    break;
                case materials::Conversion::Amount:
                    value = *FileNumber(text);
                    break;
                case materials::Conversion::WholeNumber:
                    value = int64_t(*FileWholeNumber(text));
                    break;
                case materials::Conversion::None:
                    continue;
            }
            // Of two fields mapped to one target the later wins; an empty text replaces nothing.
            const int at = int(columns.indexOf(materials::targetOf(m.code)->column));
            if (!db::isNullValue(value)) row[at] = value;
        }
        if (!complete) {
            skipped << QString::number(gImportRecord);
            return;
        }
        for (const auto& a : kAmounts)
            if (!withinLargestNumber(productOf(row, a.quantity, a.price)))
                wrong << targetTitle(a.quantityCode) + QStringLiteral(u"×") + targetTitle(a.priceCode);
        if (!wrong.isEmpty()) {
            unreadable
                << QStringLiteral(u"%1（%2）").arg(gImportRecord).arg(wrong.join(QStringLiteral(u"、")));
            return;
        }
        try {
            staging.write(row);
            ++stored;
        } catch (const std::exception&) {
            // Reported with the others in the closing notice; the record's row was not stored.
            skipped << QString::number(gImportRecord);
        }
    };
    materials::WorkingCopy::forEachLine(kWorkingCopy, gImportRecord, lineCount,
                                        [&](int i, const QString& line) {
                                            gImportRecord = i;
                                            importRecord(line);
                                        });
    gImportRecord = std::max(gImportRecord, lineCount);
    sheets::commitOn(stage);

    // The staged rows are numbered 1..n in file order already: one statement hands them over.
    db::Query& out = *DM2->IBQ_touroku2;
    try {
        db::AtomicScope scope(*out.transaction());
        const QString list = columns.join(',');
        sheets::runSql(out, {"Insert into BUSAI_SEL (" + list + ")", "select " + list + " from " + kStaging});
        sheets::commitOn(out);
        scope.commit();
    } catch (const std::exception& e) {
        showMessageBox(
            0, QStringLiteral(u"取り込んだデータを明細に渡せませんでした。何も取り込まれていません。\r\n") +
                   ui::errorMessage(e));
        return;
    }
    ProgressBar1->setVisible(false);
    QStringList notice;
    if (!skipped.isEmpty())
        notice << QStringLiteral(
                      u"次のレコード№は項目が足りないか値が大きすぎるため、取り込みませんでした。\r\n") +
                      skipped.join(QStringLiteral(", "));
    if (!unreadable.isEmpty())
        notice << QStringLiteral(
                      u"次のレコード№は数値として読めないか大きすぎる値があるため、取り込みませんでした。"
                      u"\r\n") +
                      unreadable.join(QStringLiteral(", "));
    if (!notice.isEmpty()) showMessageBox(0, notice.join(QStringLiteral("\r\n")));
    close();
}
