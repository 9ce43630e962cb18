// The simple material registration: its controls, the names shown at every showing, the pickers and the
// keys. The store behind "登録(&w)" is in material_register_store.cpp.
#include "materials/material_register.h"

#include "common/number_text.h"
#include "db/database.h"
#include "lookups/account_unit_pickers.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "lookups/supplier_search.h"
#include "lookups/work_type_pickers.h"
#include "materials/material_globals.h"
#include "os/numbers.h"
#include "ui/key.h"
#include "ui/application.h"

namespace {

const QString kFont = QStringLiteral(u"ＭＳ 明朝");
constexpr int kLabelLeft = 8;
constexpr int kEditLeft = 96;
constexpr int kRowTop = 6;
constexpr int kRowPitch = 23;

ui::Label* rowLabel(ui::Control* parent, int row, const char16_t* caption) {
    auto* l = new ui::Label(parent, QStringLiteral("Label%1").arg(row + 1));
    l->setCaption(QString::fromUtf16(caption));
    l->setBounds(kLabelLeft, kRowTop + row * kRowPitch + 3, kEditLeft - kLabelLeft - 4, 16);
    return l;
}

ui::Edit* rowEdit(ui::Control* parent, const char* name, int row, int left, int width, const char16_t* label) {
    auto* e = new ui::Edit(parent, QString::fromLatin1(name));
    e->setBounds(left, kRowTop + row * kRowPitch, width, 22);
    e->setTabStop(true);
    QString l = QString::fromUtf16(label);
    l.remove(QChar(0x3000));
    e->setFieldLabel(l);
    return e;
}

// A code and its name shown beside it: both read-only; the code box is grey and takes no Tab.
void readOnlyPair(ui::Edit* code, ui::Edit* name, bool codeTabStop) {
    for (ui::Edit* e : {code, name}) e->setReadOnly(true);
    code->setAlignment(ui::Alignment::Right);
    code->setTabStop(codeTabStop);
    name->setTabStop(false);
}

ui::Memo* ruler(ui::Control* parent, const char* name, int width) {
    auto* m = new ui::Memo(parent, QString::fromLatin1(name));
    m->setBounds(0, 0, width, 40);
    m->setWordWrap(true);
    m->setFont(ui::Font(kFont, 16));
    m->setVisible(false);
    return m;
}

QString decimal(int v) { return QString::number(v); }

}  // namespace

TForm_bu_tou::TForm_bu_tou() {
    setCaption(QStringLiteral(u"部材簡単登録"));
    setClientWidth(436);
    setClientHeight(372);
    setPosition(ui::Position::ScreenCenter);
    setBorderIcons(false, false, false);
    setFont(ui::Font(kFont, 16));
    setKeyPreview(true);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, IBTransaction1);
    IBQuery1->sql().setText(QStringLiteral("select * from MAS_BUZAI"));
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), shared, IBTransaction1);
    build();
    wire();
}

TForm_bu_tou::~TForm_bu_tou() {
    if (Form_bu_tou == this) Form_bu_tou = nullptr;
}

