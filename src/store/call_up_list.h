#pragma once

#include <QString>
#include <QStringList>

#include "db/data_source.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "sheets/sheet_sql.h"
#include "ui/buttons.h"
#include "ui/combo_box.h"
#include "ui/db_grid.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"
#include "ui/status_bar.h"

// The call-up list "見積呼出": the stored headers of the shared DAT_MITUMORI_H, narrowed by the filter band
// and sorted by a title click. Its take key copies the chosen header into the editor's cover and its hidden
// Button1 loads the lines into the working tables; the key can also mark the header deleted, and the list
// can be written to a file. IBQuery1 runs on the editor's shared connection under the dialog's own
// transaction; its current row is the estimate taken.
class TForm_MITU_IN : public ui::Form {
  public:
    TForm_MITU_IN();
    ~TForm_MITU_IN() override;

    // The filter band, in tab order.
    ui::Panel* Panel17 = nullptr;
    ui::Edit *E_KOUJI_NAME = nullptr, *E_TOKUISAKI = nullptr, *E_EIGYOU = nullptr, *E_SEKISAN = nullptr;
    ui::Edit *MITU_NO1 = nullptr, *MITU_NO2 = nullptr, *E_BASYO = nullptr;
    ui::Edit *NEN01 = nullptr, *TUKI01 = nullptr, *HI01 = nullptr;
    ui::Edit *NEN02 = nullptr, *TUKI02 = nullptr, *HI02 = nullptr;
    ui::Edit *E_KUBUN11 = nullptr, *E_KU_NAME11 = nullptr;
    ui::ComboBox* ComboBox1 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::SpeedButton *SpeedButton7 = nullptr, *SpeedButton1 = nullptr, *SpeedButton8 = nullptr,
                    *SpeedButton12 = nullptr, *SpeedButton3 = nullptr;
    ui::ProgressBar* ProgressBar1 = nullptr;
    ui::Button* Button1 = nullptr;  // hidden: the line load

    // The list, and the hidden grid whose columns make the list file.
    ui::DbGrid* DBGrid10 = nullptr;
    ui::DbGrid* DBGrid3 = nullptr;
    db::DataSource* DataSource1 = nullptr;
    ui::SaveDialog* SaveDialog1 = nullptr;

    // The list and the line queries on the editor's shared connection, under the dialog's own transaction;
    // the live suppliers for the lines' short names; the second estimate database.
    db::Transaction* IBTransaction1 = nullptr;
    db::Query* IBQuery1 = nullptr;
    // The take's own view of the shared database, begun at each take, so the header (IBQ_take), the lines
    // (IBQuery2) and the suppliers (IBQ_trd) are those live at that moment, whatever the list's view shows.
    db::Transaction* IBTransactionTake = nullptr;
    db::Query* IBQ_take = nullptr;
    db::Query* IBQuery2 = nullptr;
    db::Query* IBQ_trd = nullptr;
    db::Database* IBDatabase_X = nullptr;
    db::Transaction* IBTransaction_X = nullptr;
    db::Query* IBQuery3 = nullptr;

    // Showing, closing, search, reset and sort.
    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void SpeedButton1Click(ui::Component* sender);
    void SpeedButton7Click(ui::Component* sender);
    void ComboBox1Change(ui::Component* sender);
    // The exit handler of the customer, staff, number and place filters: a search when the field has text.
    void filterExit(ui::Component* sender);
    void DBGrid10TitleClick(ui::Component* sender, ui::GridColumn& column);
    void DBGrid10DblClick(ui::Component* sender);
    void DBGrid10KeyPress(ui::Component* sender, QChar& key);
    void FormKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void FormKeyUp(ui::Component* sender, int& key, ui::Shift shift);
    void IBQuery1CalcFields(db::Dataset& dataSet);

    // The filter band's helpers: highlight and date rules, Enter, the month and day rules, the branch.
    void focus_move();
    void Find_jump(bool forward);
    void FormKeyPress(ui::Component* sender, QChar& key);
    void DBGrid10Enter(ui::Component* sender);
    void DBGrid10Exit(ui::Component* sender);
    void E_KUBUN11Enter(ui::Component* sender);
    void E_KUBUN11Exit(ui::Component* sender);
    void TUKI01Change(ui::Component* sender);
    void HI01Change(ui::Component* sender);
    void TUKI02Change(ui::Component* sender);
    void HI02Change(ui::Component* sender);
    void E_KUBUN11Change(ui::Component* sender);
    void E_KUBUN11KeyPress(ui::Component* sender, QChar& key);
    void E_KUBUN11DblClick(ui::Component* sender);

    // Taking the chosen estimate (load or delete), as a template, and the line load.
    void SpeedButton8Click(ui::Component* sender);
    void SpeedButton12Click(ui::Component* sender);
    void Button1Click(ui::Component* sender);

    // The list file.
    void SpeedButton3Click(ui::Component* sender);

    // The captions of the take key in its two modes.
    static const QString kLoadCaption;
    static const QString kDeleteCaption;

  private:
    void build();
    void buildList();
    void buildFileColumns();
    void wire();
    // The condition lines of the filters, with the values of their placeholders.
    void addConditions(QStringList& lines, sheets::Bindings& values);
    void openList(const QStringList& lines, const sheets::Bindings& values);
    void loadMode();
    void deleteMode();
    // The live header of the number in a fresh take view; refused when another workstation deleted it.
    const db::Query& takeLiveHeader(int number);
    // Ends the take's view after a failure, quietly: it only read.
    void dropTakeView();
    void copyHeaderToCover(const db::Dataset& header);
    // Opens the live lines of the number on the second estimate database into IBQuery3; false when no
    // such database exists.
    bool openSecondDatabase(int number);
};

inline TForm_MITU_IN* Form_MITU_IN = nullptr;
