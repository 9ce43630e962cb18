#pragma once

#include "ui/component.h"

namespace db {
class Database;
class DataSource;
class Dataset;
class Query;
class Table;
class Transaction;
}  // namespace db

namespace ui {
class Application;
}

namespace sheets {
class SheetScreen;
}

// The data module: the queries the editor and the dialogs share and the sheet tables with their computed
// fields. Created second, right after the editor form, and bound to the form's connections.
class TDM2 : public ui::DataModule {
  public:
    TDM2();
    ~TDM2() override;

    // Shared database (IBDatabase1, IBTransaction1).
    db::Query* IBQ_touroku = nullptr;
    db::Query* IBQuery1 = nullptr;
    db::Query* IBQ_FB = nullptr;
    // Local working database (IBDatabase2, IBTransaction2).
    db::Query* IBQ_touroku2 = nullptr;
    db::Query* IBQ_touroku2_2 = nullptr;
    db::Query* IBQ_CHK = nullptr;
    db::Query* IBQ_W = nullptr;  // statement text not scanned for placeholders
    // Local working database through IBTransaction3.
    db::Query* IBQ_touroku2_3 = nullptr;
    db::Query* IBQ_FB2 = nullptr;
    // Sheet tables: M_2W (never opened), the summary M_2W1, the breakdown M_2W2, the detail M_2W3.
    db::Table* IBT_00 = nullptr;
    db::Table* IBT_01 = nullptr;
    db::Table* IBT_02 = nullptr;
    db::Table* IBT_03 = nullptr;
    db::DataSource* DS_W0 = nullptr;
    db::DataSource* DS_w1 = nullptr;
    db::DataSource* DS_w2 = nullptr;
    db::DataSource* DS_w3 = nullptr;

    void bind(db::Database* shared, db::Transaction* sharedTx, db::Database* local, db::Transaction* localTx,
              db::Transaction* localTx3);
    // Binds to Form1's IBDatabase1, IBTransaction1, IBDatabase2, IBTransaction2 and IBTransaction3, and to
    // its sheet pages; done when the data module is created after the editor form.
    void bindToEditor(const ui::Application& app);

    db::Database* localDatabase() const { return local_; }
    db::Transaction* localTransaction() const { return localTx_; }

    // The editor's sheet page controls; a screen that does nothing until the editor sets its own.
    sheets::SheetScreen& screen() const { return *screen_; }
    void setScreen(sheets::SheetScreen* s);

    // Sheet table of a level (1 summary, 2 breakdown, 3 detail) and its database table.
    db::Table* sheetTable(int level) const;

    // The run's state row (sheets/work_state.h): kept from the end of a complete start-up to the close, with
    // the sheet it names.
    bool workStateKept = false;
    int workStateSheet = 0;
    // The level whose take-in is that of the sheet a page show is showing (sheets::ShownSheetTakeIn); 0
    // while none is.
    int shownTakeIn = 0;

    void IBT_01CalcFields(db::Dataset& dataSet);
    void IBT_02CalcFields(db::Dataset& dataSet);
    void IBT_03CalcFields(db::Dataset& dataSet);
    void IBT_01NewRecord(db::Dataset& dataSet);
    void IBT_02NewRecord(db::Dataset& dataSet);
    void IBT_03NewRecord(db::Dataset& dataSet);
    void IBT_01BeforeScroll(db::Dataset& dataSet);
    void IBT_02BeforeScroll(db::Dataset& dataSet);
    void IBT_03BeforeScroll(db::Dataset& dataSet);
    void IBT_01AfterScroll(db::Dataset& dataSet);
    void IBT_02AfterScroll(db::Dataset& dataSet);

  private:
    db::Database* local_ = nullptr;
    db::Transaction* localTx_ = nullptr;
    sheets::SheetScreen* screen_;
};

inline TDM2* DM2 = nullptr;
