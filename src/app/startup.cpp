// The editor's show handler: the local working database created when missing, both databases connected,
// the settings rows, the schema blocks of both databases and the tax rate, in the program's order.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "common/dates.h"
#include "common/file_helpers.h"
#include "common/message_form.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/connection_rule.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/settings.h"
#include "editor/shell_access.h"
#include "os/computer_name.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/numbers.h"
#include "os/path.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/work_state.h"
#include "ui/application.h"
#include "ui/db_grid.h"
#include "ui/error.h"
#include "ui/error_text.h"
#include "ui/message_text.h"

namespace {

using shell::connectionParams;

// What this start brought back from a run that did not end with the close, told once the editor is shown.
std::optional<sheets::RestoredWork> gRestoredWork;
using shell::kLocalDatabase;

template <class T>
T* named(const ui::Component* owner, const char* name) {
    return owner ? ui::componentAs<T>(owner->findComponent(QString::fromLatin1(name))) : nullptr;
}

ui::Component* formNamed(const char* name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->component(QString::fromLatin1(name), QString()) : nullptr;
}

schema::StartupQueries startupQueries(db::Query* IBQuery2) {
    if (!DM2 || !DM2->IBQ_touroku || !DM2->IBQuery1 || !DM2->IBQ_touroku2)
        throw std::runtime_error("the data module DM2 is missing");
    return {DM2->IBQ_touroku, DM2->IBQuery1, DM2->IBQ_touroku2, IBQuery2};
}

}  // namespace

