#include "lookups/stock_phrases.h"

#include "common/globals.h"
#include "common/message_form.h"
#include "db/database.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "os/line_list.h"
#include "os/path.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/key.h"

namespace {

constexpr int kBlankRows = 10;

void makeProgramFolderCurrent() {
    if (!gProgramFolder.isEmpty()) os::setCurrentDir(gProgramFolder);
}

void widen(ui::Form& f) {
    f.setWidth(630);
    f.setWidth(643);
}

}  // namespace

TForm_memo::TForm_memo() {
    setCaption(QStringLiteral(u"メモ"));
    setClientWidth(575);
    setClientHeight(279);
    setBorderIcons(false, false, false);
    setKeyPreview(true);

    db::Database* local = lookups::editorDatabase(QStringLiteral("IBDatabase2"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), local);
    IBTable1 = hold<db::Table>(QStringLiteral("IBTable1"), local, IBTransaction1);
    IBTable1->setTableName(QStringLiteral("LOOK_MEMO"));
    IBTable1->addField(QStringLiteral("CNT"), db::FieldType::Integer);
    IBTable1->addField(QStringLiteral("CD"), db::FieldType::Integer);
    IBTable1->addField(QStringLiteral("NAME"), db::FieldType::String, 70);
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), local, IBTransaction1);
    IBQ_memo = hold<db::Query>(QStringLiteral("IBQ_memo"), lookups::editorDatabase(QStringLiteral("IBDatabase1")),
                               lookups::editorTransaction(QStringLiteral("IBTransaction1")));
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBTable1);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(41);
    SpeedButton1 = new ui::SpeedButton(Panel1, QStringLiteral("SpeedButton1"));
    SpeedButton1->setCaption(QStringLiteral(u"削　　除"));
    SpeedButton1->setBounds(8, 8, 90, 25);
    SpeedButton1->setVisible(false);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setKind(ui::BitButtonKind::Cancel);
    BitBtn1->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn1->setBounds(8, 8, 90, 25);
    BitBtn1->setVisible(false);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setModalResult(ui::ModalResult::Ok);
    BitBtn2->setBounds(106, 8, 90, 25);
    Label1 = new ui::Label(Panel1, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral(u"メモ書きはここで手入力で追加修正できます。"));
    Label1->setBounds(210, 4, 360, 16);
    Label1->setFontColor(ui::colors::Blue);
    Label2 = new ui::Label(Panel1, QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral(u"№を書き換えると起動時の並び順が変わります。"));
    Label2->setBounds(210, 22, 360, 16);
    Label2->setFontColor(ui::colors::Blue);
    Edit2 = new ui::Edit(Panel1, QStringLiteral("Edit2"));
    Edit2->setBounds(500, 8, 40, 24);
    Edit2->setVisible(false);
    Button1 = new ui::Button(Panel1, QStringLiteral("Button1"));
    Button1->setBounds(540, 8, 30, 25);
    Button1->setVisible(false);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setImeMode(ui::ImeMode::Hiragana);
    DBGrid1->setOption(ui::GridOption::Titles, false);
    DBGrid1->setOption(ui::GridOption::Indicator, true);
    {
        const ui::ColumnsUpdate update(*DBGrid1);
        ui::GridColumn& number = DBGrid1->columns().add();
        number.setFieldName(QStringLiteral("CNT"));
        number.setTitleCaption(QStringLiteral(u"№"));
        number.setWidth(24);
        ui::GridColumn& phrase = DBGrid1->columns().add();
        phrase.setFieldName(QStringLiteral("NAME"));
        phrase.setTitleCaption(QStringLiteral(u"メモ"));
    }
    DBGrid1->setDataSource(DataSource1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { FormKeyDown(s, k, sh); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };
    SpeedButton1->onClick = [this](ui::Component* s) { SpeedButton1Click(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid1KeyPress(s, k); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid1->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
    DBGrid1->onColEnter = [this](ui::Component* s) { DBGrid1ColEnter(s); };

    FormCreate();
}

TForm_memo::~TForm_memo() {
    if (Form_memo == this) Form_memo = nullptr;
}

void TForm_memo::FormCreate() {
    try {
        text::LineList{"DB_NAME=MEMO", "CD\tSMALLINT,", "NAME\tCHARACTER(70)"}.save(
            QStringLiteral("..\\local\\MEMO.DFM"));
    } catch (const std::exception&) {
        // Nothing reads the file; a program folder without a local folder beside it loses nothing.
    }
}

int TForm_memo::listId() const { return lookups::wholeNumber(Edit2->text()); }

void TForm_memo::postCurrent() {
    if (!IBTable1->active() || IBTable1->isEmpty()) return;
    if (IBTable1->state() == db::DatasetState::Browse) IBTable1->edit();
    IBTable1->post();
}

void TForm_memo::selectName() { DBGrid1->setSelectedIndex(1); }

void TForm_memo::FormShow(ui::Component*) {
    if (db::Database* shared = IBQ_memo->database())
        if (db::Transaction* tx = IBQ_memo->transaction()) lookups::restartTransaction(*shared, *tx, false);
    IBTable1->close();
    BitBtn1->setVisible(true);
    SpeedButton1->setVisible(false);
    DBGrid1->setVisible(true);
    makeProgramFolderCurrent();
    Button1->click();
    DBGrid1->columns()[0].setWidth(24);
    DBGrid1->columns()[1].setWidth(DBGrid1->width() - 60);
    lookups::installRecordWheel(*DBGrid1);
    selectName();
}

void TForm_memo::Button1Click(ui::Component*) {
    IBTable1->close();
    IBTransaction1->setActive(false);
    makeProgramFolderCurrent();
    db::Database* shared = IBQ_memo->database();
    db::Transaction* sharedTx = IBQ_memo->transaction();
    if (shared && !shared->connected()) {
        shared->connect();
        if (sharedTx) sharedTx->setActive(true);
    }
    try {
        sheets::runSql(*IBQ_memo, QStringLiteral("ALTER TABLE LOOK_MEMO ADD CNT Smallint"));
        sheets::commitOn(*IBQ_memo);
    } catch (const std::exception&) {
        // The column exists already (the usual case).
    }
    IBQ_memo->close();
    IBTransaction1->setActive(false);
    try {
        sheets::runSql(*IBQuery2, QStringLiteral("DROP TABLE LOOK_MEMO"));
        sheets::commitOn(*IBQuery2);
    } catch (const std::exception&) {
        // No local copy yet, or one still in use: the creation below falls back to emptying it.
    }
    try {
        sheets::runSql(*IBQuery2, {"CREATE TABLE LOOK_MEMO", "(CNT SMALLINT,", "CD SMALLINT,", "NAME VARCHAR(70))"});
        sheets::commitOn(*IBQuery2);
    } catch (const std::exception&) {
        // The table survived the drop: its rows go instead.
        IBTransaction1->setActive(false);
        sheets::runSql(*IBQuery2, QStringLiteral("delete from LOOK_MEMO"));
        sheets::commitOn(*IBQuery2);
    }
    const int64_t id = listId();
    sheets::openSql(*IBQ_memo, {"select * from LOOK_MEMO", "where CD=" + QString::number(id), "order by CNT"});
    int64_t n = 0;
    for (; !IBQ_memo->eof(); IBQ_memo->next())
        sheets::runSql(*IBQuery2, {"INSERT INTO LOOK_MEMO", "(CD,CNT,NAME)", "values", "(:CD,:CNT,:NAME)"},
                       {{"CD", id}, {"CNT", ++n}, {"NAME", IBQ_memo->fieldByName(QStringLiteral("NAME")).value()}});
    for (int i = 0; i < kBlankRows; ++i)
        sheets::runSql(*IBQuery2, {"INSERT INTO LOOK_MEMO", "(CD,CNT,NAME)", "values", "(:CD,:CNT,:NAME)"},
                       {{"CD", id}, {"CNT", ++n}, {"NAME", db::Value()}});
    sheets::commitOn(*IBQuery2);
    IBQuery2->close();
    IBQ_memo->close();
    IBTable1->open();
    DBGrid1->setFocus();
    widen(*this);
}

void TForm_memo::BitBtn2Click(ui::Component*) {
    postCurrent();
    gMemoText = lookups::textOf(*IBTable1, QStringLiteral("NAME"));
}

void TForm_memo::DBGrid1KeyPress(ui::Component*, QChar& key) { lookups::pickOnEnter(key, *BitBtn2); }

void TForm_memo::DBGrid1DblClick(ui::Component*) { BitBtn2->click(); }

void TForm_memo::DBGrid1Enter(ui::Component*) { selectName(); }

// The cell editor stays open in the phrases, not in the numbers.
void TForm_memo::DBGrid1ColEnter(ui::Component*) {
    DBGrid1->setOption(ui::GridOption::AlwaysShowEditor, DBGrid1->selectedIndex() == 1);
}

void TForm_memo::FormKeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::ShiftKey) return;
    BitBtn1->setVisible(false);
    SpeedButton1->setVisible(true);
}

