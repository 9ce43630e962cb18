// The cover reset: the working lines gone and an empty cover dated today with today's tax rate.
#include "common/dates.h"
#include "common/form_edits.h"
#include "common/number_text.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/date_time.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "ui/application.h"

void TForm1::SpeedButton7Click(ui::Component*) {
    // A fresh view of the shared database, so the rate is read as it stands now.
    IBTransaction1->setActive(false);
    IBTransaction1->setActive(true);
    db::Query& shared = *DM2->IBQ_touroku;
    shared.close();

    ComboBox1->setText(QStringLiteral(u"営業中"));
    if (gProgramKey.contains(QStringLiteral("QZN")))
        ComboBox3->setItemIndex(2);
    else
        ComboBox3->setText(QStringLiteral(u"切り捨て"));

    IBTransaction2->setActive(false);
    IBTransaction2->setActive(true);
    db::Query& local = *DM2->IBQ_touroku2;
    {
        // All working tables or none: a failure leaves the estimate as it was.
        db::AtomicScope scope(*local.transaction());
        for (const char* table : {"M_2W", "M_2W1", "M_2W2", "M_2W3", "M_2X"}) {
            local.close();
            local.sql().setText(QStringLiteral("delete from ") + QString::fromLatin1(table));
            local.execSQL();
            local.sql().setText(QStringLiteral("COMMIT"));
            local.execSQL();
        }
        sheets::noteNewEstimateCopy(local);
        scope.commit();
    }

    PrepareFormEdits(*this);
    ShowDateInEdits(*NEN01, *TUKI01, *HI01, text::DateTime::today().value());
    try {
        shared.close();
        shared.sql().clear();
        shared.sql().add(QStringLiteral("select First 1 * from LOOK_TAX_RATE"));
        shared.sql().add(QStringLiteral("where E_DATE01<=:E_DATE01"));
        shared.sql().add(QStringLiteral("order by E_DATE01 desc"));
        shared.paramByName(QStringLiteral("E_DATE01"))
            .setDate(text::DateTime(ReadDateFromEdits(*NEN01, *TUKI01, *HI01)));
        shared.open();
        gCurrentTaxRate = TextToNumber(shared.fieldByName(QStringLiteral("RATE")).asString());
    } catch (const std::exception& e) {
        // Shown; the rate read before stays and the cover is emptied all the same.
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    E_ZEI_RITU->setText(text::floatToStr(gCurrentTaxRate));
    shared.close();
    sheets::commitEditorWork(*DM2);
}
