// The file import's stored mapping ("対応CD登録", "対応CD呼出") and its import run ("取込開始").
#include <algorithm>
#include <vector>

#include "common/message_form.h"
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
    std::vector<materials::MappedField> mapping;
    for (; !IBQuery1->eof(); IBQuery1->next())
        mapping.push_back(
            {IBQuery1->fieldByName("CD").wholeNumber(), IBQuery1->fieldByName("CD2").wholeNumber()});
    IBQuery1->close();

    Label1->setCaption(QStringLiteral(u"レコード№=%1/%2").arg(gImportRecord).arg(lineCount - 1));
    Label1->repaint();

    const ui::Font boxFont = Memo1->font();
    const auto cut = [&](const QString& t, materials::Conversion c) {
        const ui::Memo& box = c == materials::Conversion::WideText     ? *Memo1
                              : c == materials::Conversion::NarrowText ? *Memo2
                                                                       : *Memo3;
        return ui::measure::firstLine(t, boxFont, box.width());
    };
    sheets::LineRowWriter staging(stage, kStaging, materials::stagedColumns());
    gImportRecord = CheckBox1->checked() ? 0 : 1;
    int stored = 0;
    QStringList skipped;
    // Records with a number that does not read, or is too large for the sheets, each with what was wrong.
    QStringList unreadable;
    const auto importRecord = [&](const QString& line) {
        materials::ImportedRecord record =
            materials::importRecord(materials::splitRecordLine(line), mapping, cut);
        if (!record.complete) {
            skipped << QString::number(gImportRecord);
            return;
        }
        if (!record.wrong.isEmpty()) {
            unreadable << QStringLiteral(u"%1（%2）")
                              .arg(gImportRecord)
                              .arg(record.wrong.join(QStringLiteral(u"、")));
            return;
        }
        record.row[0] = int64_t(stored + 1);
        try {
            staging.write(record.row);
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
        const QString list = materials::stagedColumns().join(',');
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
