#include "rates/rate_dialog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <tuple>

#include "common/amount_box.h"
#include "common/message_form.h"
#include "common/number_text.h"
#include "db/database.h"
#include "db/field.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "os/numbers.h"
#include "rates/repricing.h"
#include "rates/totals_roll_up.h"
#include "sheets/dm2.h"
#include "sheets/line_limit.h"
#include "sheets/sheet_globals.h"
#include "sheets/work_state.h"
#include "ui/application.h"
#include "ui/error_text.h"

namespace {

const ui::Font kFont(QStringLiteral(u"ＭＳ 明朝"), 16);

template <class T>
T* editorPart(const char* name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<T>(QStringLiteral("Form1"), QString::fromLatin1(name)) : nullptr;
}

// Ends the transaction's work so far, unless a caller's atomic scope holds it open.
void endTransaction(db::Transaction* tx) {
    if (tx && !tx->inAtomicScope()) tx->setActive(false);
}

// What a row shows and how it previews.
struct RowSpec {
    const char16_t* caption;
    const char* amountName;
    const char16_t* operation;
    const char16_t* text;
    const char16_t* button;
    const char16_t* rate;  // at the first showing
    bool fromCost;         // the source is 元実行, else 元見積
    bool toCost;           // the figure goes into 後実行, else 後見積
    bool margin;           // the rate is a profit margin on the price
    // The other result edit shows its source amount on mouse-over, on entering, while typing; else empty.
    bool otherShown[3];
};

const RowSpec kRows[6] = {
    {u"見積金額",
     "KIN_MITU_1",
     u"×",
     u"％で見積金額を計算",
     u"見積　→　見積",
     u"",
     false,
     false,
     false,
     {false, false, false}},
    {u"見積金額",
     "KIN_MITU_2",
     u"×",
     u"％で実行予算を計算",
     u"見積　→　原価",
     u"",
     false,
     true,
     false,
     {true, false, false}},
    {u"実行予算",
     "KIN_JITU_1",
     u"×",
     u"％で実行予算を計算",
     u"原価　→　原価",
     u"",
     true,
     true,
     false,
     {true, false, false}},
    {u"実行予算",
     "KIN_JITU_2",
     u"×",
     u"％で見積金額を計算",
     u"原価　→　見積",
     u"",
     true,
     false,
     false,
     {true, false, true}},
    {u"実行予算",
     "KIN_JITU_3",
     u"から利益率",
     u"％で単価計算",
     u"原価　→　見積",
     u"25",
     true,
     false,
     true,
     {true, false, true}},
    {u"見積金額",
     "KIN_MITU_3",
     u"から利益率",
     u"％で原価設定",
     u"見積　→　原価",
     u"",
     false,
     true,
     true,
     {true, false, false}},
};
const int kRowTop[6] = {33, 58, 90, 115, 145, 170};

// "#,###" of a figure; a figure with no finite value (a margin of 100) shows nothing.
QString figureText(double v) {
    return std::isfinite(v) ? text::formatFloat(QStringLiteral("#,###"), v) : QString();
}

const int kModes[3] = {-1, 1, 2};
const int kUnits[4] = {1, 10, 100, 1000};

// What the editor shows decides what is repriced: the current summary line on the summary page, the current
// breakdown line on the breakdown page, else the whole estimate.
rates::RepricingScope editorScope() {
    rates::RepricingScope scope;
    if (!Form1 || !DM2) return scope;
    auto level = [](const db::Table& t, const char* field) -> long long {
        return t.active() && !t.isEmpty() ? t.fieldByName(QString::fromLatin1(field)).wholeNumber() : 0;
    };
    const ui::TabSheet* page = Form1->PageControl1->activePage();
    scope.summaryLine = page == Form1->TabSheet2;
    scope.breakdownLine = page == Form1->TabSheet3;
    if (scope.summaryLine || scope.breakdownLine) scope.large = level(*DM2->IBT_01, "L_KUBUN");
    if (scope.breakdownLine) scope.middle = level(*DM2->IBT_02, "M_KUBUN");
    return scope;
}

// The row's figure from its source amount and rate, unrounded.
double figure(int row, double amount, double r) {
    if (row == 5) return amount / ((100 - r) / 100);
    if (row == 6) return amount - r * amount / 100;
    return amount * r / 100;
}

ui::Label* label(ui::Control* parent, const QString& name, const QString& caption, int left, int top) {
    auto* l = new ui::Label(parent, name);
    l->setCaption(caption);
    l->setBounds(left, top, 0, 0);
    l->setAutoSize(true);
    return l;
}

// The amounts show every figure up to the largest amount of a line ("-999,999,999,999,999" in the dialog's
// font) and say that one past it is too large; what stands right of them moves over by the width they took
// beyond the 121 pixels of the design.
int amountWidth() { return wholeAmountWidth(kFont); }
int wider() { return std::max(0, amountWidth() - 121); }

ui::Edit* amountEdit(ui::Control* parent, const QString& name, int left, int top, ui::Color color) {
    auto* e = new ui::Edit(parent, name);
    e->setBounds(left, top, amountWidth(), 24);
    sayWhenAmountTooLarge(*e);
    e->setReadOnly(true);
    e->setAlignment(ui::Alignment::Right);
    e->setColor(color);
    e->setImeMode(ui::ImeMode::Closed);
    return e;
}

}  // namespace

