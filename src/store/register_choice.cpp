#include "store/register_choice.h"

#include "editor/form1.h"
#include "store/store_globals.h"

TForm_kakunin::TForm_kakunin() {
    setCaption(QStringLiteral(u"登録確認"));
    setClientWidth(356);
    setClientHeight(65);
    setBorderIcons(true, false, false);

    Label1 = new ui::Label(this, QStringLiteral("Label1"));
    Label1->setFont(ui::Font(QStringLiteral(u"ＭＳ Ｐゴシック"), 16));
    Label1->setFontColor(ui::colors::Blue);
    Label1->setCaption(QStringLiteral(u"登録済みの見積です上書きですか･新規ですか？"));
    Label1->setLeft(8);
    Label1->setTop(6);

    auto key = [this](const char* name, const char16_t* caption, int left, int width, ui::Color colour) {
        auto* b = new ui::SpeedButton(this, QString::fromLatin1(name));
        b->setCaption(QString::fromUtf16(caption));
        b->setFlat(false);
        b->setFont(ui::Font(QStringLiteral(u"ＭＳ Ｐゴシック"), 19));
        b->setFontColor(colour);
        b->setBounds(left, 28, width, 33);
        return b;
    };
    SpeedButton1 = key("SpeedButton1", u"上書登録 &U", 4, 168, ui::colors::Blue);
    SpeedButton2 = key("SpeedButton2", u"新規登録 &S", 180, 172, ui::colors::Fuchsia);

    onShow = [this](ui::Component* s) { FormShow(s); };
    SpeedButton1->onClick = [this](ui::Component* s) { SpeedButton1Click(s); };
    SpeedButton2->onClick = [this](ui::Component* s) { SpeedButton2Click(s); };
}

TForm_kakunin::~TForm_kakunin() {
    if (Form_kakunin == this) Form_kakunin = nullptr;
}

void TForm_kakunin::FormShow(ui::Component*) { gRegisterChoice = -1; }

void TForm_kakunin::SpeedButton1Click(ui::Component*) {
    gRegisterChoice = 1;
    close();
}

void TForm_kakunin::SpeedButton2Click(ui::Component*) {
    gRegisterChoice = 2;
    if (Form1) Form1->E_MITU_NO->setText(QString());
    close();
}
