#include "sheets/dm2.h"

#include "db/data_source.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "sheets/line_limit.h"
#include "sheets/sheet_calc.h"
#include "sheets/sheet_pages_screen.h"
#include "sheets/sheet_row_events.h"
#include "sheets/sheet_rows.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"

namespace {

using db::FieldType;

const QString kQuantityFormat = QStringLiteral("#,##0.00;-#,##0.00;#");
const QString kAmountFormat = QStringLiteral("#,###");

sheets::SheetScreen& noScreen() {
    static sheets::SheetScreen none;
    return none;
}

// The stored fields of a sheet table (the EstimateLine columns less S_KETA; PC_NAME from the breakdown on).
void declareSheetFields(db::Table& t, int level) {
    auto number = [&](const char* name) { t.addField(name, FieldType::Integer); };
    auto text = [&](const char* name, int size) { t.addField(name, FieldType::String, size); };
    auto amount = [&](const char* name) {
        db::Field& f = t.addField(name, FieldType::Float);
        f.setDisplayFormat(kAmountFormat);
        f.setEditFormat("#");
    };
    number("CNT");
    number("M_NO");
    number("L_KUBUN");
    number("M_KUBUN");
    number("S_KUBUN");
    number("BL_KUBUN");
    number("BM_KUBUN");
    number("BS_KUBUN");
    text("NAME01", 80);
    text("NAME02", 80);
    text("NAME03", 80);
    text("B_CD", 20);
    text("TAN", 6);
    for (const char* q : {"J_KAZU", "M_KAZU"}) {
        db::Field& f = t.addField(q, FieldType::Float);
        f.setDisplayFormat(kQuantityFormat);
        f.setEditFormat("#.##");
    }
    for (const char* a : {"KIN_01", "KIN_02", "KIN_03", "KIN_04", "KIN_05", "KIN_06"}) amount(a);
    db::Field& group = t.addField("G_MODE", FieldType::Float);
    if (level == 1) group.setDisplayFormat("#");
    t.addField("KAMOKU", FieldType::Integer).setDisplayFormat(level == 3 ? "#;'';#" : "#");
    t.addField("S_CD", FieldType::Integer).setDisplayFormat(QStringLiteral("#;'自社';#"));
    text("KEISAN_1", 510);
    text("KEISAN_2", 510);
    number("KU_S_KETA");
    t.addField("KU_TAX", FieldType::Integer).setDisplayFormat(QStringLiteral("'非課税';#;#"));
    db::Field& taxRounding = t.addField("KU_TAX_K", FieldType::Integer);
    if (level == 1) taxRounding.setDisplayFormat("#");
    text("S_NAME", 40);
    t.addField("E_DATE01", FieldType::DateTime);
    t.addField("E_DATE02", FieldType::DateTime).setDisplayFormat("mm/dd");
    t.addField("E_DATE03", FieldType::DateTime).setDisplayFormat("mm/dd");
    t.addField("E_DATE04", FieldType::DateTime);
    if (level != 1) text("PC_NAME", 80);

    t.addCalculatedField(QStringLiteral("№"), FieldType::Integer, 0, "#");
    t.addCalculatedField(QStringLiteral("見積金額"), FieldType::Float, 0, kAmountFormat);
    t.addCalculatedField(QStringLiteral("実行金額"), FieldType::Float, 0, kAmountFormat);
    t.addCalculatedField(QStringLiteral("粗利益"), FieldType::Currency, 0, kAmountFormat);
    t.addCalculatedField(QStringLiteral("利益率"), FieldType::Currency, 0,
                         QStringLiteral("#,##0.00%;-#,##0.00%;#"));
    t.addCalculatedField(QStringLiteral("科目"), FieldType::String, 10);
}

void declareWholeEstimateFields(db::Table& t) {
    for (const char* n : {"M_NO", "L_KUBUN", "M_KUBUN", "S_KUBUN", "KAMOKU"})
        t.addField(n, FieldType::Integer);
    for (const char* n : {"NAME01", "NAME02"}) t.addField(n, FieldType::String, 40);
    for (const char* n : {"J_KAZU", "M_KAZU"}) t.addField(n, FieldType::Float);
    t.addField("TAN", FieldType::String, 12);
    for (const char* n : {"KIN_02", "KIN_01", "KIN_04", "KIN_03"}) t.addField(n, FieldType::Float);
    t.addField("NAME03", FieldType::String, 40);
    for (const char* n : {"BL_KUBUN", "BM_KUBUN", "BS_KUBUN", "KU_TAX", "CNT", "S_CD"})
        t.addField(n, FieldType::Integer);
    t.addField("S_NAME", FieldType::String, 20);
    t.addField("KU_S_KETA", FieldType::Integer);
    t.addField("G_MODE", FieldType::Float);
    t.addField("E_DATE03", FieldType::DateTime);
    t.addField("B_CD", FieldType::String, 20);
    for (const char* n : {"KEISAN_1", "KEISAN_2"}) t.addField(n, FieldType::String, 255);
}

}  // namespace

