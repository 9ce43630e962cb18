// The transfer files in the file menu ("→　見積転送", "→　見積取込") and the lines-file import.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/file_helpers.h"
#include "common/form_edits.h"
#include "common/globals.h"
#include "common/grid_export.h"
#include "common/message_form.h"
#include "db/field.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/shell_access.h"
#include "exchange/cover_text_block.h"
#include "exchange/lines_file.h"
#include "exchange/transfer_file.h"
#include "os/atomic_file.h"
#include "os/cp932.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "ui/error_text.h"

namespace {

const QString kWorkRecords = QStringLiteral("..\\local\\TENSOU.CSV");
const QString kWorkTransfer = QStringLiteral("..\\local\\TENSOU.MIT");

// Makes the working folder current again however the command ends; a failed change leaves the folder as it
// was, which the next file work notices by itself.
class WorkingFolderAfter {
  public:
    ~WorkingFolderAfter() { ChangeDriveAndFolder(gCurrentDir); }
};

// The one notice of a failed transfer: what failed, then the reason (the engine's text for a database error).
void reportFailure(const QString& what, const std::exception& e) {
    const auto* ours = dynamic_cast<const exchange::ImportError*>(&e);
    showMessageBox(0, what + QStringLiteral("\r\n") + (ours ? ours->message() : ui::errorMessage(e)));
}

// While the cover is written, no cover calculation runs: the estimate amount and the tax rate, which start
// it from their change handlers, keep their texts without it, and the flag stops the other triggers. The
// caller runs the calculation once, after everything is in.
class CoverCalculationHeld {
  public:
    explicit CoverCalculationHeld(TForm1& f)
        : kin01_(f.E_KIN_01),
          rate_(f.E_ZEI_RITU),
          kin01Change_(std::exchange(f.E_KIN_01->onChange, nullptr)),
          rateChange_(std::exchange(f.E_ZEI_RITU->onChange, nullptr)) {
        gCoverCalcHold = 1;
    }
    ~CoverCalculationHeld() {
        kin01_->onChange = std::move(kin01Change_);
        rate_->onChange = std::move(rateChange_);
    }
    CoverCalculationHeld(const CoverCalculationHeld&) = delete;
    CoverCalculationHeld& operator=(const CoverCalculationHeld&) = delete;

  private:
    ui::Edit* kin01_;
    ui::Edit* rate_;
    ui::NotifyEvent kin01Change_;
    ui::NotifyEvent rateChange_;
};

// The texts an import may overwrite (every plain edit of the form, the cover boxes, the view key), to put
// back when it fails part-way.
class CoverTexts {
  public:
    explicit CoverTexts(TForm1& f) : form_(f) {
        for (ui::Component* c : f.components())
            if (c->className() == QStringLiteral("TEdit"))
                edits_.emplace_back(static_cast<ui::Edit*>(c), QString());
        for (auto& [edit, text] : edits_) text = edit->text();
        status_ = f.ComboBox1->text();
        rounding_ = f.ComboBox3->text();
        view_ = f.SB09->caption();
    }
    void restore() {
        for (const auto& [edit, text] : edits_) edit->setText(text);
        form_.ComboBox1->setText(status_);
        form_.ComboBox3->setText(rounding_);
        form_.SB09->setCaption(view_);
    }

  private:
    TForm1& form_;
    std::vector<std::pair<ui::Edit*, QString>> edits_;
    QString status_, rounding_, view_;
};

// The grid export reads IBQ_W through DBGrid_FB only while a transfer is written, so the other users of the
// query never drive the hidden grid.
class ExportGridAttached {
  public:
    ExportGridAttached(TForm1& f, db::Query& q) : grid_(f.DBGrid_FB), source_(f.DS_FB) {
        source_->setDataset(&q);
        grid_->setDataSource(source_);
    }
    ~ExportGridAttached() {
        grid_->setDataSource(nullptr);
        source_->setDataset(nullptr);
    }

