#include "lookups/branch_register.h"

#include "db/transaction.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/dialogs.h"
#include "ui/key.h"
#include "ui/measure.h"

namespace {

constexpr int kNameLimitPx = 400;
const char* const kColumns[] = {"CD", "NAME", "DAIHYOU", "ZIP", "ADD1", "ADD2", "TEL", "FAX"};

db::Query& statements() { return *DM2->IBQ_touroku; }

}  // namespace

TForm_SITEN_TOUROKU::TForm_SITEN_TOUROKU() {
    setCaption(QStringLiteral(u"本支店マスター登録"));
    setClientWidth(1157);
    setClientHeight(452);
    setPosition(ui::Position::MainFormCenter);
    setKeyPreview(true);
    setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));

    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), lookups::editorDatabase(QStringLiteral("IBDatabase1")),
                               lookups::editorTransaction(QStringLiteral("IBTransaction1")));
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(84);
    struct Field {
        ui::Edit** edit;
        const char* name;
        const char16_t* label;
        int labelLeft, left, top, width, maxLength;
        ui::ImeMode ime;
    };
    // In tab order: code, name, representative, postcode, the two address lines, TEL, FAX.
    const Field fields[] = {
        {&Edit1, "Edit1", u"支店CD", 8, 72, 8, 56, 0, ui::ImeMode::Closed},
        {&Edit2, "Edit2", u"支店名", 144, 204, 8, 410, 0, ui::ImeMode::Hiragana},
        {&Edit3, "Edit3", u"代表者名", 628, 700, 8, 240, 54, ui::ImeMode::Hiragana},
        {&Edit4, "Edit4", u"〒", 8, 72, 46, 90, 8, ui::ImeMode::Closed},
        {&Edit5, "Edit5", u"会社住所", 176, 248, 46, 290, 54, ui::ImeMode::Hiragana},
        {&Edit6, "Edit6", u"住所２", 552, 612, 46, 290, 54, ui::ImeMode::Hiragana},
        {&E_TEL, "E_TEL", u"TEL", 916, 952, 46, 90, 54, ui::ImeMode::Closed},
        {&E_FAX, "E_FAX", u"FAX", 1052, 1088, 46, 62, 54, ui::ImeMode::Closed},
    };
    int tab = 0;
    for (const Field& f : fields) {
        auto* label = new ui::Label(Panel1, QStringLiteral("Label_%1").arg(QString::fromLatin1(f.name)));
        label->setCaption(QString::fromUtf16(f.label));
        label->setBounds(f.labelLeft, f.top + 4, f.left - f.labelLeft - 4, 16);
        ui::Edit* e = new ui::Edit(Panel1, QString::fromLatin1(f.name));
        e->setBounds(f.left, f.top, f.width, 24);
        e->setImeMode(f.ime);
        e->setTabOrder(tab++);
        if (f.maxLength > 0) e->setMaxLength(f.maxLength);
        *f.edit = e;
    }
    Edit1->setAlignment(ui::Alignment::Right);
    Edit3->setHint(QStringLiteral(u"例） 代表取締役 山田 太郎"));
    Edit3->setShowHint(true);

    SpeedButton2 = new ui::SpeedButton(Panel1, QStringLiteral("SpeedButton2"));
    SpeedButton2->setCaption(QStringLiteral(u"F･3 登　録"));
    SpeedButton2->setBounds(956, 4, 96, 30);
    SpeedButton2->setFontColor(ui::colors::Blue);
    SpeedButton1 = new ui::SpeedButton(Panel1, QStringLiteral("SpeedButton1"));
    SpeedButton1->setCaption(QStringLiteral(u"F･4 削　除"));
    SpeedButton1->setBounds(1056, 4, 96, 30);
    SpeedButton1->setFontColor(ui::colors::Fuchsia);
    L_MOJI = new ui::Label(Panel1, QStringLiteral("L_MOJI"));
    L_MOJI->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    L_MOJI->setVisible(false);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setReadOnly(true);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setTabStop(false);
    lookups::addColumns(*DBGrid1, {{"CD", u"支店CD", 64},
                                   {"NAME", u"支店名", 234},
                                   {"DAIHYOU", u"代表者名", 100},
                                   {"ZIP", u"郵便番号", 94},
                                   {"ADD1", u"住所１", 200},
                                   {"ADD2", u"住所２", 200},
                                   {"TEL", u"電話", 100},
                                   {"FAX", u"FAX", 100}});
    DBGrid1->setDataSource(DataSource1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { FormKeyDown(s, k, sh); };
    onKeyPress = [this](ui::Component* s, QChar& k) { FormKeyPress(s, k); };
    SpeedButton2->onClick = [this](ui::Component* s) { SpeedButton2Click(s); };
    SpeedButton1->onClick = [this](ui::Component* s) { SpeedButton1Click(s); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid1->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
    DBGrid1->onExit = [this](ui::Component* s) { DBGrid1Exit(s); };
    Edit2->onExit = [this](ui::Component* s) { Edit2Exit(s); };
}

TForm_SITEN_TOUROKU::~TForm_SITEN_TOUROKU() {
    if (Form_SITEN_TOUROKU == this) Form_SITEN_TOUROKU = nullptr;
}

std::vector<ui::Edit*> TForm_SITEN_TOUROKU::edits() const {
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, E_TEL, E_FAX};
}