TDM2::TDM2() : ui::DataModule("DM2"), screen_(&noScreen()) {
    IBQ_touroku = hold<db::Query>("IBQ_touroku");
    IBQuery1 = hold<db::Query>("IBQuery1");
    IBQ_FB = hold<db::Query>("IBQ_FB");
    IBQ_touroku2 = hold<db::Query>("IBQ_touroku2");
    IBQ_touroku2_2 = hold<db::Query>("IBQ_touroku2_2");
    IBQ_CHK = hold<db::Query>("IBQ_CHK");
    IBQ_W = hold<db::Query>("IBQ_W");
    IBQ_W->setParamCheck(false);
    IBQ_touroku2_3 = hold<db::Query>("IBQ_touroku2_3");
    IBQ_FB2 = hold<db::Query>("IBQ_FB2");
    // The working database's queries run the same statements at every page change: each text is prepared
    // once and kept. Only this program's own connection changes that database's tables. IBQ_CHK runs the
    // looks of every level: with fewer places the statements the write-backs prepare ahead were pushed out
    // by the first page shows before they first ran.
    for (db::Query* q : {IBQ_touroku2, IBQ_touroku2_2, IBQ_CHK, IBQ_W, IBQ_touroku2_3, IBQ_FB2})
        q->setKeptStatements(q == IBQ_touroku2 ? 96 : q == IBQ_CHK ? 64 : 32);

    IBT_00 = hold<db::Table>("IBT_00");
    IBT_00->setTableName("M_2W");
    declareWholeEstimateFields(*IBT_00);
    db::Table** sheets[] = {&IBT_01, &IBT_02, &IBT_03};
    for (int level = 1; level <= 3; ++level) {
        db::Table* t = hold<db::Table>(QStringLiteral("IBT_0%1").arg(level));
        t->setTableName(sheets::sheetTableName(level));
        declareSheetFields(*t, level);
        // A page change opens its sheet tables more than once with nothing written in between.
        t->setReuseUnchangedRows(true);
        sheets::guardLineFigures(*t, level, [this]() -> const sheets::SheetScreen& { return screen(); });
        *sheets[level - 1] = t;
    }
    DS_W0 = hold<db::DataSource>("DS_W0", IBT_00);
    DS_w1 = hold<db::DataSource>("DS_w1", IBT_01);
    DS_w2 = hold<db::DataSource>("DS_w2", IBT_02);
    DS_w3 = hold<db::DataSource>("DS_w3", IBT_03);

    IBT_01->onCalcFields = [this](db::Dataset& d) { IBT_01CalcFields(d); };
    IBT_02->onCalcFields = [this](db::Dataset& d) { IBT_02CalcFields(d); };
    IBT_03->onCalcFields = [this](db::Dataset& d) { IBT_03CalcFields(d); };
    IBT_01->onNewRecord = [this](db::Dataset& d) { IBT_01NewRecord(d); };
    IBT_02->onNewRecord = [this](db::Dataset& d) { IBT_02NewRecord(d); };
    IBT_03->onNewRecord = [this](db::Dataset& d) { IBT_03NewRecord(d); };
    IBT_01->beforeScroll = [this](db::Dataset& d) { IBT_01BeforeScroll(d); };
    IBT_02->beforeScroll = [this](db::Dataset& d) { IBT_02BeforeScroll(d); };
    IBT_03->beforeScroll = [this](db::Dataset& d) { IBT_03BeforeScroll(d); };
    IBT_01->afterScroll = [this](db::Dataset& d) { IBT_01AfterScroll(d); };
    IBT_02->afterScroll = [this](db::Dataset& d) { IBT_02AfterScroll(d); };
    onCreate = [this](ui::Component*) {
        if (const ui::Application* app = ui::Application::instance()) bindToEditor(*app);
    };
}