  private:
    ui::DbGrid* grid_;
    db::DataSource* source_;
};

// The grid's records as the export writes them (TAB, no quotes, no title line), in the order of the
// transfer file: L_KUBUN, M_KUBUN, S_KUBUN and CNT ascending, a null before any number as the engine sorts
// it, equal keys in the order read; every record ends with the count of records, which tells a reader that
// none was lost, wherever the file was cut. The rows are read unsorted and put in order here: the engine's
// sort of whole lines cost more than everything else the transfer does.
QByteArray recordsInTransferOrder(ui::DbGrid& grid, db::Query& rows) {
    using Key = std::array<std::optional<int64_t>, 4>;
    std::array<const db::Field*, 4> keyFields{};
    std::vector<std::pair<Key, QByteArray>> lines;
    ForEachGridRecord(grid, [&](const QStringList& texts) {
        if (!keyFields[0]) {
            int i = 0;
            for (const char* name : {"L_KUBUN", "M_KUBUN", "S_KUBUN", "CNT"})
                keyFields[size_t(i++)] = &rows.fieldByName(QLatin1String(name));
        }
        Key key;
        for (size_t i = 0; i < key.size(); ++i)
            if (!keyFields[i]->isNull()) key[i] = keyFields[i]->asInteger();
        lines.emplace_back(key, ExportLineBytes(texts, gExportComma == 1, gExportQuote == 1));
    });
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each line's bytes end with CR LF; the count goes before it.
    const QByteArray count = '\t' + QByteArray::number(qsizetype(lines.size())) + "\r\n";
    QByteArray out;
    qsizetype size = 0;
    for (const auto& line : lines) size += line.second.size() - 2 + count.size();
    out.reserve(size);
    for (const auto& line : lines) {
        out.append(line.second.constData(), line.second.size() - 2);
        out += count;
    }
    return out;
}

// The bytes as the whole file, replacing it or leaving it as it was.
void writeWhole(const QString& name, const QByteArray& bytes, std::optional<mode_t> mode = {}) {
    os::AtomicFile out(os::Path::resolve(name), mode);
    out.write(bytes);
    out.commit();
}

// A transfer file that may not hold every record it was written with: the user sees the figures that tell it
// and says whether to take it as it is. The records of a file cut at a line end, or changed after writing,
// state another count than they are; a file without a count (written before it was added, or cut right after
// its cover block) is told by the cover's estimate amount.
bool recordsTakenAsTheyAre(const exchange::TransferContent& content) {
    const QString pattern = QStringLiteral("#,##0");
    const QString why =
        content.statedRecords
            ? QStringLiteral(
                  u"ファイルの明細は%1行のはずですが、%2行です。\r\nファイルが途中で切れているか、書き換え"
                  u"られている可能性があります。")
                  .arg(*content.statedRecords)
                  .arg(content.records.size())
            : QStringLiteral(
                  u"表紙の見積金額は%1円ですが、明細の金額の合計は%2円です。\r\nファイルが途中で切れて"
                  u"いる可能性があります。")
                  .arg(text::formatFloat(pattern, exchange::statedAmount(content).value_or(0)),
                       text::formatFloat(pattern, content.recordsAmount));
    return showMessageBox(1, why + QStringLiteral(u"このまま取り込みますか？")) == ui::ModalResult::Ok;
}

}  // namespace

void TForm1::buildTransferFiles() {
    N32 = new ui::MenuItem(File1, QStringLiteral("N32"), QStringLiteral(u"→　見積転送"));
    N32->setHint(QStringLiteral(u"編集中の見積を他のPCで開けるようにファイルに保存します。"));
    N31 = new ui::MenuItem(File1, QStringLiteral("N31"), QStringLiteral(u"→　見積取込"));
    N31->setHint(QStringLiteral(u"見積転送で保存したファイルを開きます。"));
    N32->onClick = [this](ui::Component* s) { N32Click(s); };
    N31->onClick = [this](ui::Component* s) { N31Click(s); };
    DS_FB = hold<db::DataSource>(QStringLiteral("DS_FB"));
    DBGrid_FB = new ui::DbGrid(TabSheet10, QStringLiteral("DBGrid_FB"));
}

void TForm1::N32Click(ui::Component*) {
    WorkingFolderAfter folderBack;
    ChangeDriveAndFolder(gCurrentDir);
    coverFocusReset(true);
    SaveDialog1->filter = QStringLiteral("MIT File  MIZ|*.MIZ|MIT|*.MIT");
    SaveDialog1->fileName = exchange::numberDigits(E_MITU_NO->text()) + QStringLiteral(".MIZ");
    SaveDialog1->defaultExt = QStringLiteral("MIZ");
    if (SaveDialog1->execute()) {
        const QString target = SaveDialog1->fileName;
        ChangeDriveAndFolder(gCurrentDir);
        // A work file that cannot be removed is replaced whole by the writes below, or they fail and say so.
        os::deleteFile(kWorkRecords);
        os::deleteFile(kWorkTransfer);
        QByteArray file;
        try {
            for (const QString& line : exchange::CoverTextBlock(*this, exchange::isLongFormPath(target))) {
                file += text::Cp932::encode(line);
                file += "\r\n";
            }
            db::Query& w = *DM2->IBQ_W;
            w.close();
            w.sql().clear();
            w.sql().add(
                QStringLiteral("select CNT, M_NO, L_KUBUN, M_KUBUN, S_KUBUN, BL_KUBUN, BM_KUBUN, BS_KUBUN,  "
                               "NAME01, NAME02, NAME03,"));
            w.sql().add(
                QStringLiteral(" B_CD, TAN, J_KAZU, M_KAZU, KIN_01, KIN_02, KIN_03, KIN_04, KIN_05, KIN_06, "
                               "G_MODE, KAMOKU, S_CD, "));
            w.sql().add(
                QStringLiteral("KEISAN_1, KEISAN_2, KU_S_KETA, KU_TAX, KU_TAX_K, S_NAME, E_DATE01, "
                               "E_DATE02, E_DATE03, S_KETA FROM M_2W"));
            w.open();
            QByteArray records;
            {
                ExportGridAttached attached(*this, w);
                gExportQuote = 2;
                gExportComma = 0;
                // A transfer file never carries a title line: the records alone, in the transfer's order.
                records = recordsInTransferOrder(*DBGrid_FB, w);
            }
            w.close();
            file += records;
            // Nothing is written that the reader would refuse.
            if (const std::optional<QString> refusal =
                    exchange::transferWriteRefusal(file, exchange::isLongFormPath(target)))
                throw exchange::ImportError(*refusal);
            // Nor a figure past the largest number of a line elsewhere in the estimate: a sheet's total, the
            // cover's total with its tax.
            if (const std::optional<QString> past = estimateFigurePastLimit())
                throw exchange::ImportError(exchange::transferPastLimitRefusal(*past));
            // The work files stay as the command leaves them: the records, and the whole file.
            writeWhole(kWorkRecords, records, os::kEstimateDataMode);
            writeWhole(kWorkTransfer, file, os::kEstimateDataMode);
        } catch (const std::exception& e) {
            reportFailure(QStringLiteral(u"転送ファイルを作成できませんでした。"), e);
            return;
        }
        ChangeDriveAndFolder(gCurrentDir);
        // The chosen file is replaced whole by the same bytes or not at all, with the work file's permissions
        // as a copy of it would have.
        try {
            writeWhole(target, file, os::replacementMode(os::Path::resolve(kWorkTransfer)));
        } catch (const std::exception&) {
            showMessageBox(0, QStringLiteral(u"転送ファイルのコピーができませんでした。"));
            return;
        }
        ChangeDriveAndFolder(gCurrentDir);
        showMessageBox(0, QStringLiteral(u"転送が終了しました。"));
    }
    coverFocusReset(false);
}

