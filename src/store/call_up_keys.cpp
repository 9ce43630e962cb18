// Key-row commands of the cover: the call-up of a stored estimate (F2) and the number fields that take one
// unseen.
#include <exception>

#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "store/call_up_list.h"
#include "store/store_globals.h"

void TForm1::SB02Click(ui::Component*) {
    // The sheet pages' F2 looks up phrases and work types for the current line.
    if (PageControl1->activePage() != TabSheet1) {
        sheetRowLookup();
        return;
    }
    // The edit left fits the cover's text fields.
    E_TOKUISAKI_NAME->setFocus();
    NEN01->setFocus();
    if (!offerRegistration()) return;
    NEN01->setFocus();
    if (Form_MITU_IN) Form_MITU_IN->showModal();
    focusYearField(false);
    // A template keeps no name, number, code or amount; a failure of the emptying is reported once the
    // cover has its defaults and is saved.
    std::exception_ptr emptying;
    if (gLoadAsTemplate == 1) {
        try {
            emptyPlainEdits();
        } catch (const std::exception&) {
            emptying = std::current_exception();
        }
        E_ZEI_RITU->setText(text::floatToStr(gCurrentTaxRate));
        ComboBox1->setText(QStringLiteral(u"営業中"));
        ComboBox3->setText(QStringLiteral(u"切り捨て"));
    }
    saveCoverRow(false);
    showLockState();
    if (emptying) std::rethrow_exception(emptying);
}

void TForm1::loadStoredNumber(int number) {
    if (!Form_MITU_IN || number <= 0) return;
    // Lines on screen are replaced only after the question whether to register them first.
    if (!offerRegistration()) return;
    db::Query& q = *Form_MITU_IN->IBQuery1;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from DAT_MITUMORI_H where E_DATE04 is null"));
    q.sql().add(QStringLiteral("and M_NO =") + QString::number(number));
    q.open();
    if (!q.isEmpty()) Form_MITU_IN->SpeedButton8->click();
    q.close();
}

void TForm1::E_MITU_NOExit(ui::Component*) {
    if (!E_KOUJI_NAME->text().isEmpty()) return;
    loadStoredNumber(text::toIntDef(E_MITU_NO->text(), 0));
}

void TForm1::E_K_NOChange(ui::Component*) {
    if (gProgramKey.contains(QLatin1String("QZN"))) E_MITU_NO->setText(E_K_NO->text());
}

void TForm1::E_K_NOExit(ui::Component*) {
    if (!gProgramKey.contains(QLatin1String("QZN")) || E_K_NO->text().isEmpty() ||
        !E_KOUJI_NAME->text().isEmpty())
        return;
    db::Query& q = *DM2->IBQ_touroku;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select K_NAME1, T_NAME01, T_CD_1 from DAT_KOUJI"));
    q.sql().add(QStringLiteral("where K_NO=:K_NO"));
    q.paramByName(QStringLiteral("K_NO")).setString(E_K_NO->text());
    q.open();
    if (!q.isEmpty() && !q.fieldByName(QStringLiteral("K_NAME1")).asString().isEmpty()) {
        const QString name = q.fieldByName(QStringLiteral("K_NAME1")).asString();
        const QString customer = q.fieldByName(QStringLiteral("T_NAME01")).asString();
        const QString code = q.fieldByName(QStringLiteral("T_CD_1")).asString();
        E_KOUJI_NAME->setText(name);
        E_TOKUISAKI_NAME->setText(customer);
        E_TC->setText(code);
    }
    q.close();
    loadStoredNumber(text::toIntDef(E_MITU_NO->text(), 0));
}