TForm_kakeritu::TForm_kakeritu() {
    setCaption(QStringLiteral(u"掛率計算"));
    setClientWidth(598 + wider());
    setClientHeight(373);
    setPosition(ui::Position::MainFormCenter);
    setBorderIcons(true, false, false);
    setFont(kFont);
    IBQ_FB2 = hold<db::Query>(QStringLiteral("IBQ_FB2"), editorPart<db::Database>("IBDatabase2"),
                              editorPart<db::Transaction>("IBTransaction2"));

    Label1 = label(this, QStringLiteral("Label1"), QString(), 14, 8);
    Label1->setFontColor(ui::colors::Fuchsia);
    BitBtn1 = new ui::BitButton(this, QStringLiteral("BitBtn1"));
    BitBtn1->setKind(ui::BitButtonKind::Cancel);
    BitBtn1->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn1->setModalResult(ui::ModalResult::Cancel);
    BitBtn1->setBounds(441 + wider(), 200, 150, 27);
    buildRows();
    buildResults();
    buildChoices();

    Button1 = new ui::Button(this, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral("Button1"));
    Button1->setVisible(false);
    Button2 = new ui::Button(this, QStringLiteral("Button2"));
    Button2->setCaption(QStringLiteral("Button2"));
    Button2->setVisible(false);
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    Button2->onClick = [this](ui::Component* s) { Button2Click(s); };

    int order = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{BitBtn1, E_RITU_1, E_RITU_2, E_RITU_4, E_RITU_3,
                                                              E_RITU_5, E_RITU_6, RadioGroup1, RadioGroup2,
                                                              E_KIN_05, E_KIN_01, E_KIN_06, E_KIN_02})
        c->setTabOrder(order++);
    onShow = [this](ui::Component* s) { FormShow(s); };
}

TForm_kakeritu::~TForm_kakeritu() {
    if (Form_kakeritu == this) Form_kakeritu = nullptr;
}

void TForm_kakeritu::buildRows() {
    for (int i = 0; i < 6; ++i) {
        const RowSpec& spec = kRows[i];
        const QString n = QString::number(i + 1);
        const int top = kRowTop[i];
        const bool narrow = spec.margin;
        Row& r = rows[size_t(i)];
        r.caption = label(this, "L_" + n, QString::fromUtf16(spec.caption), 10, top + 4);
        r.amount = amountEdit(this, QString::fromLatin1(spec.amountName), 80, top, ui::colors::ButtonFace);
        r.amount->setTabStop(false);
        r.operation =
            label(this, "L_" + n + "_2", QString::fromUtf16(spec.operation), 212 + wider(), top + 4);
        r.rate = new ui::Edit(this, "E_RITU_" + n);
        r.rate->setBounds((narrow ? 298 : 231) + wider(), top, narrow ? 35 : 55, 24);
        r.rate->setAlignment(ui::Alignment::Right);
        r.rate->setImeMode(ui::ImeMode::Closed);
        r.rate->setText(QString::fromUtf16(spec.rate));
        r.rate->setNumberEntry(true);
        r.rate->setFieldLabel(ui::labelFromCaption(QString::fromUtf16(spec.button)) +
                              (spec.margin ? QStringLiteral(u"の利益率") : QStringLiteral(u"の掛け率")));
        r.text = label(this, "L_" + n + "_3", QString::fromUtf16(spec.text), (narrow ? 336 : 292) + wider(),
                       top + 4);
        r.button = new ui::SpeedButton(this, "SB_" + n);
        r.button->setCaption(QString::fromUtf16(spec.button));
        r.button->setBounds(441 + wider(), top - 2, 150, 27);
        r.button->setFlat(false);

        const int row = i + 1;
        r.button->onMouseMove = [this, row](ui::Component*, ui::Shift, int, int) {
            highlight(row, true);
            preview(row, Trigger::MouseOver);
        };
        r.button->onMouseLeave = [this, row](ui::Component*) { highlight(row, false); };
        r.button->onClick = [this, row](ui::Component*) { repriceClick(row); };
        r.rate->onEnter = [this, row](ui::Component*) {
            highlight(row, true);
            preview(row, Trigger::Entering);
        };
        r.rate->onExit = [this, row](ui::Component*) { highlight(row, false); };
        r.rate->onChange = [this, row](ui::Component*) { preview(row, Trigger::Typing); };
    }
    std::tie(KIN_MITU_1, KIN_MITU_2, KIN_JITU_1, KIN_JITU_2, KIN_JITU_3, KIN_MITU_3) = std::tie(
        rows[0].amount, rows[1].amount, rows[2].amount, rows[3].amount, rows[4].amount, rows[5].amount);
    std::tie(E_RITU_1, E_RITU_2, E_RITU_3, E_RITU_4, E_RITU_5, E_RITU_6) =
        std::tie(rows[0].rate, rows[1].rate, rows[2].rate, rows[3].rate, rows[4].rate, rows[5].rate);
    std::tie(SB_1, SB_2, SB_3, SB_4, SB_5, SB_6) = std::tie(rows[0].button, rows[1].button, rows[2].button,
                                                            rows[3].button, rows[4].button, rows[5].button);
}

