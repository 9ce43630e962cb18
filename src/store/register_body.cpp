// The register key's body: the subtotal groups, the lines file, the checks and the overwrite-or-new choice,
// then the store of header and lines as one version, the local copy and the purge.
#include <optional>

#include <QFileInfo>

#include "common/dates.h"
#include "common/globals.h"
#include "common/grid_export.h"
#include "common/message_form.h"
#include "common/number_text.h"
#include "db/field.h"
#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "exchange/lines_file.h"
#include "exchange/transfer_file.h"
#include "os/atomic_file.h"
#include "os/date_time.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "store/register_choice.h"
#include "store/register_lines.h"
#include "store/store_globals.h"
#include "store/subtotals.h"
#include "store/working_lines.h"
#include "ui/screen.h"

namespace {

bool qznEdition() { return gProgramKey.contains(QLatin1String("QZN")); }

}  // namespace

void TForm1::buildRegister() {
    DS_FB2 = hold<db::DataSource>(QStringLiteral("DS_FB2"));
    DBGrid_FB2 = new ui::DbGrid(TabSheet10, QStringLiteral("DBGrid_FB2"));
}

void TForm1::exportRegistrationFile(db::Query& q, ui::DbGrid& grid, db::DataSource& source,
                                    const QString& file) {
    source.setDataset(&q);
    grid.setDataSource(&source);
    useRegistrationFileSettings();
    try {
        ExportGridToText(file, grid, FormulaTexts::AsTheyStand, os::kEstimateDataMode);
    } catch (...) {
        grid.setDataSource(nullptr);
        source.setDataset(nullptr);
        throw;
    }
    grid.setDataSource(nullptr);
    source.setDataset(nullptr);
}

namespace store {

void writeLinesFile(const RegisterLines& work) {
    const WorkingLines& lines = work.lines;
    std::vector<int> at;  // by the file's columns; M_NO is the number text
    for (const char* name : exchange::linesFileColumns()) at.push_back(lines.column(name));
    // Lines that tie on all three keys keep their order in the table.
    std::vector<int> order(lines.rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    const int keys[] = {lines.column("L_KUBUN"), lines.column("M_KUBUN"), lines.column("CNT")};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k : keys)
            if (const int c =
                    compareValues(lines.rows[size_t(a)][size_t(k)], lines.rows[size_t(b)][size_t(k)]))
                return c < 0;
        return false;
    });
    try {
        TextLinesFile out(work.linesFile, false, false, os::kEstimateDataMode);
        for (int i : order) {
            const std::vector<db::Value>& row = lines.rows[size_t(i)];
            out.add(exchange::linesFileTexts(work.numberText,
                                             [&](int c) -> const db::Value& { return row[size_t(at[c])]; }));
        }
        out.commit();
    } catch (const std::exception&) {
        // Nothing in the program reads this file: one that cannot be written leaves the registration as it
        // is.
    }
}

}  // namespace store

void TForm1::useRegistrationFileSettings() {
    // Both registration files are the shape the lines-file import reads: TAB, no quotes, no title line.
    gExportHeader = 0;
    gExportComma = 0;
    gExportQuote = 2;
}

void TForm1::registerBody() {
    // The cover edit left runs its exit handler, so the figures and texts read below are the fitted ones.
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    TUKI01->setFocus();
    gLastFocused = TUKI01;
    NEN01->setFocus();
    // A figure past the largest amount of a line is never stored as another number: nothing is read,
    // stored or written, and the estimate stays on screen as it is.
    if (const std::optional<QString> past = estimateFigurePastLimit()) {
        showMessageBox(0, QStringLiteral(u"%1は%2を超えるため、見積を登録できません。"
                                         u"数量か単価を直してから登録してください。")
                              .arg(*past, largestNumberText()));
        return;
    }
    store::RegisterLines work;
    work.lines = store::readWorkingLines(*DM2->IBQ_CHK);
    // The groups are worked out at once; M_2W and the lines file take them while the store runs, or
    // here when the registration goes no further.
    work.subtotals = store::planSubtotals(work.lines);
    work.numberText = E_MITU_NO->text();
    // Made absolute here: the file is written on a thread of its own while this one changes folders.
    work.linesFile =
        QFileInfo(os::Path::resolve(QStringLiteral("..\\local\\") + exchange::numberDigits(work.numberText) +
                                    QStringLiteral(".CSV")))
            .absoluteFilePath();
    std::optional<RegisterRequest> request;
    try {
        request = registerChecks();
    } catch (...) {
        keepWorkingLines(work);
        throw;
    }
    if (!request) {
        keepWorkingLines(work);
        return;
    }
    storeRegistration(request->overwriteNumber, request->coverDate, work);
}

