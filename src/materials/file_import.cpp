// The file import dialog: its make-up, its own connections, the work tables of a showing, the catalogue,
// the header reading with the title rules and the record preview.
#include "materials/file_import.h"

#include "common/file_helpers.h"
#include "editor/connection_rule.h"
#include "editor/globals.h"
#include "materials/import_fields.h"
#include "materials/material_globals.h"
#include "materials/working_copy.h"
#include "os/files.h"
#include "os/path.h"
#include "schema/schema.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_sql.h"
#include "ui/error_text.h"
#include "ui/font.h"

namespace {

const QString kWorkingCopy = QStringLiteral("mitu_con.txt");
// Titles and examples longer than their columns are cut for display.
constexpr int kShownChars = 60;

using shell::connectionParams;
using shell::kLocalDatabase;

const std::vector<schema::Column>& mappingColumns() {
    static const std::vector<schema::Column> c = {{"CD", "SMALLINT"},
                                                  {"NAME01", "VARCHAR(60)"},
                                                  {"NAME02", "VARCHAR(60)"},
                                                  {"NAME03", "VARCHAR(60)"},
                                                  {"CD2", "SMALLINT"}};
    return c;
}

const std::vector<schema::Column>& catalogueColumns() {
    static const std::vector<schema::Column> c = {{"CD", "SMALLINT"},
                                                  {"NAME01", "VARCHAR(60)"},
                                                  {"NAME02", "VARCHAR(20)"},
                                                  {"NAME03", "VARCHAR(60)"},
                                                  {"CD2", "SMALLINT"}};
    return c;
}

const std::vector<schema::Column>& storedMappingColumns() {
    static const std::vector<schema::Column> c = {{"CD", "SMALLINT"}, {"CD2", "SMALLINT"}};
    return c;
}

// A statement and "COMMIT" whose failure the caller answers itself (a table that exists, or is gone).
bool tried(db::Query& q, const QStringList& lines) {
    try {
        q.close();
        sheets::runSql(q, lines);
        sheets::commitOn(q);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The table made, or emptied when it exists.
void createOrEmpty(db::Query& q, const QString& table, const std::vector<schema::Column>& columns) {
    if (tried(q, schema::createLines(table, columns))) return;
    q.close();
    sheets::runSql(q, "Delete from " + table);
    sheets::commitOn(q);
}

db::Value textOrNull(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); }

ui::Label* label(ui::Control* parent, const char* name, const char16_t* caption, int left, int top) {
    auto* l = new ui::Label(parent, QString::fromLatin1(name));
    l->setCaption(QString::fromUtf16(caption));
    l->setBounds(left, top, 10, 16);
    l->setAutoSize(true);
    return l;
}

ui::SpeedButton* key(ui::Control* parent, const char* name, const char16_t* caption, int left, int top,
                     int width) {
    auto* k = new ui::SpeedButton(parent, QString::fromLatin1(name));
    k->setCaption(QString::fromUtf16(caption));
    k->setBounds(left, top, width, 30);
    return k;
}

// The catalogue grid hidden while the header is read, shown again however the reading ends.
class GridHidden {
  public:
    explicit GridHidden(ui::DbGrid& g) : g_(g) { g_.setVisible(false); }
    ~GridHidden() { g_.setVisible(true); }
    GridHidden(const GridHidden&) = delete;
    GridHidden& operator=(const GridHidden&) = delete;

  private:
    ui::DbGrid& g_;
};

}  // namespace

TBZAI_CMV::TBZAI_CMV() {
    setCaption(QStringLiteral(u"ファイル取込"));
    setClientWidth(946);
    setClientHeight(622);
    setPosition(ui::Position::MainFormCenter);
    setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));

    IBDatabase1 = hold<db::Database>(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), IBDatabase1);
    IBTransaction1->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    IBDatabase2 = hold<db::Database>(QStringLiteral("IBDatabase2"));
    IBTransaction2 = hold<db::Transaction>(QStringLiteral("IBTransaction2"), IBDatabase2);
    IBTransaction2->setParams(
        {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});

    IBTable1 = hold<db::Table>(QStringLiteral("IBTable1"), IBDatabase2, IBTransaction2);
    IBTable1->setTableName(QStringLiteral("CMV_01"));
    auto local = [this](const char* name) {
        return hold<db::Query>(QString::fromLatin1(name), IBDatabase2, IBTransaction2);
    };
    IBQuery1 = local("IBQuery1");
    IBQuery2 = local("IBQuery2");
    IBQuery4 = local("IBQuery4");
    IBQuery5 = local("IBQuery5");
    IBQ_touroku2 = local("IBQ_touroku2");
    IBQuery3 = hold<db::Query>(QStringLiteral("IBQuery3"), IBDatabase1, IBTransaction1);
    IBQ_touroku = hold<db::Query>(QStringLiteral("IBQ_touroku"), IBDatabase1, IBTransaction1);
    IBQuery2->sql().setText(QStringLiteral("select * from CMV_02 order by CD"));
    IBTable1->addLookupField(QStringLiteral(u"対応列名"), QStringLiteral("CD2"), *IBQuery2,
                             QStringLiteral("CD"), QStringLiteral("NAME01"));
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBTable1);
    DataSource2 = hold<db::DataSource>(QStringLiteral("DataSource2"), IBQuery2);
    DataSource5 = hold<db::DataSource>(QStringLiteral("DataSource5"), IBQuery5);
    // "#": nothing shown for 0 or an empty code.
    IBTable1->afterOpen = [](db::Dataset& t) {
        if (db::Field* f = t.findField(QStringLiteral("CD2"))) f->setDisplayFormat(QStringLiteral("#"));
    };

    build();
    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    Button2->onClick = [this](ui::Component* s) { Button2Click(s); };
    SpeedButton4->onClick = [this](ui::Component* s) { SpeedButton4Click(s); };
    SpeedButton5->onClick = [this](ui::Component* s) { SpeedButton5Click(s); };
    SpeedButton2->onClick = [this](ui::Component* s) { SpeedButton2Click(s); };
    SpeedButton3->onClick = [this](ui::Component* s) { SpeedButton3Click(s); };
    SpeedButton1->onClick = [this](ui::Component* s) { SpeedButton1Click(s); };
}