void TForm_bu_tou::build() {
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Client);
    ui::Control* p = Panel1;
    const char16_t* captions[] = {u"大項目名", u"中項目名", u"名　　称", u"摘　　要", u"単　　位",
                                  u"桁",       u"科　　目", u"原　　価", u"単　　価", u"定　　価",
                                  u"備　　考", u"部材CD",   u"番　　号", u"業者CD"};
    for (int row = 0; row < 14; ++row) rowLabel(p, row, captions[row]);

    E_name12 = rowEdit(p, "E_name12", 0, kEditLeft, 25, captions[0]);
    E_name01 = rowEdit(p, "E_name01", 0, kEditLeft + 29, 300, captions[0]);
    E_name13 = rowEdit(p, "E_name13", 1, kEditLeft, 25, captions[1]);
    E_name02 = rowEdit(p, "E_name02", 1, kEditLeft + 29, 300, captions[1]);
    for (ui::Edit* code : {E_name12, E_name13}) code->setColor(ui::colors::LightGrey);
    readOnlyPair(E_name12, E_name01, false);
    readOnlyPair(E_name13, E_name02, false);
    E_name03 = rowEdit(p, "E_name03", 2, kEditLeft, 332, captions[2]);
    E_name04 = rowEdit(p, "E_name04", 3, kEditLeft, 332, captions[3]);
    E_name05 = rowEdit(p, "E_name05", 4, kEditLeft, 80, captions[4]);
    E_name14 = rowEdit(p, "E_name14", 5, kEditLeft, 40, captions[5]);
    E_name06 = rowEdit(p, "E_name06", 6, kEditLeft, 35, captions[6]);
    E_name11 = rowEdit(p, "E_name11", 6, kEditLeft + 39, 200, captions[6]);
    readOnlyPair(E_name06, E_name11, true);
    E_name11->setColor(ui::colors::LightGrey);
    E_name08 = rowEdit(p, "E_name08", 7, kEditLeft, 120, captions[7]);
    E_name07 = rowEdit(p, "E_name07", 8, kEditLeft, 120, captions[8]);
    E_name09 = rowEdit(p, "E_name09", 9, kEditLeft, 120, captions[9]);
    E_name10 = rowEdit(p, "E_name10", 10, kEditLeft, 332, captions[10]);
    E_name15 = rowEdit(p, "E_name15", 11, kEditLeft, 172, captions[11]);
    E_BUZAI_NO = rowEdit(p, "E_BUZAI_NO", 12, kEditLeft, 100, captions[12]);
    E_GYOUSYA_CD = rowEdit(p, "E_GYOUSYA_CD", 13, kEditLeft, 100, captions[13]);
    for (ui::Edit* e : {E_name03, E_name04}) e->setMaxLength(40);
    for (ui::Edit* e : {E_name03, E_name04, E_name05, E_name10}) e->setImeMode(ui::ImeMode::Hiragana);
    for (ui::Edit* e : {E_name12, E_name13, E_name14, E_name06, E_name08, E_name07, E_name09, E_name15,
                        E_BUZAI_NO, E_GYOUSYA_CD})
        e->setImeMode(ui::ImeMode::Closed);
    for (ui::Edit* e : {E_name08, E_name07, E_name09, E_BUZAI_NO, E_GYOUSYA_CD}) {
        e->setDigitsOnly(true);
        e->setAlignment(ui::Alignment::Right);
    }
    E_name14->setAlignment(ui::Alignment::Right);
    for (ui::Edit* e : numberEdits()) e->setNumberEntry(true);

    const int buttonsTop = kRowTop + 14 * kRowPitch + 4;
    BitBtn2 = new ui::BitButton(p, QStringLiteral("BitBtn2"));
    BitBtn2->setKind(ui::BitButtonKind::Cancel);
    BitBtn2->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn2->setBounds(8, buttonsTop, 192, 32);
    BitBtn2->setTabStop(false);
    Button1 = new ui::Button(p, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral(u"登録(&w)"));
    Button1->setBounds(216, buttonsTop, 212, 32);
    Button1->setTabStop(true);

    // Tab and Enter walk 名称 .. 備考, the register button, then 部材CD, 番号, 業者CD and round again.
    int order = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             E_name03, E_name04, E_name05, E_name14, E_name06, E_name08, E_name07, E_name09, E_name10, Button1,
             E_name15, E_BUZAI_NO, E_GYOUSYA_CD})
        c->setTabOrder(order++);

    Memo11 = ruler(p, "Memo11", 332);
    Memo13 = ruler(p, "Memo13", 65);
    Memo1 = ruler(p, "Memo1", 172);
}