void TForm1::keepWorkingLines(const store::RegisterLines& work) {
    store::storeSubtotals(*DM2->IBQ_touroku2, work.subtotals);
    useRegistrationFileSettings();
    store::writeLinesFile(work);
}

std::optional<TForm1::RegisterRequest> TForm1::registerChecks() {
    if (E_KOUJI_NAME->text().isEmpty()) {
        showMessageBox(0, QStringLiteral(u"工事名称を入力してください。"));
        E_KOUJI_NAME->setFocus();
        return std::nullopt;
    }
    gLastFocused = TUKI01;
    Panel6->setFocus();
    os::setCurrentDir(gCurrentDir);

    if (text::toIntDef(E_MITU_NO->text(), 0) > 0 && !qznEdition() && Form_kakunin) {
        gRegisterChoice = 0;
        // Just below the register key.
        Form_kakunin->setLeft(left() + SB03->left());
        Form_kakunin->setTop(top() + SB03->top() + 100);
        Form_kakunin->showModal();
        if (gRegisterChoice < 0) return std::nullopt;
    }

    // Read once: an impossible date is reported here, and its value counts as a date before now.
    double coverDate = ReadDateFromEdits(*NEN01, *TUKI01, *HI01);
    if (E_MITU_NO->text().isEmpty() && coverDate < text::DateTime::now().value()) {
        if (showMessageBox(1, QStringLiteral(u"本日日付をセットしますか？")) == 1) {
            coverDate = text::DateTime::today().value();
            ShowDateInEdits(*NEN01, *TUKI01, *HI01, coverDate);
        }
    }

    const int shown = text::toIntDef(E_MITU_NO->text(), 0);
    const bool fresh = shown == 0 || gRegisterChoice == 2;
    try {
        // The shared database may have gone since the key was pressed.
        sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
        DM2->IBQ_touroku->close();
        if (!fresh && !qznEdition() && !overwriteAllowed(shown)) return std::nullopt;
    } catch (const std::exception& e) {
        DM2->IBQ_touroku->close();
        showRegisterFailure(e);
        return std::nullopt;
    }
    if (!fresh) focusYearField(false);
    return RegisterRequest{fresh ? 0 : shown, coverDate};
}

namespace {

// A column of the live header of the number, as a whole number (0 when empty or missing).
int liveHeaderValue(db::Query& q, int number, const QString& column) {
    q.close();
    q.sql().setText(QStringLiteral("select ") + column + QStringLiteral(" from DAT_MITUMORI_H where M_NO=") +
                    QString::number(number) + QStringLiteral(" and E_DATE04 is null"));
    q.open();
    const int value = q.isEmpty() ? 0 : q.fieldByName(column).wholeNumber();
    q.close();
    return value;
}

}  // namespace

bool TForm1::overwriteAllowed(int number) {
    db::Query& q = *DM2->IBQ_touroku;
    if (liveHeaderValue(q, number, QStringLiteral("KU_ROCK")) > 0) {
        ComboBox2->setItemIndex(1);
        showMessageBox(0, QStringLiteral(u"上書きするには、ロックを解除して下さい!"));
        gRegisterChoice = -1;
        return false;
    }
    if (showMessageBox(1, QStringLiteral(u"上書きしてよろしいですか？")) != 1) {
        focusYearField(false);
        return false;
    }
    // Read again in a fresh view: another workstation may have changed the status while the question was
    // open, and the store then works in that view.
    sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
    const int status = liveHeaderValue(q, number, QStringLiteral("MITU_KU"));
    if (status == 1) {
        showMessageBox(0, QStringLiteral(u"この見積は、受注に設定されていますので上書きできません。"));
        return false;
    }
    if (status == -2) {
        showMessageBox(0, QStringLiteral(u"この見積は、請求書に設定されていますので上書きできません。"));
        return false;
    }
    return true;
}

void TForm1::SBS_03Click(ui::Component*) {
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
    // Off the cover the register does nothing, and the number stays.
    if (PageControl1->activePage() == TabSheet1) {
        const QString number = E_MITU_NO->text();
        E_MITU_NO->setText(QString());
        SB03->click();
        // A registration that did not store gives the cover its number back.
        if (gRegisterFailed == 1 && E_MITU_NO->text().isEmpty()) E_MITU_NO->setText(number);
    }
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
}