TBZAI_CMV::~TBZAI_CMV() {
    if (BZAI_CMV == this) BZAI_CMV = nullptr;
}

void TBZAI_CMV::build() {
    const ui::Font notes(QStringLiteral(u"ＭＳ 明朝"), 13);
    Label5 =
        label(this, "Label5", u"部材マスターのカンマ・ＴＡＢ区切のCSV・TEXTファイルを読み込みます。", 8, 8);
    Label6 =
        label(this, "Label6", u"文字列の途中にカンマがあると読み込みにずれが出ることがあります。", 8, 26);
    for (ui::Label* l : {Label5, Label6}) {
        l->setAutoSize(false);
        l->setFont(notes);
        l->setFontColor(ui::colors::Blue);
        l->setWidth(600);
    }
    Label1 = label(this, "Label1", u"ﾚｺｰﾄﾞNo", 8, 54);
    CheckBox1 = new ui::CheckBox(this, QStringLiteral("CheckBox1"));
    CheckBox1->setCaption(QStringLiteral(u"先頭もデーター"));
    CheckBox1->setBounds(250, 50, 150, 24);
    CheckBox1->setChecked(false);
    SpeedButton4 = key(this, "SpeedButton4", u"←", 420, 46, 40);
    SpeedButton5 = key(this, "SpeedButton5", u"→", 464, 46, 40);
    SpeedButton2 = key(this, "SpeedButton2", u"対応CD登録", 560, 46, 110);
    SpeedButton3 = key(this, "SpeedButton3", u"対応CD呼出", 674, 46, 110);
    SpeedButton1 = key(this, "SpeedButton1", u"取込開始", 820, 46, 110);
    SpeedButton1->setFontColor(ui::colors::Red);
    Label3 = label(this, "Label3", u"CDに右表の対応CDをセットします。　↓", 300, 88);
    Label3->setFontColor(ui::colors::Fuchsia);
    Button1 = new ui::Button(this, QStringLiteral("Button1"));
    Button2 = new ui::Button(this, QStringLiteral("Button2"));
    for (ui::Button* b : {Button1, Button2}) b->setVisible(false);

    DBGrid2 = new ui::DbGrid(this, QStringLiteral("DBGrid2"));
    DBGrid2->setBounds(0, 110, 601, 512);
    DBGrid2->setTabStop(false);
    DBGrid2->setDataSource(DataSource1);
    struct Column {
        const char16_t* field;
        const char16_t* title;
        int width;
    };
    const Column mapping[] = {{u"CD", u"CD", 24},
                              {u"NAME01", u"列名", 95},
                              {u"NAME02", u"例題", 298},
                              {u"CD2", u"CD", 36},
                              {u"対応列名", u"対応コード", 104}};
    {
        const ui::ColumnsUpdate update(*DBGrid2);
        for (const Column& c : mapping) {
            ui::GridColumn& col = DBGrid2->columns().add();
            col.setFieldName(QString::fromUtf16(c.field));
            col.setTitleCaption(QString::fromUtf16(c.title));
            col.setWidth(c.width);
            col.setReadOnly(col.fieldName() != QLatin1String("CD2"));
        }
    }
    ui::GridColumn& code = DBGrid2->columns()[3];
    code.setColor(ui::Color(0x80FFFF));  // light yellow
    code.setImeMode(ui::ImeMode::Closed);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setBounds(601, 110, 345, 512);
    DBGrid1->setTabStop(false);
    DBGrid1->setReadOnly(true);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setDataSource(DataSource2);
    const Column catalogue[] = {{u"CD", u"CD", 24}, {u"NAME01", u"列名", 123}, {u"NAME03", u"種類", 153}};
    {
        const ui::ColumnsUpdate update(*DBGrid1);
        for (const Column& c : catalogue) {
            ui::GridColumn& col = DBGrid1->columns().add();
            col.setFieldName(QString::fromUtf16(c.field));
            col.setTitleCaption(QString::fromUtf16(c.title));
            col.setTitleAlignment(2);
            col.setWidth(c.width);
        }
    }
    for (ui::DbGrid* g : {DBGrid1, DBGrid2}) g->columns()[0].setImeMode(ui::ImeMode::Closed);

    DBGrid4 = new ui::DbGrid(this, QStringLiteral("DBGrid4"));
    DBGrid4->setBounds(0, 0, 0, 0);
    DBGrid4->setTabStop(false);
    DBGrid4->setDataSource(DataSource5);
    const std::pair<ui::Memo**, int> memos[] = {{&Memo1, sheets::kImportWideBox},
                                                {&Memo2, sheets::kImportNarrowBox},
                                                {&Memo3, sheets::kImportMiddleBox}};
    int n = 1;
    for (auto [memo, width] : memos) {
        *memo = new ui::Memo(this, QStringLiteral("Memo%1").arg(n++));
        (*memo)->setBounds(0, 0, width, 24);
        (*memo)->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
        (*memo)->setVisible(false);
    }
    ProgressBar1 = new ui::ProgressBar(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
}

void TBZAI_CMV::FormShow(ui::Component*) {
    DBGrid1->columns()[0].setWidth(24);
    DBGrid2->columns()[0].setWidth(24);
    ChangeDriveAndFolder(gCurrentDir);
    shell::createMissingLocalDatabase();
    gCurrentDir = os::currentDir();
    connectDatabases();
    for (db::Dataset* d : {static_cast<db::Dataset*>(IBTable1), static_cast<db::Dataset*>(IBQuery1),
                           static_cast<db::Dataset*>(IBQuery2), static_cast<db::Dataset*>(IBQuery3),
                           static_cast<db::Dataset*>(IBQuery4)})
        d->close();
    os::deleteFile(QStringLiteral(u"部材CSV.OK"));
    prepareWorkTables();
    Button1->click();
    Button2->click();
    IBTable1->close();
    IBTable1->open();
}

void TBZAI_CMV::connectDatabases() {
    IBTransaction1->setActive(false);
    IBDatabase1->disconnect();
    IBTransaction2->setActive(false);
    IBDatabase2->disconnect();
    IBDatabase2->setParams(connectionParams());
    IBDatabase2->setDatabaseName(kLocalDatabase);
    IBDatabase1->setParams(connectionParams());

    // The local connection carries the whole dialog but the stored mapping, so it stands on its own; its
    // failure ends the showing with the error display.
    IBDatabase2->connect();
    IBTransaction2->setActive(true);
    sharedFailure_.clear();
    try {
        IBDatabase1->setDatabaseName(shell::sharedDatabaseByRule());
        IBDatabase1->connect();
        IBTransaction1->setActive(true);
    } catch (const std::exception& e) {
        // Only "対応CD登録" and "対応CD呼出" need the shared database; each says so with this text.
        sharedFailure_ = ui::errorMessage(e);
    }
}

void TBZAI_CMV::prepareWorkTables() {
    // A drop that fails (no table yet, or one in use) leaves the creation to fail and the table emptied.
    tried(*IBQuery4, {QStringLiteral("Drop TABLE CMV_01")});
    createOrEmpty(*IBQuery4, QStringLiteral("CMV_01"), mappingColumns());
    // An existing CMV_M keeps its rows: the creation fails and that is all.
    if (IBDatabase1->connected()) {
        tried(*IBQ_touroku, schema::createLines(QStringLiteral("CMV_M"), storedMappingColumns()));
        // A snapshot begun before the table was made would not see it.
        IBTransaction1->setActive(false);
        IBTransaction1->setActive(true);
    }
    createOrEmpty(*IBQuery4, QStringLiteral("CMV_02"), catalogueColumns());
}

void TBZAI_CMV::FormClose(ui::Component*, ui::CloseAction&) {
    for (db::Dataset* d : {static_cast<db::Dataset*>(IBTable1), static_cast<db::Dataset*>(IBQuery1),
                           static_cast<db::Dataset*>(IBQuery2), static_cast<db::Dataset*>(IBQuery3),
                           static_cast<db::Dataset*>(IBQuery4)})
        d->close();
    os::deleteFile(QStringLiteral("buzai_con.TXT"));
    try {
        IBTransaction1->setActive(false);
    } catch (const std::exception&) {
        // Nothing is pending on it: the store key commits its own work; the next showing reconnects.
    }
}

void TBZAI_CMV::Button1Click(ui::Component*) {
    ChangeDriveAndFolder(gCurrentDir);
    // The drop fails on a new working database; the creation fails while the old table stands, whose rows
    // the import run deletes before it stages.
    tried(*IBQ_touroku2, {QStringLiteral("DROP TABLE BUSAI_CNV")});
    tried(*IBQ_touroku2,
          schema::createLines(QStringLiteral("BUSAI_CNV"), schema::lineColumns(schema::LineTable::HandOver)));
    db::Query& q = *IBQuery4;
    q.close();
    sheets::runSql(q, QStringLiteral("delete from CMV_02"));
    sheets::commitOn(q);
    q.sql().setText(QStringLiteral(
        "insert into CMV_02\n(CD,NAME01,NAME02,NAME03)\nvalues\n(:CD,:NAME01,:NAME02,:NAME03)"));
    for (const materials::TargetField& t : materials::targetCatalogue()) {
        q.paramByName(QStringLiteral("CD")).setInteger(t.code);
        q.paramByName(QStringLiteral("NAME01")).setString(t.title);
        q.paramByName(QStringLiteral("NAME02")).setString(t.column);
        q.paramByName(QStringLiteral("NAME03")).setString(t.kind);
        q.execSQL();
    }
    sheets::commitOn(q);
    // All 13 rows fetched before the grid counts them: the mapping grid's lookup reads them all anyway, and a
    // grid does not see rows that another reader fetched.
    IBQuery2->disableControls();
    IBQuery2->close();
    IBQuery2->open();
    IBQuery2->fetchTo(INT32_MAX);
    IBQuery2->enableControls();
}

void TBZAI_CMV::Button2Click(ui::Component*) {
    ChangeDriveAndFolder(gCurrentDir);
    IBQuery1->close();
    gImportRecord = 1;
    if (!os::fileExists(kWorkingCopy)) return;
    GridHidden hidden(*DBGrid1);
    const materials::WorkingCopy file(kWorkingCopy, {0, 1});
    ChangeDriveAndFolder(gCurrentDir);
    // An empty copy has no title line: no fields to map.
    if (file.count() == 0) return;
    db::Query& q = *IBQuery4;
    q.close();
    q.sql().setText(QStringLiteral(
        "insert into CMV_01\n(CD,NAME01,NAME02,NAME03,CD2)\nvalues\n(:CD,:NAME01,:NAME02,:NAME03,:CD2)"));
    const QStringList titles = materials::splitTitleLine(file.line(0));
    for (int n = 1; n <= titles.size(); ++n) {
        const QString& title = titles[n - 1];
        const materials::TitleMatch m = materials::matchTitle(title);
        q.paramByName(QStringLiteral("CD")).setInteger(n);
        q.paramByName(QStringLiteral("NAME01")).setValue(textOrNull(title.left(kShownChars)));
        q.paramByName(QStringLiteral("NAME02")).clear();
        q.paramByName(QStringLiteral("NAME03")).setValue(textOrNull(m.name));
        q.paramByName(QStringLiteral("CD2")).setValue(m.code ? db::Value(int64_t(m.code)) : db::Value());
        q.execSQL();
    }
    sheets::commitOn(q);
    if (file.count() > 1) {
        const QStringList examples = materials::splitTitleLine(file.line(1));
        q.sql().setText(QStringLiteral("UPDATE CMV_01 set NAME02=:NAME02 where CD=:CD"));
        for (int n = 1; n <= examples.size() && n <= titles.size(); ++n) {
            if (examples[n - 1].isEmpty()) continue;
            q.paramByName(QStringLiteral("NAME02")).setString(examples[n - 1].left(kShownChars));
            q.paramByName(QStringLiteral("CD")).setInteger(n);
            q.execSQL();
        }
        sheets::commitOn(q);
    }
    ChangeDriveAndFolder(gCurrentDir);
    setRecordLabel(1, file.count());
    ChangeDriveAndFolder(gCurrentDir);
}

void TBZAI_CMV::setRecordLabel(int r, int lines) {
    Label1->setCaption(QStringLiteral(u"レコード№=%1/%2").arg(r).arg(lines - 1));
}

void TBZAI_CMV::postPendingCode() {
    if (IBTable1->state() == db::DatasetState::Edit || IBTable1->state() == db::DatasetState::Insert)
        IBTable1->post();
}

void TBZAI_CMV::SpeedButton4Click(ui::Component*) {
    if (!os::fileExists(kWorkingCopy)) return;
    const materials::WorkingCopy file(kWorkingCopy, {gImportRecord - 1});
    --gImportRecord;
    if (gImportRecord <= 0) {
        gImportRecord = 1;
        return;
    }
    showRecord(file, gImportRecord);
}

void TBZAI_CMV::SpeedButton5Click(ui::Component*) {
    if (!os::fileExists(kWorkingCopy)) return;
    const materials::WorkingCopy file(kWorkingCopy, {gImportRecord + 1});
    ++gImportRecord;
    if (gImportRecord >= file.count()) {
        gImportRecord = file.count();
        return;
    }
    showRecord(file, gImportRecord);
}

void TBZAI_CMV::showRecord(const materials::WorkingCopy& file, int r) {
    // A code typed into the grid is kept: the grid is opened again below.
    postPendingCode();
    setRecordLabel(r, file.count());
    const QStringList fields = materials::splitTitleLine(file.line(r));
    db::Query& q = *IBQuery4;
    q.close();
    q.sql().setText(QStringLiteral("UPDATE CMV_01 set NAME02=:NAME02 where CD=:CD"));
    for (int n = 1; n <= fields.size(); ++n) {
        q.paramByName(QStringLiteral("NAME02")).setValue(textOrNull(fields[n - 1].left(kShownChars)));
        q.paramByName(QStringLiteral("CD")).setInteger(n);
        q.execSQL();
    }
    sheets::commitOn(q);
    IBTable1->close();
    IBTable1->open();
}