void TForm_bu_tou::wire() {
    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { FormKeyDown(s, k, sh); };
    onKeyPress = [this](ui::Component* s, QChar& k) { FormKeyPress(s, k); };
    for (ui::Edit* e : {E_name06, E_name01, E_name02, E_name12, E_name13, E_GYOUSYA_CD}) {
        e->onEnter = [this](ui::Component* s) { E_name06Enter(s); };
        e->onExit = [this](ui::Component* s) { E_name06Exit(s); };
    }
    for (ui::Edit* e : {E_name03, E_name04, E_name10, E_name15, E_BUZAI_NO})
        e->onEnter = [this](ui::Component* s) { E_name03Enter(s); };
    for (ui::Edit* e : {E_name07, E_name08, E_name09}) {
        e->onEnter = [this](ui::Component* s) { PriceEnter(s); };
        e->onExit = [this](ui::Component* s) { PriceExit(s); };
    }
    E_name06->onKeyPress = [this](ui::Component* s, QChar& k) { E_name06KeyPress(s, k); };
    E_name06->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { E_name06KeyDown(s, k, sh); };
    E_name06->onDblClick = [this](ui::Component* s) { E_name06DblClick(s); };
    for (ui::Edit* e : {E_name01, E_name12}) e->onDblClick = [this](ui::Component* s) { E_name01DblClick(s); };
    for (ui::Edit* e : {E_name02, E_name13}) e->onDblClick = [this](ui::Component* s) { E_name02DblClick(s); };
    E_name05->onDblClick = [this](ui::Component* s) { E_name05DblClick(s); };
    E_GYOUSYA_CD->onDblClick = [this](ui::Component* s) { E_GYOUSYA_CDDblClick(s); };
    E_GYOUSYA_CD->onKeyPress = [this](ui::Component* s, QChar& k) { E_GYOUSYA_CDKeyPress(s, k); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
}

std::vector<ui::Edit*> TForm_bu_tou::numberEdits() const { return {E_name14, E_name08, E_name07, E_name09}; }

std::vector<ui::Edit*> TForm_bu_tou::edits() const {
    return {E_name12, E_name01, E_name13, E_name02, E_name03, E_name04, E_name05, E_name14, E_name06,
            E_name11, E_name08, E_name07, E_name09, E_name10, E_name15, E_BUZAI_NO, E_GYOUSYA_CD};
}

void TForm_bu_tou::clearEdits() {
    for (ui::Edit* e : edits()) e->setText(QString());
}

// ---------------------------------------------------------------------------------------------------------
// Showing

QString TForm_bu_tou::nameOf(const QString& select, const std::vector<int>& codes) {
    db::Query& q = *IBQuery2;
    q.close();
    q.sql().setText(select);
    for (std::size_t i = 0; i < codes.size(); ++i)
        q.paramByName(QStringLiteral("C%1").arg(i + 1)).setValue(db::Value(int64_t(codes[i])));
    q.open();
    const QString name = q.isEmpty() ? QString() : q.field(0).asString();
    q.close();
    return name;
}

QString TForm_bu_tou::accountName(int code) {
    return nameOf(QStringLiteral("select NAME from LOOK_KAMOKU where CD=:C1"), {code});
}

void TForm_bu_tou::FormShow(ui::Component*) {
    gMaterialEnterJump = 1;
    // The names of the codes handed in; a failure is shown and the dialog opens all the same.
    try {
        if (db::Database* shared = IBQuery1->database())
            lookups::restartTransaction(*shared, *IBTransaction1, true);
        const int large = lookups::wholeNumber(E_name12->text());
        const int middle = lookups::wholeNumber(E_name13->text());
        if (large > 0) {
            E_name01->setText(nameOf(QStringLiteral("select NAME01 from MAS_KOUSYU_01 where BL_KUBUN=:C1"), {large}));
            E_name02->setText(middle > 0 ? nameOf(QStringLiteral("select NAME01 from MAS_KOUSYU_02 "
                                                                 "where BL_KUBUN=:C1 and BM_KUBUN=:C2"),
                                                  {large, middle})
                                         : QString());
        } else {
            E_name01->setText(QString());
            E_name02->setText(QString());
        }
        E_name11->setText(QString());
        const int account = lookups::wholeNumber(E_name06->text());
        if (account > 0) E_name11->setText(accountName(account));
    } catch (const std::exception& e) {
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    // Both prices in their "#,###" form, as passing through them gives; the register button has the focus,
    // so Enter registers at once.
    PriceExit(E_name07);
    PriceExit(E_name08);
    Button1->setFocus();
}

void TForm_bu_tou::FormClose(ui::Component*, ui::CloseAction&) {
    IBQuery1->close();
    IBQuery2->close();
    IBTransaction1->setActive(false);
}

// ---------------------------------------------------------------------------------------------------------
// Keys

void TForm_bu_tou::FormKeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Up && key != ui::Key::Down) return;
    Find_jump(key == ui::Key::Down);
    key = 0;
}