void TForm_memo::SpeedButton1Click(ui::Component*) {
    BitBtn1->setVisible(true);
    SpeedButton1->setVisible(false);
    if (showMessageBox(1, QStringLiteral(u"摘要マスターを削除しますか？")) != ui::ModalResult::Ok) return;
    const QString phrase = lookups::textOf(*IBTable1, QStringLiteral("NAME"));
    IBTable1->close();
    IBQ_memo->close();
    sheets::runSql(*IBQ_memo, {"delete from LOOK_MEMO", "where CD=" + QString::number(listId()), "and NAME = :NAME"},
                   {{"NAME", phrase}});
    sheets::commitOn(*IBQ_memo);
    IBQ_memo->close();
    Button1->click();
    DBGrid1->setFocus();
    widen(*this);
}

// The shared list becomes the non-empty local phrases in number order: the deletion and the inserts are one
// write, so a failure leaves the shared list as it was. The failure is shown once; the dialog closes all
// the same, as every close writes back.
void TForm_memo::writeBack() {
    db::Transaction* sharedTx = IBQ_memo->transaction();
    if (!sharedTx) return;
    const int64_t id = listId();
    try {
        postCurrent();
        DBGrid1->setVisible(false);
        db::AtomicScope scope(*sharedTx);
        sheets::runSql(*IBQ_memo, {"DELETE from LOOK_MEMO where CD=" + QString::number(id)});
        IBTable1->close();
        sheets::openSql(*IBQuery2, {"select * from LOOK_MEMO where NAME is not null order by CNT"});
        int64_t counter = 0;
        for (; !IBQuery2->eof(); IBQuery2->next(), ++counter) {
            const QString phrase = IBQuery2->fieldByName(QStringLiteral("NAME")).asString();
            if (phrase.isEmpty()) continue;
            sheets::runSql(*IBQ_memo, {"INSERT INTO LOOK_MEMO", "(CD,NAME,CNT)", "values", "(:CD,:NAME,:CNT)"},
                           {{"CD", id}, {"NAME", phrase}, {"CNT", counter}});
        }
        scope.commit();
    } catch (const std::exception& e) {
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    IBQuery2->close();
    IBQ_memo->close();
    sharedTx->setActive(false);
}

void TForm_memo::FormClose(ui::Component*, ui::CloseAction&) { writeBack(); }
