// The last steps of the editor's start-up: hints and default layouts, the cover left by the last run, the
// view, the shared settings row, the totals, the lock state, the focus and the maximised window.
#include <optional>

#include <QCoreApplication>

#include "common/dates.h"
#include "common/message_form.h"
#include "common/number_text.h"
#include "db/error.h"
#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/shell_access.h"
#include "editor/views.h"
#include "os/numbers.h"
#include "os/path.h"
#include "schema/schema.h"
#include "sheets/sheet_globals.h"
#include "ui/application.h"
#include "ui/error_text.h"
#include "ui/screen.h"

namespace {

void run(db::Query& q, const QStringList& lines) {
    q.close();
    q.sql().clear();
    for (const QString& l : lines) q.sql().add(l);
    q.execSQL();
}

void commit(db::Query& q) { run(q, {QStringLiteral("COMMIT")}); }

bool hasRows(db::Query& q, const QString& select) {
    q.close();
    q.sql().setText(select);
    q.open();
    const bool rows = !q.isEmpty();
    q.close();
    return rows;
}

}  // namespace

std::optional<int> TForm1::restoreCoverFromM1() {
    db::Query& q = shell::dm2Query(QStringLiteral("IBQ_touroku2"));
    q.close();
    q.sql().setText(QStringLiteral("select * from M_1"));
    q.open();
    coverFromHeader(q, CoverSource::WorkingCover);
    std::optional<int> branch;
    if (const db::Field* f = q.isEmpty() ? nullptr : q.findField(QStringLiteral("CD_SITEN"));
        f && !f->isNull())
        branch = f->wholeNumber();
    q.close();
    return branch;
}

void TForm1::restoreView() {
    const QString caption = SB09->caption();
    views::gShownView = SB09->caption();
    if (caption == views::kEstimateShown) {
        setCostFiguresVisible(false);
        loadGridLayouts(views::kEstimateLayout, false);
    } else if (caption == views::kExecutionShown) {
        setCostFiguresVisible(true);
        loadGridLayouts(views::kExecutionLayout, false);
    } else if (caption == views::kCombinedShown) {
        setCostFiguresVisible(true);
        loadGridLayouts(views::kCombinedLayout, false);
    }
}

void TForm1::showLockState() {
    const int number = text::toIntDef(E_MITU_NO->text(), 0);
    if (number <= 0) return;
    db::Query& shared = shell::dm2Query(QStringLiteral("IBQ_touroku"));
    shared.close();
    // The live header of the number; a deleted one no longer says whether the estimate is locked.
    shared.sql().setText(QStringLiteral("select KU_ROCK FROM DAT_MITUMORI_H where M_NO=") +
                         QString::number(number) + QStringLiteral(" and E_DATE04 is null"));
    shared.open();
    const int lock = shared.isEmpty() ? 0 : shared.fieldByName(QStringLiteral("KU_ROCK")).wholeNumber();
    shared.close();
    ComboBox2->setItemIndex(lock > 0 ? 1 : 0);
    ComboBox2->setFontColor(lock > 0 ? ui::colors::Red : ui::colors::Blue);
}

void TForm1::FormShowLaterSteps() {
    // A step that fails (on the shared database, or the layout files) is reported once at the end; the
    // rest still runs, so the editor is whole.
    std::optional<QString> failure;
    auto reported = [&](const QString& where, auto&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            if (!failure) failure = where + QStringLiteral("\r\n") + ui::errorMessage(e);
        }
    };
    const QString onShared = QStringLiteral(u"共有データベース「%1」").arg(IBDatabase1->databaseName());
    auto sharedStep = [&](auto&& step) { reported(onShared, step); };
    const QString onLocal = QStringLiteral(u"作業データベース「%1」").arg(IBDatabase2->databaseName());
    auto localStep = [&](auto&& step) { reported(onLocal, step); };
    db::Query& local = shell::dm2Query(QStringLiteral("IBQ_touroku2"));
    db::Query& shared = shell::dm2Query(QStringLiteral("IBQ_touroku"));

    reported(QStringLiteral(u"グリッドの設定ファイル"), [this] { startupDefaults(); });
    std::optional<int> branch;
    try {
        branch = restoreCoverFromM1();
    } catch (const std::exception& e) {
        // Without the cover of the last run, the close must not save an empty one over it.
        gStartupComplete = false;
        abandonStartup(e);
        return;
    }
    if (branch) sharedStep([&] { showBranch(*branch); });
    restoreView();
    gProgramKey = os::programKey();
    if (ui::Application* app = ui::Application::instance()) setCaption(app->title());

    local.close();
    sharedStep([&] {
        run(shared, {QStringLiteral("DELETE FROM LOOK_KIHON where CD=10001")});
        shared.sql().clear();
        for (const char* line : {"INSERT INTO LOOK_KIHON", "(CD,NAME)", "values", "(:CD,:NAME)"})
            shared.sql().add(QString::fromLatin1(line));
        shared.paramByName(QStringLiteral("CD")).setInteger(10001);
        shared.paramByName(QStringLiteral("NAME")).setString(QStringLiteral("JUTAKU"));
        shared.execSQL();
        commit(shared);
    });
    localStep([&] { coverTotalsFromLines(); });
    // Row 0 of the settings is read again where it is needed; without it the settings keep their defaults.
    shell::guarded([&] {
        if (hasRows(shared, QStringLiteral("select * from LOOK_KIHON where CD=0"))) return;
        if (hasRows(local, QStringLiteral("select * from LOOK_KIHON where CD=0"))) return;
        run(local, {QStringLiteral("Insert into LOOK_KIHON (CD) values (0)")});
        commit(local);
    });
    local.close();
    const std::vector<schema::Column> lockColumn = {{QStringLiteral("KU_ROCK"), QStringLiteral("Smallint")}};
    localStep([&] { schema::addMissingColumns(local, QStringLiteral("DAT_MITUMORI_H"), lockColumn); });
    sharedStep([&] { schema::addMissingColumns(shared, QStringLiteral("DAT_MITUMORI_H"), lockColumn); });
    sharedStep([&] { showLockState(); });

    gTakeInCount = 0;
    for (const char* name : {"Memo1", "Memo2", "Memo3"})
        if (auto* memo = ui::componentAs<ui::Control>(findComponent(QString::fromLatin1(name))))
            memo->setTop(250);

    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    gLastFocused = TUKI01;
    TUKI01->setFocus();
    NEN01->setFocus();
    setWindowState(ui::WindowState::Maximized);
    // Out of the topmost band without moving or resizing; a window not in it stays as it is.
    if (topmost()) setTopmost(false);

    if (failure) showMessageBox(0, QStringLiteral(u"起動時の処理ができませんでした。\r\n") + *failure);
}