TDM2::~TDM2() {
    if (DM2 == this) DM2 = nullptr;
}

void TDM2::bind(db::Database* shared, db::Transaction* sharedTx, db::Database* local,
                db::Transaction* localTx, db::Transaction* localTx3) {
    for (db::Dataset* d : {static_cast<db::Dataset*>(IBQ_touroku), static_cast<db::Dataset*>(IBQuery1),
                           static_cast<db::Dataset*>(IBQ_FB)}) {
        d->setDatabase(shared);
        d->setTransaction(sharedTx);
    }
    for (db::Dataset* d : {static_cast<db::Dataset*>(IBQ_touroku2), static_cast<db::Dataset*>(IBQ_touroku2_2),
                           static_cast<db::Dataset*>(IBQ_CHK), static_cast<db::Dataset*>(IBQ_W),
                           static_cast<db::Dataset*>(IBT_00), static_cast<db::Dataset*>(IBT_01),
                           static_cast<db::Dataset*>(IBT_02), static_cast<db::Dataset*>(IBT_03)}) {
        d->setDatabase(local);
        d->setTransaction(localTx);
    }
    for (db::Dataset* d : {static_cast<db::Dataset*>(IBQ_touroku2_3), static_cast<db::Dataset*>(IBQ_FB2)}) {
        d->setDatabase(local);
        d->setTransaction(localTx3);
    }
    local_ = local;
    localTx_ = localTx;
}

void TDM2::bindToEditor(const ui::Application& app) {
    if (auto* pages = app.find<sheets::SheetPagesScreen>("Form1", "SheetScreen")) {
        setScreen(pages);
        pages->attachGrids(*this);
    }
    bind(app.find<db::Database>("Form1", "IBDatabase1"), app.find<db::Transaction>("Form1", "IBTransaction1"),
         app.find<db::Database>("Form1", "IBDatabase2"), app.find<db::Transaction>("Form1", "IBTransaction2"),
         app.find<db::Transaction>("Form1", "IBTransaction3"));
}

void TDM2::setScreen(sheets::SheetScreen* s) { screen_ = s ? s : &noScreen(); }

db::Table* TDM2::sheetTable(int level) const {
    switch (level) {
        case 1:
            return IBT_01;
        case 2:
            return IBT_02;
        case 3:
            return IBT_03;
        default:
            return nullptr;
    }
}

void TDM2::IBT_01CalcFields(db::Dataset& dataSet) {
    sheets::calcSheetRow(dataSet, 1, screen().shownSheet(), screen());
}
void TDM2::IBT_02CalcFields(db::Dataset& dataSet) {
    sheets::calcSheetRow(dataSet, 2, screen().shownSheet(), screen());
}
void TDM2::IBT_03CalcFields(db::Dataset& dataSet) {
    sheets::calcSheetRow(dataSet, 3, screen().shownSheet(), screen());
}

void TDM2::IBT_01NewRecord(db::Dataset&) { sheets::storeNewSheetRow(*this, 1); }
void TDM2::IBT_02NewRecord(db::Dataset&) { sheets::storeNewSheetRow(*this, 2); }
void TDM2::IBT_03NewRecord(db::Dataset&) { sheets::storeNewSheetRow(*this, 3); }

void TDM2::IBT_01BeforeScroll(db::Dataset&) { sheets::leaveSheetRow(*this, 1); }
void TDM2::IBT_02BeforeScroll(db::Dataset&) { sheets::leaveSheetRow(*this, 2); }
void TDM2::IBT_03BeforeScroll(db::Dataset&) { sheets::leaveSheetRow(*this, 3); }

void TDM2::IBT_01AfterScroll(db::Dataset&) { sheets::enterParentRow(*this, 1); }
void TDM2::IBT_02AfterScroll(db::Dataset&) { sheets::enterParentRow(*this, 2); }
