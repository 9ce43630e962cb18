#include "lookups/tax_rates.h"

#include <vector>

#include "lookups/pick_list.h"
#include "sheets/sheet_sql.h"

TFROM_TAX_RATE::TFROM_TAX_RATE() {
    setCaption(QStringLiteral(u"税率表"));
    setClientWidth(193);
    setClientHeight(273);
    setBorderIcons(true, false, false);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    // Read committed: a rewrite tried again after another workstation's change meets the rows it committed.
    IBTransaction1->setParams({QStringLiteral("read_committed, rec_version, nowait")});
    IBTable1 = hold<db::Table>(QStringLiteral("IBTable1"), shared, IBTransaction1);
    IBTable1->setTableName(QStringLiteral("LOOK_TAX_RATE"));
    IBTable1->addField(QStringLiteral("E_DATE01"), db::FieldType::DateTime);
    IBTable1->addField(QStringLiteral("E_DATE02"), db::FieldType::DateTime);
    db::Field& rate = IBTable1->addField(QStringLiteral("RATE"), db::FieldType::Float);
    rate.setDisplayFormat(QStringLiteral("#.##"));
    rate.setEditFormat(QStringLiteral("#"));
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, IBTransaction1);
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), shared, IBTransaction1);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBTable1);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(33);
    SpeedButton1 = new ui::SpeedButton(Panel1, QStringLiteral("SpeedButton1"));
    SpeedButton1->setCaption(QStringLiteral(u"登　録"));
    SpeedButton1->setBounds(8, 4, 100, 25);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setImeMode(ui::ImeMode::Closed);
    lookups::addColumns(*DBGrid1, {{"E_DATE01", u"開始日", 90}, {"RATE", u"税率", 66}});
    DBGrid1->setDataSource(DataSource1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    SpeedButton1->onClick = [this](ui::Component* s) { SpeedButton1Click(s); };
}

TFROM_TAX_RATE::~TFROM_TAX_RATE() {
    if (FROM_TAX_RATE == this) FROM_TAX_RATE = nullptr;
}

// A new transaction and the table in it. Pending edits of an earlier showing are dropped, never committed.
void TFROM_TAX_RATE::openRows() {
    if (IBTransaction1->active()) IBTransaction1->rollback();
    IBTransaction1->start();
    IBTable1->open();
}

void TFROM_TAX_RATE::FormShow(ui::Component*) {
    registered_ = false;
    DBGrid1->columns()[0].setWidth(90);
    try {
        sheets::runSql(*IBQuery1, {"CREATE TABLE LOOK_TAX_RATE", "(E_DATE01 DATE,", "E_DATE02 DATE,",
                                   "RATE Double precision)"});
        sheets::commitOn(*IBQuery1);
        sheets::runSql(*IBQuery1, {"Insert into LOOK_TAX_RATE", "(E_DATE01,RATE) values (:E_DATE01,:RATE)"},
                       {{"E_DATE01", db::Value(text::DateTime::fromYmd(2014, 4, 1))}, {"RATE", 8.0}});
        sheets::commitOn(*IBQuery1);
    } catch (const std::exception&) {
        // The table exists already (the usual case): it keeps its rows, and no first rate is added.
    }
    IBQuery1->close();
    for (int attempt = 1;; ++attempt) {
        try {
            openRows();
            break;
        } catch (const std::exception&) {
            // Tried three times; after that the grid stays empty and "登　録" has nothing to write.
            if (attempt == 3) break;
        }
    }
}

void TFROM_TAX_RATE::FormClose(ui::Component*, ui::CloseAction&) {
    // Closed without "登　録": the grid's edits are dropped, so the stored rates stay as they were.
    if (!registered_ && IBTransaction1->active()) IBTransaction1->rollback();
}

void TFROM_TAX_RATE::SpeedButton1Click(ui::Component*) {
    if (!IBTable1->active()) return;
    IBTable1->first();  // posts a pending edit
    struct Rate {
        db::Value date, rate;
    };
    std::vector<Rate> rows;
    sheets::openSql(*IBQuery2, {"select * from LOOK_TAX_RATE order by E_DATE01"});
    for (; !IBQuery2->eof(); IBQuery2->next())
        rows.push_back({IBQuery2->fieldByName(QStringLiteral("E_DATE01")).value(),
                        IBQuery2->fieldByName(QStringLiteral("RATE")).value()});
    IBQuery2->close();
    try {
        db::AtomicScope scope(*IBTransaction1);
        sheets::runSql(*IBQuery1, QStringLiteral("delete from LOOK_TAX_RATE"));
        for (const Rate& r : rows) {
            if (!db::isNullValue(r.date))
                sheets::runSql(*IBQuery1, {"delete from LOOK_TAX_RATE where E_DATE01 = :E_DATE01"},
                               {{"E_DATE01", r.date}});
            sheets::runSql(*IBQuery1, {"INSERT INTO LOOK_TAX_RATE", "(E_DATE01,RATE)", "values", "(:E_DATE01,:RATE)"},
                           {{"E_DATE01", r.date}, {"RATE", r.rate}});
        }
        scope.commit();
    } catch (...) {
        // Nothing is stored and the failure reaches the error display; the dialog stays open. The grid is
        // read again from the stored table in a new transaction, so another "登　録" starts from what is
        // stored and not from a snapshot that the failure left behind.
        IBQuery1->close();
        try {
            openRows();
        } catch (const std::exception&) {
            // The grid stays closed; the first failure is the one reported.
        }
        throw;
    }
    IBQuery1->close();
    registered_ = true;
    setModalResult(ui::ModalResult::Ok);
}
