// The keys between a sheet line and the material master: F8 "部材登録" (the line to the simple material
// registration; on the cover the past prices of a stored estimate), F7 "過去単価参照" (a past order or
// purchase price into the line), and Shift+F12 "切　替", the face-to-face mode that hides the costs.
#include <stdexcept>

#include "common/file_helpers.h"
#include "common/message_form.h"
#include "db/table.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/views.h"
#include "materials/material_globals.h"
#include "materials/material_register.h"
#include "materials/past_unit_prices.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/line_limit.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"

namespace {

constexpr int kWorkTypeLine = 9998;
// The face-to-face mode's one state: the file holds text while the mode is on.
const QString kFaceToFaceFile = QStringLiteral(u"対面モード.txt");

QString textOf(const db::Dataset& line, const char* field) {
    return line.fieldByName(QString::fromLatin1(field)).asString();
}

}  // namespace

void TForm1::SB08Click(ui::Component*) {
    // F8 reaches the key whatever its state; the face-to-face mode disables it.
    if (!SB08->enabled()) return;
    if (PageControl1->activePage() == TabSheet1) {
        if (SB08->caption() == QStringLiteral(u"過去単価")) takePastPrices();
        return;
    }
    const int level = DM2 ? DM2->screen().shownSheet() : 0;
    if (level == 0 || !DM2 || !Form_bu_tou) return;
    db::Table& line = *DM2->sheetTable(level);
    if (!line.active()) return;
    if (line.fieldByName(QStringLiteral("KAMOKU")).wholeNumber() >= kWorkTypeLine) {
        showMessageBox(0, QStringLiteral(u"工種は部材マスターには登録できません。"));
        return;
    }
    editing::storeLine(line);
    if (textOf(line, "NAME01").isEmpty() && textOf(line, "NAME02").isEmpty()) {
        showMessageBox(0, QStringLiteral(u"先に名称・摘要を入力後実行して下さい。"));
        return;
    }
    TForm_bu_tou& d = *Form_bu_tou;
    // Every showing starts from this line alone: what it lacks stays empty, never the previous line's.
    d.clearEdits();
    if (level == 3) {
        d.E_name12->setText(QString::number(gContextLargeCode));
        d.E_name13->setText(QString::number(gContextMiddleCode));
    } else {
        if (const QString large = textOf(line, "BL_KUBUN"); !large.isEmpty()) d.E_name12->setText(large);
        if (const QString middle = textOf(line, "BM_KUBUN"); !middle.isEmpty()) d.E_name13->setText(middle);
    }
    const std::pair<ui::Edit*, const char*> fill[] = {
        {d.E_name06, "KAMOKU"}, {d.E_name03, "NAME01"}, {d.E_name04, "NAME02"},
        {d.E_name05, "TAN"},    {d.E_name07, "KIN_02"}, {d.E_name08, "KIN_01"},
        {d.E_name10, "NAME03"}, {d.E_name15, "B_CD"},   {d.E_BUZAI_NO, "BS_KUBUN"}};
    for (const auto& [edit, field] : fill) edit->setText(textOf(line, field));
    if (line.fieldByName(QStringLiteral("S_CD")).wholeNumber() > 0)
        d.E_GYOUSYA_CD->setText(textOf(line, "S_CD"));
    d.showModal();
}

void TForm1::SB07Click(ui::Component*) {
    // The face-to-face mode disables the view key, and with it this one.
    if (!SB09->enabled()) return;
    const int level = DM2 ? DM2->screen().shownSheet() : 0;
    if (level == 0 || !DM2 || !Form_kako_tanka) return;
    db::Table& line = *DM2->sheetTable(level);
    if (!line.active()) return;
    if (line.fieldByName(QStringLiteral("KAMOKU")).wholeNumber() >= kWorkTypeLine) {
        showMessageBox(0, QStringLiteral(u"選択された行は工種の行です。"));
        return;
    }
    Form_kako_tanka->E_name1->setText(textOf(line, "NAME01"));
    Form_kako_tanka->E_name2->setText(textOf(line, "NAME02"));
    if (Form_kako_tanka->showModal() != ui::ModalResult::Ok) return;
    if (gPastName.isEmpty() && gPastSpec.isEmpty()) return;
    // A price past the limit (an older database's) is refused before anything of the line changes.
    sheets::refuseLineChanges(line, level,
                              {{QStringLiteral("TAN"), gPastUnit},
                               {QStringLiteral("KIN_01"), gPastCost},
                               {QStringLiteral("KIN_02"), gPastPrice}},
                              DM2->screen());
    if (line.state() != db::DatasetState::Edit && line.state() != db::DatasetState::Insert) line.edit();
    line.fieldByName(QStringLiteral("NAME01")).setText(gPastName);
    line.fieldByName(QStringLiteral("NAME02")).setText(gPastSpec);
    line.fieldByName(QStringLiteral("TAN")).setText(gPastUnit);
    line.fieldByName(QStringLiteral("KIN_01")).setText(text::floatToStr(gPastCost));
    line.fieldByName(QStringLiteral("KIN_02")).setText(text::floatToStr(gPastPrice));
    line.post();
}

void TForm1::showFaceToFace(bool on) {
    if (on) {
        loadGridLayouts(views::kEstimateLayout, true);  // the detail grid first
        setCostFiguresVisible(false);
        SB09->setCaption(views::kEstimateShown);
        views::gShownView = SB09->caption();
    } else {
        for (ui::Panel* p : {Pane_05, Panel24, Panel25})
            if (p) p->setVisible(true);
    }
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
    for (ui::SpeedButton* key : {SBS_08, SB08, SB09, SB07}) key->setEnabled(!on);
}

void TForm1::SBS_12Click(ui::Component*) {
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
    storePendingCellText();  // before the mode file or a grid changes
    if (!gCurrentDir.isEmpty()) os::setCurrentDir(gCurrentDir);
    if (FileSizeOf(kFaceToFaceFile) > 0) {
        if (!os::deleteFile(kFaceToFaceFile)) {
            // The file is the mode: while it stays, the costs stay hidden and the keys off.
            showFaceToFace(true);
            throw std::runtime_error(
                QStringLiteral(
                    u"「%1」を削除できないため、対面モードのままです。ファイルの権限を確認して下さい。")
                    .arg(os::Path::resolve(kFaceToFaceFile))
                    .toStdString());
        }
        showFaceToFace(false);
        return;
    }
    // A file that cannot be written is reported before anything on screen changes.
    text::LineList({QStringLiteral("1")}).save(kFaceToFaceFile);
    showFaceToFace(true);
}