void TForm_kakeritu::buildResults() {
    label(this, QStringLiteral("Label3"), QStringLiteral(u"元見積"), 24, 204);
    E_KIN_01 = amountEdit(this, QStringLiteral("E_KIN_01"), 80, 200, ui::colors::ButtonHighlight);
    label(this, QStringLiteral("Label2"), QStringLiteral(u"元実行"), 24, 229);
    E_KIN_05 = amountEdit(this, QStringLiteral("E_KIN_05"), 80, 225, ui::colors::ButtonHighlight);
    label(this, QStringLiteral("Label5"), QStringLiteral(u"後見積"), 212 + wider(), 204);
    E_KIN_02 = amountEdit(this, QStringLiteral("E_KIN_02"), 264 + wider(), 200, ui::colors::ButtonHighlight);
    label(this, QStringLiteral("Label4"), QStringLiteral(u"後実行"), 212 + wider(), 229);
    E_KIN_06 = amountEdit(this, QStringLiteral("E_KIN_06"), 264 + wider(), 225, ui::colors::ButtonHighlight);
    for (ui::Edit* e : {E_KIN_02, E_KIN_06}) e->setFontColor(ui::colors::Blue);
    // The estimate amounts share row 3's focus handlers, the execution budgets row 4's.
    for (const auto& [edit, row] : {std::pair{E_KIN_01, 3}, {E_KIN_02, 3}, {E_KIN_05, 4}, {E_KIN_06, 4}}) {
        edit->onEnter = [this, row](ui::Component*) {
            highlight(row, true);
            preview(row, Trigger::Entering);
        };
        edit->onExit = [this, row](ui::Component*) { highlight(row, false); };
    }
}

void TForm_kakeritu::buildChoices() {
    RadioGroup2 = new ui::RadioGroup(this, QStringLiteral("RadioGroup2"));
    RadioGroup2->setCaption(QStringLiteral(u"丸メ処理"));
    RadioGroup2->setBounds(8, 262, 581 + wider(), 50);
    RadioGroup2->setColumns(3);
    RadioGroup2->setItems(
        {QStringLiteral(u"切り捨て"), QStringLiteral(u"切り上げ"), QStringLiteral(u"四捨五入")});
    RadioGroup2->setItemIndex(2);
    RadioGroup1 = new ui::RadioGroup(this, QStringLiteral("RadioGroup1"));
    RadioGroup1->setCaption(QStringLiteral(u"丸メ桁"));
    RadioGroup1->setBounds(8, 317, 581 + wider(), 50);
    RadioGroup1->setColumns(4);
    RadioGroup1->setItems({QStringLiteral(u"壱円単位"), QStringLiteral(u"拾円単位"),
                           QStringLiteral(u"百円単位"), QStringLiteral(u"千円単位")});
    RadioGroup1->setItemIndex(0);

    // The groups keep their designed places where their items fit; a font whose title and items need more
    // makes them taller, the second one lower and the dialog as tall as they take.
    constexpr int kGap = 5, kBottomMargin = 6;
    RadioGroup2->setHeight(std::max(RadioGroup2->height(), RadioGroup2->heightForItems()));
    RadioGroup1->setTop(std::max(RadioGroup1->top(), RadioGroup2->top() + RadioGroup2->height() + kGap));
    RadioGroup1->setHeight(std::max(RadioGroup1->height(), RadioGroup1->heightForItems()));
    setClientHeight(std::max(clientHeight(), RadioGroup1->top() + RadioGroup1->height() + kBottomMargin));
}