void TForm1::N31Click(ui::Component*) {
    WorkingFolderAfter folderBack;
    const bool onCover = PageControl1->activePage() == TabSheet1;
    if (onCover) {
        E_TOKUISAKI_NAME->setFocus();
        NEN01->setFocus();
    }
    ChangeDriveAndFolder(gCurrentDir);
    OpenDialog1->filter = QStringLiteral("MIZ|*.MIZ|MIT|*.MIT");
    if (OpenDialog1->execute()) {
        const QString source = OpenDialog1->fileName;
        ChangeDriveAndFolder(gCurrentDir);
        const bool longForm = exchange::isLongFormPath(source);
        exchange::TransferContent content;
        text::LineList file;
        try {
            os::deleteFile(kWorkRecords);
            os::deleteFile(kWorkTransfer);
            file = ReadUserTextFile(source);
            content = exchange::parseTransferFile(file.lines(), longForm, file.lastLineEnded());
        } catch (const std::exception& e) {
            reportFailure(QStringLiteral(u"転送ファイルを取り込めませんでした。"), e);
            return;
        }
        if (!exchange::recordsComplete(content) && !recordsTakenAsTheyAre(content)) {
            coverFocusReset(true);
            return;
        }
        try {
            text::LineList(exchange::transferRecordLines(file.lines(), longForm))
                .save(kWorkRecords, os::kEstimateDataMode);
        } catch (const std::exception& e) {
            reportFailure(QStringLiteral(u"転送ファイルを取り込めませんでした。"), e);
            return;
        }
        {
            CoverTexts before(*this);
            CoverCalculationHeld held(*this);
            try {
                db::AtomicScope scope(*IBTransaction2);
                exchange::replaceWorkingLines(*DM2->IBQ_touroku2, content.records);
                PrepareFormEdits(*this);
                exchange::setCoverFromTextBlock(*this, content.cover);
                // The cover reaches M_1 with the lines: a crash leaves the old estimate or the new one whole.
                keepCoverDraft();
                scope.commit();
            } catch (const std::exception& e) {
                before.restore();
                reportFailure(QStringLiteral(u"転送ファイルを取り込めませんでした。"), e);
                return;
            }
        }
        gCoverCalcHold = 0;
        SB_KEISAN_1->click();
        keepCoverDraftReported();
        ChangeDriveAndFolder(gCurrentDir);
        showMessageBox(0, QStringLiteral(u"取込が終了しました。"));
    }
    coverFocusReset(true);
}

void TForm1::XT1Click(ui::Component*) {
    const QString name = exchange::linesFileName(E_MITU_NO->text());
    WorkingFolderAfter folderBack;
    ChangeDriveAndFolder(gCurrentDir);
    try {
        text::LineList file;
        try {
            file = ReadUserTextFile(name);
        } catch (const std::exception& e) {
            reportFailure(QStringLiteral(u"明細ファイル %1 を読み込めませんでした。").arg(name), e);
            return;
        }
        const exchange::RecordLines lines = exchange::parseLinesFile(file.lines(), file.lastLineEnded());
        db::AtomicScope scope(*IBTransaction2);
        exchange::replaceWorkingLines(*DM2->IBQ_touroku2, lines);
        keepCoverDraft();
        scope.commit();
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral(u"明細ファイル %1 を取り込めませんでした。").arg(name), e);
        return;
    }
    ChangeDriveAndFolder(gCurrentDir);
    showMessageBox(0, QStringLiteral(u"取込が終了しました。"));
}
