// The cover page's controls, laid out like a printed estimate cover: date and numbers at the top, the
// customer and construction block on the left with the amounts below it, work outline and other conditions
// to the right, the master and maintenance keys under them.
#include <tuple>

#include "common/amount_box.h"
#include "editor/form1.h"
#include "ui/error_text.h"

namespace {

const ui::Font kFieldFont(QStringLiteral(u"ＭＳ 明朝"), 16);
constexpr int kEditHeight = 24;
constexpr int kRow = 32;      // field rows of the left block
constexpr int kLineRow = 28;  // lines of the outline and conditions
// Three columns of label and edit that fit a page 1,576 pixels wide (a maximised editor on a screen 1,600
// wide).
constexpr int kLeftLabel = 12, kLeftEdit = 86;
constexpr int kMiddleLabel = 600, kMiddleEdit = 670;
constexpr int kRightLabel = 1090, kRightEdit = 1160;
constexpr int kTop = 52;  // first row under the date line
// An amount box: "-999,999,999,999,999", 20 half-width characters of 8 pixels, and the frame around them.
constexpr int kAmountWidth = 184;
constexpr int kRateWidth = 160;

// Texts that tell what to enter and how to pick it; the hint switch turns their tooltips on and off.
QString entryHint(const QString& what, const QString& from) {
    return what + QStringLiteral(u"を入力します。空白でEnter又はダブルクリックで") + from +
           QStringLiteral(u"から選択できます。");
}
QString memoHint(const QString& what) { return entryHint(what, QStringLiteral(u"メモ参照画面")); }

const QString kDateHint = QStringLiteral(
    u"Endキーを押すと本日の日付がセットされます。　ダブルクリックでカレンダーから日付をセットできます。");

}  // namespace

