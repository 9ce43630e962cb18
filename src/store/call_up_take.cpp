// The take key of the call-up list: the chosen header into the cover and its lines into the working tables
// (all or nothing), or the header marked deleted after a question.
#include <stdexcept>
#include <vector>

#include "common/globals.h"
#include "common/message_form.h"
#include "cover/cover_globals.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/shell_access.h"
#include "lookups/reference_list.h"
#include "os/date_time.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "store/call_up_list.h"
#include "store/store_globals.h"
#include "ui/error_text.h"

namespace {

// What the cover shows and the values its handlers and the line load keep, taken before a load and put back
// exactly when the load fails. The texts go back without running change handlers: their effects are in the
// snapshot too.
class CoverSnapshot {
  public:
    explicit CoverSnapshot(TForm1& form) : form_(form) {
        for (ui::Component* c : form.components()) {
            if (c->className() != QStringLiteral("TEdit")) continue;
            auto* e = static_cast<ui::Edit*>(c);
            edits_.push_back({e, e->text()});
        }
        for (ui::ComboBox* box : {form.ComboBox1, form.ComboBox2, form.ComboBox3})
            boxes_.push_back({box, box->itemIndex(), box->text()});
    }

    void restore() const {
        for (const auto& [edit, text] : edits_) {
            ui::NotifyEvent handler = std::move(edit->onChange);
            edit->onChange = nullptr;
            edit->setText(text);
            edit->onChange = std::move(handler);
        }
        for (const Box& b : boxes_) {
            b.box->setItemIndex(b.index);
            b.box->setText(b.text);
        }
        gCoverCalcHold = calcHold_;
        gTaxRounding = rounding_;
        gNonTaxableSum = nonTaxable_;
        gProgramFolder = programFolder_;
        gUserFirm = userFirm_;
        gEstimateSaved = estimateSaved_;
    }

  private:
    struct Box {
        ui::ComboBox* box;
        int index;
        QString text;
    };
    TForm1& form_;
    std::vector<std::pair<ui::Edit*, QString>> edits_;
    std::vector<Box> boxes_;
    int calcHold_ = gCoverCalcHold;
    int rounding_ = gTaxRounding;
    double nonTaxable_ = gNonTaxableSum;
    QString programFolder_ = gProgramFolder;
    QString userFirm_ = gUserFirm;
    int estimateSaved_ = gEstimateSaved;
};

bool hasCurrentRow(const db::Query& q) { return q.active() && !q.isEmpty(); }

}  // namespace

void TForm_MITU_IN::SpeedButton8Click(ui::Component*) {
    const QString caption = SpeedButton8->caption();
    if (caption == kDeleteCaption)
        deleteMode();
    else if (caption == kLoadCaption)
        loadMode();
}

void TForm_MITU_IN::SpeedButton12Click(ui::Component*) {
    gLoadAsTemplate = 1;
    SpeedButton8->click();
}

const db::Query& TForm_MITU_IN::takeLiveHeader(int number) {
    // Another workstation may have stored a newer version, or deleted the estimate, since the list was read.
    // A connection lost since the last take is made again; that closes the list, which is read again on
    // the same row, so it still shows when this take fails.
    const int row = IBQuery1->recNo();
    sheets::restartSharedTransaction(*IBTransactionTake->database(), *IBTransactionTake);
    if (!IBQuery1->active()) {
        IBQuery1->open();
        IBQuery1->setRecNo(row);
    }
    IBQ_take->sql().setText(
        QStringLiteral("select * from DAT_MITUMORI_H where E_DATE04 is null and M_NO=:M_NO"));
    IBQ_take->paramByName(QStringLiteral("M_NO")).setInteger(number);
    IBQ_take->open();
    if (IBQ_take->isEmpty())
        throw std::runtime_error(QStringLiteral(u"この見積は他の端末で削除されています。").toStdString());
    return *IBQ_take;
}

void TForm_MITU_IN::dropTakeView() {
    try {
        IBTransactionTake->rollback();
    } catch (const std::exception&) {
        // The view only read, and its rows are gone with it; what ended the take is reported by the caller.
    }
}

void TForm_MITU_IN::copyHeaderToCover(const db::Dataset& header) {
    TForm1& f = *Form1;
    const db::Field& branch = header.fieldByName(QStringLiteral("CD_SITEN"));
    if (!branch.isNull()) f.showBranch(branch.wholeNumber());
    f.coverFromHeader(header, TForm1::CoverSource::StoredHeader);
}

void TForm_MITU_IN::loadMode() {
    // An empty list has no estimate to take.
    if (!Form1 || !hasCurrentRow(*IBQuery1)) return;
    const CoverSnapshot before(*Form1);
    const int number = IBQuery1->fieldByName(QStringLiteral("M_NO")).wholeNumber();
    try {
        gProgramFolder = os::currentDir();
        // The lines and the cover row reach the working database together, and only once the take's view
        // of the shared database has ended well: a failure anywhere leaves both as they were.
        db::AtomicScope local(*DM2->IBQ_touroku2->transaction());
        copyHeaderToCover(takeLiveHeader(number));
        Button1->click();
        IBTransactionTake->setActive(false);
        Form1->saveCoverRow(false);
        local.commit();
    } catch (const std::exception& e) {
        dropTakeView();
        // The working tables are as they were; the cover follows, and the list stays open.
        before.restore();
        showMessageBox(0, QStringLiteral(u"見積を呼び出せませんでした。画面の見積はそのままです。\r\n") +
                              ui::errorMessage(e));
        return;
    }
    close();
}

void TForm_MITU_IN::deleteMode() {
    if (!hasCurrentRow(*IBQuery1)) return;
    if (ui::systemMessageBox(QStringLiteral(u"見積をを削除しますか？"), QStringLiteral(u"確認"),
                             ui::BoxButtons::YesNo, ui::ModalResult::Yes,
                             ui::BoxIcon::Question) != ui::ModalResult::Yes)
        return;
    const int number = IBQuery1->fieldByName(QStringLiteral("M_NO")).wholeNumber();
    db::Query& q = *DM2->IBQ_touroku;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("UPDATE DAT_MITUMORI_H set E_DATE04=:E_DATE04"));
    q.sql().add(QStringLiteral("where M_NO=") + QString::number(number));
    q.paramByName(QStringLiteral("E_DATE04")).setDate(text::DateTime::today());
    q.execSQL();
    q.sql().setText(QStringLiteral("COMMIT"));
    q.execSQL();
    SpeedButton1->click();
    SpeedButton8->setCaption(kLoadCaption);
    SpeedButton8->setFontColor(ui::colors::Blue);
}