void TForm_kakeritu::preview(int row, Trigger trigger) {
    const RowSpec& spec = kRows[row - 1];
    const double amount = TextToNumber((spec.fromCost ? E_KIN_05 : E_KIN_01)->text());
    const double r = TextToNumber(rows[size_t(row - 1)].rate->text());
    (spec.toCost ? E_KIN_06 : E_KIN_02)->setText(figureText(figure(row, amount, r)));
    ui::Edit* other = spec.toCost ? E_KIN_02 : E_KIN_06;
    ui::Edit* otherSource = spec.toCost ? E_KIN_01 : E_KIN_05;
    other->setText(spec.otherShown[int(trigger)] ? figureText(TextToNumber(otherSource->text())) : QString());
}

void TForm_kakeritu::highlight(int row, bool on) {
    const Row& r = rows[size_t(row - 1)];
    const ui::Color c = on ? ui::colors::Blue : ui::colors::Black;
    for (ui::Control* part : std::initializer_list<ui::Control*>{r.button, r.caption, r.operation, r.text})
        part->setFontColor(c);
}

void TForm_kakeritu::FormShow(ui::Component*) { gNoRecalc = 1; }

void TForm_kakeritu::repriceClick(int row) {
    ui::Edit& rateEdit = *rows[size_t(row - 1)].rate;
    // A rate that does not read is refused by name. A margin of 100 has no price; a text that only reads as
    // 100 is refused too.
    const double rate = rateEdit.number();
    if (row == 5 && rate == 100) {
        showMessageBox(0, QStringLiteral(u"指定掛け率が不正です。"));
        return;
    }
    const int mode = RadioGroup2->itemIndex();
    if (mode >= 0 && mode < 3) gRateRounding = kModes[mode];
    if (showMessageBox(1, rates::repricingQuestion(row)) != ui::ModalResult::Ok) return;
    const int unitIndex = RadioGroup1->itemIndex();
    const int unit = unitIndex >= 0 && unitIndex < 4 ? kUnits[unitIndex] : 1;

    db::Query& writer = *DM2->IBQ_touroku2;
    try {
        db::AtomicScope scope(*writer.transaction());
        // A price or amount the repricing puts past the largest number of a line refuses it; one the estimate
        // held already (from an older database) does not.
        const std::vector<sheets::TableLinePastLimit> held = sheets::linesPastLimit(writer, "M_2W", 0);
        rates::reprice(row, rate, gRateRounding, unit, editorScope(), writer);
        for (const sheets::TableLinePastLimit& line : sheets::linesPastLimit(writer, "M_2W", 0)) {
            if (std::any_of(held.begin(), held.end(), [&line](const auto& h) { return h.sameAs(line); }))
                continue;
            throw sheets::LimitRefusal(
                (sheets::lineNamed(line.level, line.name) + QStringLiteral(u"の") +
                 sheets::describedPastLimit(DM2->screen(), line.level, line.past) +
                 QStringLiteral(u"が%1を超えます。掛け率を見直してください。").arg(largestNumberText()))
                    .toStdString());
        }
        sheets::noteNewEstimateCopy(writer);
        Button1->click();
        scope.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(
            (QStringLiteral(u"掛け率で再計算できませんでした。見積の明細は元のままです。\n") +
             ui::errorMessage(e))
                .toStdString());
    }
    close();
}

void TForm_kakeritu::Button1Click(ui::Component*) {
    endTransaction(editorPart<db::Transaction>("IBTransaction1"));
    endTransaction(editorPart<db::Transaction>("IBTransaction2"));
    endTransaction(editorPart<db::Transaction>("IBTransaction3"));
    rates::rollUpTotals(*DM2->IBQ_touroku2);
}

void TForm_kakeritu::Button2Click(ui::Component*) { rates::copyToScratch(*DM2->IBQ_touroku2); }
