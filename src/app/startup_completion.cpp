// The last steps of the editor's start-up: hints and default layouts, the cover left by the last run, the
// view, the shared settings row, the totals, the lock state, the focus and the maximised window.
#include <optional>

#include <QCoreApplication>

#include "app/form1.h"
#include "app/globals.h"
#include "app/shell_access.h"
#include "app/shell_globals.h"
#include "app/views.h"
#include "common/dates.h"
#include "common/message_form.h"
#include "common/number_text.h"
#include "db/error.h"
#include "db/query.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/sheet_globals.h"
#include "ui/application.h"
#include "ui/screen.h"
#include "ui/error_text.h"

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

void TForm1::restoreCoverFromM1() {
    db::Query& q = shell::dm2Query(QStringLiteral("IBQ_touroku2"));
    q.close();
    q.sql().setText(QStringLiteral("select * from M_1"));
    q.open();
    auto text = [&](const char* column) {
        return q.isEmpty() ? QString() : q.fieldByName(QString::fromLatin1(column)).asString();
    };
    auto number = [](double v, const char* pattern) {
        return text::formatFloat(QString::fromLatin1(pattern), v);
    };
    auto amount = [&](const char* column) { return number(TextToNumber(text(column)), "#,###"); };

    E_MITU_NO->setText(number(TextToNumber(text("M_NO")), "#"));
    E_K_NO->setText(text("JU_BAN"));
    const std::pair<ui::Edit*, const char*> names[] = {{E_TOKUISAKI_NAME, "NAME01"}, {E_KOUJI_NAME, "NAME02"},
                                                       {E_KOUJI_BASYO, "NAME03"},    {E_YUKOUKIGEN, "NAME04"},
                                                       {E_BIKOU1, "NAME05"},         {E_BIKOU2, "NAME06"},
                                                       {E_EIGYOU, "NAME07"},         {E_SEKISAN, "NAME08"}};
    for (const auto& [edit, column] : names) edit->setText(text(column));
    ui::Edit* const memos[] = {E_BIKOU3,  E_BIKOU4,  E_BIKOU5,  E_BIKOU6,  E_BIKOU7,  E_BIKOU8,
                               E_BIKOU9,  E_BIKOU10, E_BIKOU11, E_BIKOU12, E_BIKOU13, E_BIKOU14,
                               E_BIKOU15, E_BIKOU16, E_BIKOU17, E_BIKOU18, E_BIKOU19, E_BIKOU20,
                               E_BIKOU21, E_BIKOU22, E_BIKOU23, E_BIKOU24, E_BIKOU25, E_BIKOU26};
    for (int i = 0; i < 24; ++i)
        memos[i]->setText(text(QStringLiteral("MEMO%1").arg(i + 3, 2, 10, QLatin1Char('0')).toLatin1()));
    E_TANTOUCD_1->setText(text("TANTOU_CD1"));
    E_TANTOUCD_2->setText(text("TANTOU_CD2"));
    E_TC->setText(text("T_CD"));
    E_KIN_01->setText(amount("KIN_01"));
    E_KIN_02->setText(amount("KIN_02"));
    E_KIN_03->setText(amount("KIN_03"));
    // The texts as the change handlers left them.
    E_KIN_00->setText(number(TextToNumber(E_KIN_01->text()) - TextToNumber(E_KIN_02->text()), "#,###"));
    E_KIN_04->setText(amount("KIN_04"));
    E_KIN_05->setText(amount("KIN_05"));
    // Without a cover to restore (the first start) the new cover takes today's rate, as a new estimate does.
    E_ZEI_RITU->setText(q.isEmpty() ? text::floatToStr(gCurrentTaxRate)
                                    : number(TextToNumber(text("ZEI_RITU")), "#,##0.00"));
    E_ARARI->setText(number(TextToNumber(E_KIN_00->text()) - TextToNumber(E_KIN_05->text()), "#,###"));
    const double revised = TextToNumber(E_KIN_00->text());
    if (revised > 0) E_RIEKIRITU->setText(number(TextToNumber(E_ARARI->text()) / revised * 100, "#,##0.00"));

    switch (text::toIntDef(text("KU_TAX_K"), 0)) {
        case 0:
        case 2:
            ComboBox3->setText(QStringLiteral(u"四捨五入"));
            break;
        case -1:
            ComboBox3->setText(QStringLiteral(u"切り捨て"));
            break;
        case 1:
            ComboBox3->setText(QStringLiteral(u"切り上げ"));
            break;
        case 999:
            ComboBox3->setText(QStringLiteral(u"単価内税"));
            break;
    }
    switch (text::toIntDef(text("MITU_KU"), 0)) {
        case 0:
            ComboBox1->setText(QStringLiteral(u"営業中"));
            break;
        case 1:
            ComboBox1->setText(QStringLiteral(u"受注"));
            break;
        case -1:
            ComboBox1->setText(QStringLiteral(u"無効"));
            break;
        case -2:
            ComboBox1->setText(QStringLiteral(u"請求書"));
            break;
    }
    if (!q.isEmpty() && !q.fieldByName(QStringLiteral("E_DATE03")).isNull())
        ShowDateInEdits(*NEN01, *TUKI01, *HI01,
                        q.fieldByName(QStringLiteral("E_DATE03")).asDateTime().value());
    q.close();
}

void TForm1::restoreView() {
    const QString caption = SB09->caption();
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
    db::Query& local = shell::dm2Query(QStringLiteral("IBQ_touroku2"));
    db::Query& shared = shell::dm2Query(QStringLiteral("IBQ_touroku"));

    reported(QStringLiteral(u"グリッドの設定ファイル"), [this] { startupDefaults(); });
    try {
        restoreCoverFromM1();
    } catch (const std::exception& e) {
        // Without the cover of the last run, the close must not save an empty one over it.
        gStartupComplete = false;
        abandonStartup(e);
        return;
    }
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
    shell::guarded([&] { coverTotalsFromLines(); });
    shell::guarded([&] {
        if (hasRows(shared, QStringLiteral("select * from LOOK_KIHON where CD=0"))) return;
        if (hasRows(local, QStringLiteral("select * from LOOK_KIHON where CD=0"))) return;
        run(local, {QStringLiteral("Insert into LOOK_KIHON (CD) values (0)")});
        commit(local);
    });
    local.close();
    for (db::Query* q : {&local, &shared})
        shell::guarded([&] {
            run(*q, {QStringLiteral("ALTER TABLE DAT_MITUMORI_H ADD KU_ROCK Smallint")});
            commit(*q);
        });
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