void TForm1::buildCoverPage() {
    Pane_01 = new ui::Panel(TabSheet1, QStringLiteral("Pane_01"));
    Pane_01->setAlign(ui::Align::Client);
    Pane_01->setBevelOuter(ui::Bevel::None);
    Pane_01->setFont(kFieldFont);

    // Each edit takes the caption of the label made just before it as its name in messages, without the
    // blanks that space the caption out.
    QString lastCaption;
    auto label = [this, &lastCaption](const QString& name, const QString& text, int left, int top) {
        lastCaption = ui::labelFromCaption(text);
        auto* l = new ui::Label(Pane_01, name);
        l->setCaption(text);
        // As wide as its text, as high as the field beside it.
        l->setAutoSize(false);
        l->setBounds(left, top + 2, l->width(), kEditHeight);
        return l;
    };
    auto edit = [this, &lastCaption](const QString& name, int left, int top, int width) {
        auto* e = new ui::Edit(Pane_01, name);
        e->setFieldLabel(lastCaption);
        e->setBounds(left, top, width, kEditHeight);
        e->setColor(ui::colors::White);
        return e;
    };
    // A field that takes Japanese text, with its explanatory hint (tooltip off until the switch allows it).
    auto textField = [&](const QString& name, int left, int top, int width, const QString& hint) {
        ui::Edit* e = edit(name, left, top, width);
        e->setImeMode(ui::ImeMode::Hiragana);
        e->setHint(hint);
        e->setShowHint(false);
        return e;
    };
    auto amount = [&](const QString& name, int left, int top, int width, bool readOnly) {
        ui::Edit* e = edit(name, left, top, width);
        e->setAlignment(ui::Alignment::Right);
        e->setImeMode(ui::ImeMode::Closed);
        if (readOnly) {
            e->setReadOnly(true);
            e->setTabStop(false);
            e->setColor(ui::colors::ButtonFace);
        }
        return e;
    };
    auto dateField = [&](const QString& name, int left, int width, int maxLength, const QString& hint) {
        ui::Edit* e = edit(name, left, 12, width);
        e->setAlignment(ui::Alignment::Center);
        e->setImeMode(ui::ImeMode::Closed);
        e->setMaxLength(maxLength);
        e->setHint(hint);
        e->setShowHint(true);
        return e;
    };

    // Status, lock and tax rounding: the first item is the designed text; not tab stops.
    auto combo = [this](const QString& name, const QStringList& items, int left, int top, int width) {
        auto* c = new ui::ComboBox(Pane_01, name);
        c->setItems(items);
        c->setText(items.first());
        c->setBounds(left, top, width, kEditHeight);
        c->setTabStop(false);
        return c;
    };

    // Created in tab order: Enter and the arrows move along it.
    label(QStringLiteral("Label_DATE"), QStringLiteral(u"見積日付"), kLeftLabel, 12);
    NEN01 =
        dateField(QStringLiteral("NEN01"), kLeftEdit, 52, 4,
                  QStringLiteral(u"西暦の下2桁を入力してEnterキーを押します。　Endキーを押すと本日の日付がセ"
                                 u"ットされます。 ダブルクリックでカレンダーから日付をセットできます。"));
    label(QStringLiteral("Label_NEN"), QStringLiteral(u"年"), kLeftEdit + 54, 12);
    TUKI01 = dateField(QStringLiteral("TUKI01"), kLeftEdit + 76, 36, 2, kDateHint);
    label(QStringLiteral("Label_TUKI"), QStringLiteral(u"月"), kLeftEdit + 116, 12);
    HI01 = dateField(QStringLiteral("HI01"), kLeftEdit + 138, 36, 2, kDateHint);
    label(QStringLiteral("Label_HI"), QStringLiteral(u"日"), kLeftEdit + 178, 12);
    for (ui::Edit* e : {TUKI01, HI01}) e->setFieldLabel(NEN01->fieldLabel());

    int y = kTop;
    label(QStringLiteral("Label_TOKUISAKI"), QStringLiteral(u"得意先名"), kLeftLabel, y);
    E_TOKUISAKI_NAME = textField(QStringLiteral("E_TOKUISAKI_NAME"), kLeftEdit, y, 502,
                                 entryHint(QStringLiteral(u"請負先名"), QStringLiteral(u"マスター")));
    label(QStringLiteral("Label_KOUJI_NAME"), QStringLiteral(u"工事名称"), kLeftLabel, y += kRow);
    E_KOUJI_NAME =
        textField(QStringLiteral("E_KOUJI_NAME"), kLeftEdit, y, 502, memoHint(QStringLiteral(u"工事名")));
    label(QStringLiteral("Label_KOUJI_BASYO"), QStringLiteral(u"工事場所"), kLeftLabel, y += kRow);
    E_KOUJI_BASYO =
        textField(QStringLiteral("E_KOUJI_BASYO"), kLeftEdit, y, 502, memoHint(QStringLiteral(u"工事場所")));
    label(QStringLiteral("Label_YUKOUKIGEN"), QStringLiteral(u"有効期限"), kLeftLabel, y += kRow);
    E_YUKOUKIGEN =
        textField(QStringLiteral("E_YUKOUKIGEN"), kLeftEdit, y, 410, memoHint(QStringLiteral(u"有効期限")));
    const QString staffList = QStringLiteral(u"担当者選択ウィンドウ");
    label(QStringLiteral("Label_EIGYOU"), QStringLiteral(u"営業担当"), kLeftLabel, y += kRow);
    E_EIGYOU = textField(QStringLiteral("E_EIGYOU"), kLeftEdit, y, 410,
                         entryHint(QStringLiteral(u"営業担当"), staffList));
    label(QStringLiteral("Label_SEKISAN"), QStringLiteral(u"見積担当"), kLeftLabel, y += kRow);
    E_SEKISAN = textField(QStringLiteral("E_SEKISAN"), kLeftEdit, y, 410,
                          entryHint(QStringLiteral(u"見積担当"), staffList));

    label(QStringLiteral("Label_KUBUN11"), QStringLiteral(u"支店ＣＤ"), kLeftLabel, y += kRow);
    E_KUBUN11 = edit(QStringLiteral("E_KUBUN11"), kLeftEdit, y, 80);
    E_KUBUN11->setDigitsOnly(true);
    E_KUBUN11->setMaxLength(9);
    E_KUBUN11->setAlignment(ui::Alignment::Right);
    E_KUBUN11->setImeMode(ui::ImeMode::Closed);

    label(QStringLiteral("Label_BIKOU3"), QStringLiteral(u"工　　期"), kLeftLabel, y += kRow);
    E_BIKOU3 = textField(QStringLiteral("E_BIKOU3"), kLeftEdit, y, 410, memoHint(QStringLiteral(u"工期")));
    label(QStringLiteral("Label_BIKOU4"), QStringLiteral(u"支払条件"), kLeftLabel, y += kRow);
    E_BIKOU4 =
        textField(QStringLiteral("E_BIKOU4"), kLeftEdit, y, 410, memoHint(QStringLiteral(u"支払条件")));

    // Work outline, ten lines: E_BIKOU5..E_BIKOU8, then E_BIKOU17..E_BIKOU22.
    label(QStringLiteral("Label_BIKOU5"), QStringLiteral(u"工事概要"), kMiddleLabel, kTop);
    std::array<ui::Edit*, 26> bikou{};
    const QString outline = memoHint(QStringLiteral(u"工事概要"));
    int line = 0;
    for (int n : {5, 6, 7, 8, 17, 18, 19, 20, 21, 22})
        bikou[n - 1] = textField(QStringLiteral("E_BIKOU%1").arg(n), kMiddleEdit, kTop + kLineRow * line++,
                                 410, outline);

    label(QStringLiteral("Label_BIKOU1"), QStringLiteral(u"備    考"), kLeftLabel, y += kRow);
    const QString remarks = memoHint(QStringLiteral(u"備考"));
    E_BIKOU1 = textField(QStringLiteral("E_BIKOU1"), kLeftEdit, y, 410, remarks);
    E_BIKOU2 = textField(QStringLiteral("E_BIKOU2"), kLeftEdit, y += kLineRow, 410, remarks);

    // Other estimate conditions, twelve lines: E_BIKOU9..E_BIKOU16, then E_BIKOU23..E_BIKOU26.
    label(QStringLiteral("Label_BIKOU9"), QStringLiteral(u"そ の 他"), kRightLabel, kTop);
    const QString others = memoHint(QStringLiteral(u"その他見積条件"));
    line = 0;
    for (int n : {9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25, 26})
        bikou[n - 1] =
            textField(QStringLiteral("E_BIKOU%1").arg(n), kRightEdit, kTop + kLineRow * line++, 410, others);
    bikou[0] = E_BIKOU1;
    bikou[1] = E_BIKOU2;
    bikou[2] = E_BIKOU3;
    bikou[3] = E_BIKOU4;
    std::tie(E_BIKOU1, E_BIKOU2, E_BIKOU3, E_BIKOU4, E_BIKOU5, E_BIKOU6, E_BIKOU7, E_BIKOU8, E_BIKOU9,
             E_BIKOU10, E_BIKOU11, E_BIKOU12, E_BIKOU13, E_BIKOU14, E_BIKOU15, E_BIKOU16, E_BIKOU17,
             E_BIKOU18, E_BIKOU19, E_BIKOU20, E_BIKOU21, E_BIKOU22, E_BIKOU23, E_BIKOU24, E_BIKOU25,
             E_BIKOU26) = std::tuple_cat(bikou);

    // The money block under the left fields; only the discount and the total are typed.
    const int moneyTop = y + 48;
    const int aLabel = kLeftLabel, aEdit = kLeftEdit, bLabel = 320, bEdit = 400;
    struct AmountField {
        ui::Edit* TForm1::*field;
        const char* name;
        const char16_t* caption;
        int column, row;
        bool typed;
        const char* labelName;  // the cost figures' labels carry the names the view switch hides
    };
    const AmountField amounts[] = {
        {&TForm1::E_KIN_01, "E_KIN_01", u"見積金額", 0, 0, false, nullptr},
        {&TForm1::E_KIN_02, "E_KIN_02", u"値引金額", 0, 1, true, nullptr},
        {&TForm1::E_KIN_04, "E_KIN_04", u"合計金額", 0, 6, true, nullptr},
        {&TForm1::E_KIN_00, "E_KIN_00", u"改 め 計", 0, 2, false, nullptr},
        {&TForm1::E_KAZEI_KIN, "E_KAZEI_KIN", u"課税対象", 0, 3, false, nullptr},
        {&TForm1::E_KIN_03, "E_KIN_03", u"消費税額", 0, 5, false, nullptr},
        {&TForm1::E_KIN_05, "E_KIN_05", u"実行予算", 1, 0, false, "Label_13"},
        {&TForm1::E_ARARI, "E_ARARI", u"粗 利 益", 1, 1, false, "Label_14"},
        {&TForm1::E_RIEKIRITU, "E_RIEKIRITU", u"利 益 率", 1, 2, false, "Label_15"},
    };
    for (const AmountField& a : amounts) {
        const QString name = QString::fromLatin1(a.name);
        const int top = moneyTop + a.row * kRow;
        label(a.labelName ? QString::fromLatin1(a.labelName) : QStringLiteral("Label_") + name.mid(2),
              QString::fromUtf16(a.caption), a.column ? bLabel : aLabel, top);
        const bool rate = a.field == &TForm1::E_RIEKIRITU;
        ui::Edit* e = amount(name, a.column ? bEdit : aEdit, top, rate ? kRateWidth : kAmountWidth, !a.typed);
        this->*a.field = e;
        e->setNumberEntry(a.typed);
        // The box shows every digit of an amount up to the largest; a total past it (many large lines) says
        // so rather than show part of its digits.
        if (!rate) sayWhenAmountTooLarge(*e);
    }
    label(QStringLiteral("Label_16"), QStringLiteral(u"％"), bEdit + kRateWidth + 4, moneyTop + 2 * kRow);

    label(QStringLiteral("Label_ZEI_RITU"), QStringLiteral(u"消費税率"), aLabel, moneyTop + 4 * kRow);
    E_ZEI_RITU = edit(QStringLiteral("E_ZEI_RITU"), aEdit, moneyTop + 4 * kRow, 60);
    E_ZEI_RITU->setAlignment(ui::Alignment::Right);
    E_ZEI_RITU->setImeMode(ui::ImeMode::Closed);
    E_ZEI_RITU->setTabStop(false);
    E_ZEI_RITU->setNumberEntry(true);
    label(QStringLiteral("Label_PERCENT"), QStringLiteral(u"％"), aEdit + 64, moneyTop + 4 * kRow);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral(u"税 計 算"), aEdit + 88, moneyTop + 4 * kRow);
    ComboBox3 = combo(QStringLiteral("ComboBox3"),
                      {QStringLiteral(u"切り捨て"), QStringLiteral(u"切り上げ"), QStringLiteral(u"四捨五入"),
                       QStringLiteral(u"単価内税")},
                      aEdit + 164, moneyTop + 4 * kRow, 120);

    // Numbers, status and lock on the date line.
    label(QStringLiteral("Label_MITU_NO"), QStringLiteral(u"見積番号"), kMiddleLabel, 12);
    E_MITU_NO = edit(QStringLiteral("E_MITU_NO"), kMiddleEdit, 12, 110);
    E_MITU_NO->setReadOnly(true);
    E_MITU_NO->setAlignment(ui::Alignment::Right);
    E_MITU_NO->setColor(ui::colors::ButtonFace);
    E_MITU_NO->setTabStop(false);
    E_MITU_NO->setImeMode(ui::ImeMode::Closed);
    label(QStringLiteral("Label_K_NO"), QStringLiteral(u"工事番号"), kMiddleEdit + 130, 12);
    E_K_NO = edit(QStringLiteral("E_K_NO"), kMiddleEdit + 216, 12, 194);
    E_K_NO->setTabStop(false);
    E_K_NO->setImeMode(ui::ImeMode::Closed);
    // The width of the stored job number JU_BAN.
    E_K_NO->setMaxLength(20);
    E_K_NO->setHint(QStringLiteral(u"受注工事番号を入力します。"));
    E_K_NO->setShowHint(true);

    ComboBox1 = combo(QStringLiteral("ComboBox1"),
                      {QStringLiteral(u"営業中"), QStringLiteral(u"受注"), QStringLiteral(u"無効"),
                       QStringLiteral(u"請求書")},
                      kRightEdit, 12, 110);
    ComboBox1->setFontColor(ui::colors::Black);
    ComboBox1->setHint(QStringLiteral(u"営業中・受注・無効・請求書の区分を登録します。"));
    ComboBox1->setShowHint(true);
    ComboBox2 = combo(QStringLiteral("ComboBox2"), {QStringLiteral(u"編集中"), QStringLiteral(u"ロック")},
                      kRightEdit + 130, 12, 110);
    ComboBox2->setFontColor(ui::colors::Blue);

    // The branch name beside its code.
    E_KU_NAME11 = edit(QStringLiteral("E_KU_NAME11"), kLeftEdit + 86, E_KUBUN11->top(), 324);
    E_KU_NAME11->setReadOnly(true);
    E_KU_NAME11->setTabStop(false);
    E_KU_NAME11->setMaxLength(40);
    E_KU_NAME11->setColor(ui::colors::ButtonFace);
    E_KU_NAME11->setFieldLabel(E_KUBUN11->fieldLabel());

    // Hidden code holders beside the names they belong to.
    auto holder = [&](const QString& name, ui::Edit* beside) {
        ui::Edit* e = edit(name, beside->left() + beside->width() + 4, beside->top(), 60);
        e->setVisible(false);
        e->setFieldLabel(beside->fieldLabel());
        return e;
    };
    E_TC = holder(QStringLiteral("E_TC"), E_TOKUISAKI_NAME);
    E_TANTOUCD_1 = holder(QStringLiteral("E_TANTOUCD_1"), E_EIGYOU);
    E_TANTOUCD_2 = holder(QStringLiteral("E_TANTOUCD_2"), E_SEKISAN);

    CheckBox1 = new ui::CheckBox(Pane_01, QStringLiteral("CheckBox1"));
    CheckBox1->setCaption(QStringLiteral(u"解説ウィンドウを表示しない。"));
    CheckBox1->setBounds(kLeftLabel, moneyTop + 7 * kRow + 16, 280, kEditHeight);
    CheckBox1->setColor(ui::colors::White);
    CheckBox1->setFontColor(ui::colors::Blue);
    CheckBox1->setTabStop(false);

    L_MOJI = new ui::Label(Pane_01, QStringLiteral("L_MOJI"));
    L_MOJI->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    L_MOJI->setAutoSize(true);
    L_MOJI->setVisible(false);

    // Commands other code clicks; never shown.
    auto command = [this](const QString& name, const QString& caption) {
        auto* b = new ui::SpeedButton(Pane_01, name);
        b->setCaption(caption);
        b->setVisible(false);
        return b;
    };
    SpeedButton2 = command(QStringLiteral("SpeedButton2"), QStringLiteral(u"表紙保存"));
    SpeedButton7 = command(QStringLiteral("SpeedButton7"), QStringLiteral(u"初期化"));
    SB_KEISAN_1 = command(QStringLiteral("SB_KEISAN_1"), QStringLiteral(u"表紙金額計算"));
    SB_KEISAN_2 = command(QStringLiteral("SB_KEISAN_2"), QStringLiteral(u"金額計算(合計から)"));

    // The master, maintenance and tax-rate keys under the outline and the conditions, four to a row.
    const int keysTop = kTop + kLineRow * 12 + 24;
    int n = 0;
    auto key = [&](const QString& name, const QString& caption) {
        auto* b = new ui::SpeedButton(Pane_01, name);
        b->setCaption(caption);
        b->setFlat(false);
        b->setBounds(kMiddleLabel + (n % 4) * 150, keysTop + (n / 4) * 36, 146, 32);
        ++n;
        return b;
    };
    SpeedButton20 = key(QStringLiteral("SpeedButton20"), QStringLiteral(u"顧客マスター"));
    SpeedButton21 = key(QStringLiteral("SpeedButton21"), QStringLiteral(u"仕入先マスター"));
    SpeedButton22 = key(QStringLiteral("SpeedButton22"), QStringLiteral(u"工種・部材マスター"));
    SpeedButton26 = key(QStringLiteral("SpeedButton26"), QStringLiteral(u"社員マスター"));
    SpeedButton25 = key(QStringLiteral("SpeedButton25"), QStringLiteral(u"税率マスター"));
    SpeedButton24 = key(QStringLiteral("SpeedButton24"), QStringLiteral(u"メンテナンス"));
    SpeedButton19 = key(QStringLiteral("SpeedButton19"), QStringLiteral(u"仕上表積算"));

    wireCoverPage();
}