void TForm_SITEN_TOUROKU::openList() {
    sheets::openSql(*IBQuery1, {"select * from LOOK_SITEN order by CD"});
}

void TForm_SITEN_TOUROKU::emptyEdits() {
    for (ui::Edit* e : edits()) e->setText(QString());
}

void TForm_SITEN_TOUROKU::FormShow(ui::Component*) {
    db::Database* shared = IBQuery1->database();
    db::Transaction* tx = IBQuery1->transaction();
    if (shared && tx) lookups::restartTransaction(*shared, *tx, true);
    try {
        sheets::runSql(statements(), QStringLiteral("ALTER TABLE LOOK_SITEN ALTER NAME TYPE Varchar(40)"));
        sheets::commitOn(statements());
    } catch (const std::exception&) {
        // A name column of 40 characters or more is refused as it should be: it keeps its width.
    }
    statements().close();
    DBGrid1->columns()[0].setWidth(64);
    openList();
    Edit1->setFocus();
    gEnterJump = 1;
}

void TForm_SITEN_TOUROKU::FormClose(ui::Component*, ui::CloseAction&) { IBQuery1->close(); }

// A change of the table with the list closed around it. Done, the list shows the table and the edits are
// emptied; refused, the table keeps its rows, the edits what was typed, and the failure reaches the error
// display.
void TForm_SITEN_TOUROKU::change(const std::function<void()>& write) {
    IBQuery1->close();
    try {
        write();
    } catch (...) {
        statements().close();
        openList();
        throw;
    }
    statements().close();
    openList();
    emptyEdits();
}

void TForm_SITEN_TOUROKU::SpeedButton2Click(ui::Component*) {
    if (Edit2->text().isEmpty()) return;
    const int64_t code = lookups::wholeNumber(Edit1->text());
    change([&] {
        db::AtomicScope scope(*statements().transaction());
        sheets::runSql(statements(), {"Delete from LOOK_SITEN where CD = :CD"}, {{"CD", code}});
        sheets::runSql(statements(),
                       {"INSERT INTO LOOK_SITEN", "(CD,NAME,DAIHYOU,ZIP,ADD1,ADD2,TEL,FAX)", "values",
                        "(:CD,:NAME,:DAIHYOU,:ZIP,:ADD1,:ADD2,:TEL,:FAX)"},
                       {{"CD", code},
                        {"NAME", Edit2->text()},
                        {"DAIHYOU", Edit3->text()},
                        {"ZIP", Edit4->text()},
                        {"ADD1", Edit5->text()},
                        {"ADD2", Edit6->text()},
                        {"TEL", E_TEL->text()},
                        {"FAX", E_FAX->text()}});
        scope.commit();
    });
}

void TForm_SITEN_TOUROKU::SpeedButton1Click(ui::Component*) {
    if (ui::systemMessageBox(QStringLiteral(u"削除しますか？"), QStringLiteral(u"確認"), ui::BoxButtons::YesNo) !=
        ui::ModalResult::Yes)
        return;
    change([&] {
        sheets::runSql(statements(), {"Delete from LOOK_SITEN where CD = :CD"},
                       {{"CD", int64_t(lookups::wholeNumber(Edit1->text()))}});
        sheets::commitOn(statements());
    });
}

void TForm_SITEN_TOUROKU::DBGrid1DblClick(ui::Component*) {
    if (!IBQuery1->active() || IBQuery1->isEmpty()) return;
    const std::vector<ui::Edit*> e = edits();
    for (std::size_t i = 0; i < e.size(); ++i)
        e[i]->setText(lookups::textOf(*IBQuery1, QString::fromLatin1(kColumns[i])));
}

void TForm_SITEN_TOUROKU::DBGrid1Enter(ui::Component*) { gEnterJump = 0; }

void TForm_SITEN_TOUROKU::DBGrid1Exit(ui::Component*) { gEnterJump = 1; }

void TForm_SITEN_TOUROKU::Edit2Exit(ui::Component*) {
    gEnterJump = 1;
    Edit2->setText(ui::measure::fitToWidth(Edit2->text(), L_MOJI->font(), kNameLimitPx));
}

void TForm_SITEN_TOUROKU::FormKeyDown(ui::Component*, int& key, ui::Shift) {
    if (key == ui::Key::f(3)) SpeedButton2->click();
    if (key == ui::Key::f(4)) SpeedButton1->click();
    if (gEnterJump != 1) return;
    if (key == ui::Key::Up || key == ui::Key::Down) {
        Find_jump(key == ui::Key::Down);
        key = 0;
    }
}

void TForm_SITEN_TOUROKU::FormKeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return) || gEnterJump != 1) return;
    key = QChar();
    Find_jump(true);
}

void TForm_SITEN_TOUROKU::Find_jump(bool forward) { selectNext(forward); }