void TForm1::FormShow(ui::Component*) {
    gStartupComplete = false;
    gRestoredWork.reset();
    try {
        openDatabases();
    } catch (const std::exception& e) {
        abandonStartup(e);
        return;
    }
    gStartupComplete = true;
    FormShowLaterSteps();
    if (!gStartupComplete) return;
    try {
        sheets::markRunning(*DM2);
    } catch (const std::exception& e) {
        // The editor works on; only a crash of this run would find nothing to bring back.
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    // Told over the editor window once it is on screen. The program always has its message box; an editor
    // built without it (start-up tests) tells nothing.
    if (gRestoredWork && MASSAGE_FORM)
        whenOnScreen([work = *gRestoredWork] {
            showMessageBox(
                0, ui::withDetails(sheets::restoredWorkNotice(work), sheets::restoredWorkDetails(work)));
        });
}

void TForm1::abandonStartup(const std::exception& error) {
    // A restore of the last run's sheet that this start could not store is taken back whole, so the next
    // start finds the state and the sheet tables as the run left them, and does it again; a file it kept
    // the lines in is removed with it (the next start keeps them anew, and names that file).
    const bool restoreUnstored = gRestoredWork && gRestoredWork->sheet > 0 && !gRestoredWork->stored;
    if (restoreUnstored) {
        // A rollback that fails leaves no engine transaction either: the disconnect then commits nothing.
        shell::guarded([&] { IBTransaction2->rollback(); });
        // A file that cannot be removed only holds a copy of lines the working database keeps.
        if (!gRestoredWork->keptFile.isEmpty()) QFile::remove(gRestoredWork->keptFile);
    }
    // The failure of the start-up is the one reported.
    shell::guarded([&] { IBDatabase1->disconnect(); });
    shell::guarded([&] { IBDatabase2->disconnect(); });
    // Nothing is on screen yet, and the program ends with this box: the box says so, not that a screen kept
    // its work.
    if (ui::Application* app = ui::Application::instance(); app && !dynamic_cast<const ui::Abort*>(&error)) {
        const ui::MessageParts parts = ui::splitDetails(ui::errorMessage(error, db::Screen::Empty));
        QString text = parts.text + QStringLiteral(u"プログラムを終了します。");
        QString details = parts.details;
        if (restoreUnstored) {
            // Nothing of the restore stands: the box tells no lines written back or kept, only where they
            // are.
            text += QStringLiteral("\r\n\r\n") + sheets::unstoredWorkNotice(*gRestoredWork);
        } else if (gRestoredWork && gRestoredWork->outcome != sheets::RestoredWork::Outcome::Nothing) {
            // What this start stored of the last run's work is told here: no later start tells of it. The
            // notice's details (why the lines were not written back, the lines themselves when no file took
            // them) follow the start's own.
            text += QStringLiteral("\r\n\r\n") + sheets::restoredWorkNotice(*gRestoredWork);
            const QString restored = sheets::restoredWorkDetails(*gRestoredWork);
            if (!restored.isEmpty())
                details += (details.isEmpty() ? QString() : QStringLiteral("\n\n")) + restored;
        }
        app->showError(ui::withDetails(text, details));
    }
    close();
}

void TForm1::openDatabases() {
    // 1. Both connections ended.
    IBTransaction1->setActive(false);
    IBDatabase1->disconnect();
    IBTransaction2->setActive(false);
    IBDatabase2->disconnect();

    // 2. The local working database, through the API: user, password and character set as parameters.
    shell::createMissingLocalDatabase();

    // 3, 4. Computer name and working folder.
    gPcName = os::computerName();
    gCurrentDir = os::currentDir();

    // 5, 6. The shared database named on the first line of NET.TXT, and the local one.
    const QString sharedName = shell::sharedDatabaseByRule();
    IBDatabase1->setParams(connectionParams());
    IBDatabase1->setDatabaseName(sharedName);
    IBDatabase2->setParams(connectionParams());
    IBDatabase2->setDatabaseName(kLocalDatabase);

    // 7. The platform takes the newest system's path: the sheet grids keep their colour.
    gWindowsVersion = 10;

    // 8. The call-up list starts filtered from the first day of the month 360 days back.
    ui::Component* callUp = formNamed("Form_MITU_IN");
    auto* fromYear = named<ui::Edit>(callUp, "NEN01");
    auto* fromMonth = named<ui::Edit>(callUp, "TUKI01");
    auto* fromDay = named<ui::Edit>(callUp, "HI01");
    if (fromYear && fromMonth && fromDay) {
        ShowDateInEdits(*fromYear, *fromMonth, *fromDay, text::DateTime::now().value() - 360);
        fromDay->setText(QStringLiteral("1"));
    }

    // 9-12. Cover panel, grid row-number columns, caption, hint switch.
    if (Pane_01) {
        Pane_01->setColor(ui::colors::ButtonFace);
        Pane_01->setParentBackground(false);
        Pane_01->setParentBackground(true);
        Pane_01->setParentBackground(false);
        Pane_01->setColor(ui::colors::ButtonFace);
    }
    for (ui::DbGrid* g : {DBGrid1, DBGrid2, DBGrid3})
        if (g && g->columns().count() > 0) g->columns()[0].setWidth(24);
    if (ui::Application* app = ui::Application::instance()) setCaption(app->title());
    if (CheckBox1) CheckBox1->setVisible(true);

    // 13. Connection. A failure ends the start-up with a message naming the database.
    IBDatabase1->connect();
    IBTransaction1->setActive(true);
    IBDatabase2->connect();
    // A working database made before with forced writes off writes through from now on: a power cut then
    // loses no commit the restore after a crash relies on.
    if (!IBDatabase2->writesForced()) IBDatabase2->changeForcedWrites(true);
    IBTransaction2->setActive(true);

    // 14. Editing allowed, deletion offered, material keys on.
    gSessionHandedOver = 0;
    gMaterialKeysOn = 1;
    gDeleteAllowed = 1;
    gViewOnly = 0;

    const schema::StartupQueries q = startupQueries(IBQuery2);

    // 15. The settings table in both databases, so that the shared one exists before it is read.
    schema::createSettingsTables(q);

    // 16. The settings rows.
    IBDatabase1->connect();
    IBTransaction1->setActive(true);
    const schema::SettingsRows rows = schema::readSettingsRows(q);
    if (rows.showHousingKeys) {
        for (const char* key : {"SpeedButton3", "SpeedButton5"})
            if (auto* b = named<ui::SpeedButton>(this, key)) b->setVisible(true);
        gHousingMode = 1;
    }
    if (CheckBox1) CheckBox1->setChecked(rows.hintsOff);
    gUserFirm = rows.userFirm;

    // 17-19.
    gProgramKey = os::programKey();
    gCalcOptA = -1;
    gCalcOptB = -1;
    if (SpeedButton19) {
        SpeedButton19->setCaption(QStringLiteral(u"Raze vo zoru 取込"));
        SpeedButton19->setHint(QStringLiteral(u"Raze vo zoru 拾い出し数量を仕上表に取り込み積算します。"));
    }

    // A run that did not end with the close: the sheet it was editing is written back into M_2W before the
    // schema blocks empty the sheet tables (its cover is in M_1 already), or kept in a file; then no dataset
    // stays open. What the restore could not do is told with the notice, and the start goes on.
    if (const std::optional<sheets::WorkState> state = sheets::readWorkState(*q.IBQ_touroku2);
        state && !state->endedClean) {
        gRestoredWork = sheets::restoreSheetWork(*DM2, *state);
        IBTransaction2->commitAndContinue();
        gRestoredWork->stored = true;
    }

    // 20, 21. Schema blocks a to u, then the tax rates (block v).
    {
        const schema::CatalogReads reads;
        schema::addLocalSettingsDate(q);
        schema::upgradeHeaderTables(q);
        schema::dateSharedSettings(q, text::DateTime::today());
        schema::createWorkingTables(q);
    }
    const schema::TaxSeed* seed = nullptr;
    gCurrentTaxRate = schema::seedTaxRateStep(q, text::DateTime::today(), gCurrentTaxRate, &seed);
    auto* seedYear = named<ui::Edit>(this, "NEN09");
    auto* seedMonth = named<ui::Edit>(this, "TUKI09");
    auto* seedDay = named<ui::Edit>(this, "HI09");
    if (seed && seedYear && seedMonth && seedDay) {
        seedYear->setText(QString::number(seed->year));
        seedMonth->setText(QString::number(seed->month));
        seedDay->setText(QString::number(seed->day));
    }
    if (E_ZEI_RITU) E_ZEI_RITU->setText(text::floatToStr(gCurrentTaxRate));
}