void TForm1::wireCoverPage() {
    using Notify = void (TForm1::*)(ui::Component*);
    auto notify = [this](Notify handler) {
        return [this, handler](ui::Component* s) { (this->*handler)(s); };
    };
    auto keyPress = [this](void (TForm1::*handler)(ui::Component*, QChar&)) {
        return [this, handler](ui::Component* s, QChar& key) { (this->*handler)(s, key); };
    };
    auto keyEvent = [this](void (TForm1::*handler)(ui::Component*, int&, ui::Shift)) {
        return
            [this, handler](ui::Component* s, int& key, ui::Shift shift) { (this->*handler)(s, key, shift); };
    };

    SpeedButton2->onClick = notify(&TForm1::SpeedButton2Click);
    SpeedButton7->onClick = notify(&TForm1::SpeedButton7Click);
    SB_KEISAN_1->onClick = notify(&TForm1::SB_KEISAN_1Click);
    SB_KEISAN_2->onClick = notify(&TForm1::SB_KEISAN_2Click);

    // The text fields and the other edits that share the enter and exit handlers; the discount leaves
    // through its own.
    const std::vector<ui::Edit*> lines = coverTextFields();
    std::vector<ui::Edit*> shared = lines;
    shared.insert(shared.end(), {E_TC, E_TANTOUCD_1, E_TANTOUCD_2, E_KIN_00, E_KIN_01, E_KIN_03, E_KIN_05,
                                 E_ARARI, E_RIEKIRITU, E_KAZEI_KIN, E_KIN_04});
    for (ui::Edit* e : shared) {
        e->onEnter = notify(&TForm1::E_TOKUISAKI_NAMEEnter);
        e->onExit = notify(&TForm1::E_TOKUISAKI_NAMEExit);
    }
    for (ui::Edit* e : coverPhraseLines()) {
        e->onKeyPress = keyPress(&TForm1::coverPhraseKeyPress);
        e->onDblClick = notify(&TForm1::coverPhraseDblClick);
    }
    E_TOKUISAKI_NAME->onDblClick = notify(&TForm1::E_TOKUISAKI_NAMEDblClick);
    E_TOKUISAKI_NAME->onKeyPress = keyPress(&TForm1::E_TOKUISAKI_NAMEKeyPress);
    E_KOUJI_NAME->onDblClick = notify(&TForm1::E_KOUJI_NAMEDblClick);
    E_KOUJI_NAME->onKeyPress = keyPress(&TForm1::E_KOUJI_NAMEKeyPress);
    E_EIGYOU->onDblClick = notify(&TForm1::E_EIGYOUDblClick);
    E_EIGYOU->onKeyPress = keyPress(&TForm1::E_EIGYOUKeyPress);
    E_EIGYOU->onChange = notify(&TForm1::E_EIGYOUChange);
    E_SEKISAN->onDblClick = notify(&TForm1::E_SEKISANDblClick);
    E_SEKISAN->onKeyPress = keyPress(&TForm1::E_SEKISANKeyPress);
    E_SEKISAN->onChange = notify(&TForm1::E_SEKISANChange);
    E_KUBUN11->onChange = notify(&TForm1::E_KUBUN11Change);
    E_KUBUN11->onEnter = notify(&TForm1::E_KUBUN11Enter);
    E_KUBUN11->onExit = notify(&TForm1::E_KUBUN11Exit);
    E_KUBUN11->onKeyPress = keyPress(&TForm1::E_KUBUN11KeyPress);
    E_KUBUN11->onDblClick = notify(&TForm1::E_KUBUN11DblClick);
    if (auto* caption = ui::componentAs<ui::Label>(findComponent(QStringLiteral("Label_KUBUN11"))))
        caption->onDblClick = notify(&TForm1::Label134DblClick);
    E_TOKUISAKI_NAME->onChange = notify(&TForm1::E_TOKUISAKI_NAMEChange);
    E_KOUJI_NAME->onChange = notify(&TForm1::E_KOUJI_NAMEChange);

    E_KIN_01->onChange = notify(&TForm1::E_KIN_01Change);
    E_KIN_00->onChange = notify(&TForm1::E_KIN_00Change);
    E_KIN_02->onEnter = notify(&TForm1::E_TOKUISAKI_NAMEEnter);
    E_KIN_02->onExit = notify(&TForm1::E_KIN_02Exit);
    E_KIN_02->onKeyPress = keyPress(&TForm1::E_KIN_02KeyPress);
    E_KIN_04->onKeyPress = keyPress(&TForm1::E_KIN_04KeyPress);
    E_KIN_04->onKeyUp = keyEvent(&TForm1::E_KIN_04KeyUp);
    E_ZEI_RITU->onChange = notify(&TForm1::E_ZEI_RITUChange);
    E_ZEI_RITU->onEnter = notify(&TForm1::E_ZEI_RITUEnter);
    E_ZEI_RITU->onExit = notify(&TForm1::E_ZEI_RITUExit);
    ComboBox3->onChange = notify(&TForm1::ComboBox3Change);

    for (ui::Edit* e : {NEN01, TUKI01, HI01}) {
        e->onKeyDown = keyEvent(&TForm1::NEN01KeyDown);
        e->onDblClick = notify(&TForm1::NEN01DblClick);
    }
    NEN01->onEnter = notify(&TForm1::NEN01Enter);
    NEN01->onExit = notify(&TForm1::NEN01Exit);
    TUKI01->onChange = notify(&TForm1::TUKI01Change);
    HI01->onChange = notify(&TForm1::HI01Change);
    Label1->onDblClick = notify(&TForm1::Label1DblClick);

    ComboBox1->onChange = notify(&TForm1::ComboBox1Change);
    ComboBox1->onCloseUp = notify(&TForm1::ComboBox1CloseUp);
    ComboBox2->onChange = notify(&TForm1::ComboBox2Change);
    // The layer closes the list before it reports the pick, so the unlock reads the box at the pick.
    ComboBox2->onClick = notify(&TForm1::ComboBox2CloseUp);
    CheckBox1->onClick = notify(&TForm1::CheckBox1Click);

    E_MITU_NO->onExit = notify(&TForm1::E_MITU_NOExit);
    E_K_NO->onChange = notify(&TForm1::E_K_NOChange);
    E_K_NO->onExit = notify(&TForm1::E_K_NOExit);
}
