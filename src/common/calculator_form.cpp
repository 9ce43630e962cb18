#include "common/calculator_form.h"

#include <utility>

#include "common/expression.h"
#include "common/globals.h"
#include "os/numbers.h"
#include "ui/key.h"

namespace {

enum class Face { Digit, Operator, Power, Command };

struct KeyDesign {
    int number;  // SpeedButtonN
    int column, row;
    const char16_t* caption;
    Face face;
};

// The 24 key buttons; "OK" takes the fifth column of the last row.
constexpr KeyDesign kKeys[] = {
    {17, 0, 0, u"(", Face::Operator}, {18, 1, 0, u")", Face::Operator},  {19, 2, 0, u"BS", Face::Command},
    {20, 3, 0, u"÷", Face::Operator}, {24, 4, 0, u"ESC", Face::Command}, {13, 0, 1, u"7", Face::Digit},
    {14, 1, 1, u"8", Face::Digit},    {15, 2, 1, u"9", Face::Digit},     {16, 3, 1, u"×", Face::Operator},
    {21, 4, 1, u"＾", Face::Power},   {9, 0, 2, u"4", Face::Digit},      {10, 1, 2, u"5", Face::Digit},
    {11, 2, 2, u"6", Face::Digit},    {12, 3, 2, u"-", Face::Operator},  {23, 4, 2, u"％", Face::Command},
    {5, 0, 3, u"1", Face::Digit},     {6, 1, 3, u"2", Face::Digit},      {8, 2, 3, u"3", Face::Digit},
    {7, 3, 3, u"+", Face::Operator},  {22, 4, 3, u"AC", Face::Command},  {1, 0, 4, u"0", Face::Digit},
    {2, 1, 4, u"00", Face::Digit},    {3, 2, 4, u"・", Face::Digit},     {4, 3, 4, u"=", Face::Operator},
};
constexpr int kKeyLefts[] = {2, 73, 144, 215, 286};
constexpr int kKeyTops[] = {40, 89, 138, 187, 236};
constexpr int kKeyWidth = 71, kKeyHeight = 49;

ui::Font faceFont(Face f) {
    switch (f) {
        case Face::Digit: {
            ui::Font font(QStringLiteral("ＭＳ Ｐ明朝"), 24);
            font.setColor(ui::colors::Black);
            return font;
        }
        case Face::Operator:
        case Face::Power: {
            ui::Font font(QStringLiteral("ＭＳ Ｐゴシック"), f == Face::Power ? 32 : 24);
            font.setColor(ui::colors::Blue);
            return font;
        }
        case Face::Command:
            break;
    }
    ui::Font font(QStringLiteral("ＭＳ Ｐゴシック"), 24);
    font.setColor(ui::colors::Red);
    return font;
}

}  // namespace