void TForm_bu_tou::FormKeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return) || gMaterialEnterJump == 0) return;
    key = QChar();
    Find_jump(true);
}

void TForm_bu_tou::Find_jump(bool forward) { selectNext(forward); }

void TForm_bu_tou::E_name06Enter(ui::Component*) { gMaterialEnterJump = 0; }

void TForm_bu_tou::E_name06Exit(ui::Component*) { gMaterialEnterJump = 1; }

void TForm_bu_tou::E_name03Enter(ui::Component*) { gMaterialEnterJump = 1; }

// Whole yen, cut toward zero: digits alone while the price is edited, thousands commas after; 0 is empty.
void TForm_bu_tou::PriceEnter(ui::Component* sender) {
    auto* e = static_cast<ui::Edit*>(sender);
    e->setText(text::formatFloat(QStringLiteral("###"), RoundFraction(TextToNumber(e->text()), -1, -1)));
}

void TForm_bu_tou::PriceExit(ui::Component* sender) {
    auto* e = static_cast<ui::Edit*>(sender);
    e->setText(text::formatFloat(QStringLiteral("#,###"), RoundFraction(TextToNumber(e->text()), -1, -1)));
}

// ---------------------------------------------------------------------------------------------------------
// Pickers

void TForm_bu_tou::place(ui::Form& list) const {
    list.setTop(top() + 10);
    list.setLeft(left() + 50);
}

bool TForm_bu_tou::pickAccount() {
    if (!kamoku_sen) return false;
    place(*kamoku_sen);
    if (kamoku_sen->showModal() != ui::ModalResult::Ok) return false;
    E_name06->setText(decimal(gAccountCode));
    E_name11->setText(gAccountName);
    return true;
}

void TForm_bu_tou::E_name06KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    if (E_name06->text().isEmpty() || E_name11->text().isEmpty()) {
        // The item picked last in the process, or none.
        E_name06->setText(decimal(gAccountCode));
        E_name11->setText(gAccountName);
    } else if (const int code = lookups::wholeNumber(E_name06->text()); code > 0) {
        E_name11->setText(accountName(code));
    }
    if (E_name11->text().isEmpty()) pickAccount();
    E_name07->setFocus();
}

void TForm_bu_tou::E_name06KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Delete) return;
    key = 0;
    E_name06->setText(QString());
    pickAccount();
    E_name07->setFocus();
}

void TForm_bu_tou::E_name06DblClick(ui::Component*) { pickAccount(); }

void TForm_bu_tou::E_name01DblClick(ui::Component*) {
    if (!Form_koumoku) return;
    const bool ok = Form_koumoku->showModal() == ui::ModalResult::Ok;
    E_name12->setText(ok ? gLargeCategoryCode : QString());
    E_name01->setText(ok ? gLargeCategoryName : QString());
}

void TForm_bu_tou::E_name02DblClick(ui::Component*) {
    if (!Form_M_name) return;
    // The middle-item picker lists the middle work types of this large one.
    gLargeCategoryCode = decimal(lookups::wholeNumber(E_name12->text()));
    const bool ok = Form_M_name->showModal() == ui::ModalResult::Ok;
    E_name13->setText(ok ? gMiddleCategoryCode : QString());
    E_name02->setText(ok ? gMiddleCategoryName : QString());
}

void TForm_bu_tou::E_name05DblClick(ui::Component*) {
    if (!Form_tani_sel) return;
    place(*Form_tani_sel);
    if (Form_tani_sel->showModal() == ui::ModalResult::Ok) E_name05->setText(gUnitName);
}

void TForm_bu_tou::E_GYOUSYA_CDDblClick(ui::Component*) {
    if (!trad_sen2) return;
    if (trad_sen2->showModal() == ui::ModalResult::Ok) E_GYOUSYA_CD->setText(gSupplierCode);
}

void TForm_bu_tou::E_GYOUSYA_CDKeyPress(ui::Component* sender, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    if (E_GYOUSYA_CD->text().isEmpty()) E_GYOUSYA_CDDblClick(sender);
}