Tkeisan_in::Tkeisan_in() {
    setCaption(QStringLiteral("計算式"));
    setClientWidth(360);
    setClientHeight(307);
    setColor(ui::colors::Black);
    setFont(ui::Font(QStringLiteral("ＭＳ Ｐゴシック"), 19));
    setBorderIcons(true, false, false);
    setPosition(ui::Position::MainFormCenter);
    setKeyPreview(true);

    Edit1 = new ui::Edit(this, QStringLiteral("Edit1"));
    Edit1->setBounds(4, 1, 354, 37);
    ui::Font lineFont(QStringLiteral("ＭＳ ゴシック"), 27);
    lineFont.setColor(ui::colors::White);
    Edit1->setFont(lineFont);
    Edit1->setColor(ui::colors::Black);
    Edit1->setMaxLength(100);
    Edit1->setImeMode(ui::ImeMode::Closed);
    Edit1->setAutoSelect(false);

    Edit2 = new ui::Edit(this, QStringLiteral("Edit2"));
    Edit2->setBounds(7, 287, 347, 19);
    ui::Font noteFont(QStringLiteral("ＭＳ Ｐゴシック"), 17);
    noteFont.setColor(ui::colors::White);
    Edit2->setFont(noteFont);
    Edit2->setColor(ui::colors::Black);
    Edit2->setText(QStringLiteral("四則計算　２０文字分の計算式が入力できます。"));

    for (const KeyDesign& k : kKeys) {
        auto* b = new ui::SpeedButton(this, QStringLiteral("SpeedButton%1").arg(k.number));
        b->setBounds(kKeyLefts[k.column], kKeyTops[k.row], kKeyWidth, kKeyHeight);
        b->setCaption(QString::fromUtf16(k.caption));
        b->setFont(faceFont(k.face));
        SpeedButtons[k.number] = b;
    }
    BitBtn2 = new ui::BitButton(this, QStringLiteral("BitBtn2"));
    BitBtn2->setBounds(kKeyLefts[4], kKeyTops[4], kKeyWidth, kKeyHeight);
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setFont(ui::Font(QStringLiteral("ＭＳ ゴシック"), 21));
    BitBtn2->setModalResult(ui::ModalResult::Ok);

    // What each key appends to the line.
    const std::pair<int, const char*> appends[] = {
        {1, "0"},  {5, "1"},  {6, "2"},  {8, "3"},  {9, "4"},  {10, "5"}, {11, "6"},
        {13, "7"}, {14, "8"}, {15, "9"}, {2, "00"}, {3, "."},  {7, "+"},  {12, "-"},
        {16, "*"}, {20, "/"}, {21, "^"}, {17, "("}, {18, ")"},
    };
    for (auto [number, s] : appends) {
        const QString text = QString::fromLatin1(s);
        SpeedButtons[number]->onClick = [this, text](ui::Component*) { append(text); };
    }
    SpeedButtons[19]->onClick = [this](ui::Component*) {  // BS
        QString t = Edit1->text();
        t.chop(1);
        Edit1->setText(t);
        caretToEnd();
    };
    SpeedButtons[22]->onClick = [this](ui::Component*) { Edit1->setText(QString()); };  // AC
    SpeedButtons[24]->onClick = [this](ui::Component*) {                                // ESC
        Edit1->setText(QString());
        setModalResult(ui::ModalResult::Cancel);
    };
    SpeedButtons[4]->onClick = [this](ui::Component*) { evaluateLine(); };  // =
    SpeedButtons[23]->onClick = [this](ui::Component*) {                    // ％
        append(QStringLiteral("*100"));
        evaluateLine();
    };

    onShow = [this](ui::Component* s) { FormShow(s); };
    onKeyDown = [this](ui::Component* s, int& key, ui::Shift shift) { FormKeyDown(s, key, shift); };
    Edit1->onKeyPress = [this](ui::Component* s, QChar& key) { Edit1KeyPress(s, key); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };

    Edit1->setAlignment(ui::Alignment::Right);
}

Tkeisan_in::~Tkeisan_in() {
    if (keisan_in == this) keisan_in = nullptr;
}

void Tkeisan_in::FormShow(ui::Component*) {
    gCalcResult = 0;
    Edit1->setImeMode(ui::ImeMode::Closed);
    if (Edit1->text() == QStringLiteral("0")) Edit1->setText(QString());
    Edit1->setFocus();
    caretToEnd();
    gCalcStartText = Edit1->text();
}

void Tkeisan_in::FormKeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Escape) return;
    key = 0;
    Edit1->setText(gCalcStartText);
    setModalResult(ui::ModalResult::Cancel);
}

void Tkeisan_in::Edit1KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar(0);
    BitBtn2->click();
}

void Tkeisan_in::BitBtn2Click(ui::Component*) {
    if (Edit1->text().isEmpty()) {
        setModalResult(ui::ModalResult::Cancel);
        return;
    }
    // An invalid expression gives no answer, whatever "=" left before.
    auto v = EvaluateExpression(Edit1->text());
    gCalcResult = !v ? 0 : *v == 0 ? 0.00001 : *v;
}

void Tkeisan_in::append(const QString& s) {
    Edit1->setText(Edit1->text() + s);
    caretToEnd();
}

void Tkeisan_in::caretToEnd() {
    Edit1->setSelStart(int(Edit1->text().size()));
    Edit1->setSelLength(0);
}

void Tkeisan_in::evaluateLine() {
    auto v = EvaluateExpression(Edit1->text());
    if (!v) return;
    gCalcResult = *v;
    Edit1->setText(text::floatToStr(*v));
    caretToEnd();
}
