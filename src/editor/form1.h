#pragma once

#include <array>
#include <optional>
#include <vector>
#include <exception>

#include <QChar>
#include <QString>

#include "db/data_source.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/date_picker.h"
#include "ui/db_edit.h"
#include "ui/db_grid.h"
#include "ui/db_navigator.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/page_control.h"
#include "ui/panel.h"
#include "ui/status_bar.h"

namespace cover {
struct RecordValue;
}
namespace store {
struct RegisterLines;
class LocalCopy;
}  // namespace store

// The estimate editor, the program's main window. The frame (connections, key rows, pages, status bar) is
// declared here; each subsystem adds its controls and handlers through its fragment below and defines them
// in its own folder.
class TForm1 : public ui::Form {
  public:
    TForm1();
    ~TForm1() override;
    QString className() const override { return QStringLiteral("TForm1"); }

    // Connections: the shared database and the local working database with its two transactions.
    db::Database* IBDatabase1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;
    db::Database* IBDatabase2 = nullptr;
    db::Transaction* IBTransaction2 = nullptr;
    db::Transaction* IBTransaction3 = nullptr;
    db::Query* IBQuery2 = nullptr;

    // The function-key bar: the key row, the Shift row and the legend row.
    ui::Panel* Panel6 = nullptr;
    ui::ToolBar* ToolBar3 = nullptr;
    ui::ToolBar* ToolBar1 = nullptr;
    ui::ToolBar* ToolBar2 = nullptr;
    ui::SpeedButton *SB01 = nullptr, *SB02 = nullptr, *SB03 = nullptr, *SB04 = nullptr, *SB05 = nullptr,
                    *SB06 = nullptr, *SB07 = nullptr, *SB08 = nullptr, *SB09 = nullptr, *SB10 = nullptr,
                    *SB11 = nullptr, *SB12 = nullptr;
    ui::SpeedButton *SBS_01 = nullptr, *SBS_02 = nullptr, *SBS_03 = nullptr, *SBS_04 = nullptr,
                    *SBS_05 = nullptr, *SBS_06 = nullptr, *SBS_07 = nullptr, *SBS_08 = nullptr,
                    *SBS_09 = nullptr, *SBS_10 = nullptr, *SBS_11 = nullptr, *SBS_12 = nullptr;
    ui::Label *label01 = nullptr, *label02 = nullptr, *label03 = nullptr, *label04 = nullptr,
              *label05 = nullptr, *label06 = nullptr, *label07 = nullptr, *label08 = nullptr,
              *label09 = nullptr, *label10 = nullptr, *label11 = nullptr, *label12 = nullptr;
    // The buttons and labels above by key position (F1 first).
    std::array<ui::SpeedButton*, 12> keyRow{};
    std::array<ui::SpeedButton*, 12> shiftRow{};
    std::array<ui::Label*, 12> legendRow{};

    ui::PageControl* PageControl1 = nullptr;
    ui::TabSheet *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr,
                 *TabSheet5 = nullptr, *TabSheet6 = nullptr, *TabSheet7 = nullptr, *TabSheet8 = nullptr,
                 *TabSheet9 = nullptr, *TabSheet10 = nullptr;
    ui::StatusBar* StatusBar1 = nullptr;
    // The file dialogs that the editor's commands share (sheet export, file read, transfer files); each
    // command sets the filter, name and extension it needs before every use.
    ui::SaveDialog* SaveDialog1 = nullptr;
    ui::OpenDialog* OpenDialog1 = nullptr;
    // Shown while a long command works through its rows; hidden otherwise.
    ui::ProgressBar* ProgressBar1 = nullptr;

    // Frame and keys.
    void FormCreate(ui::Component* sender);
    void FormResize(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void FormKeyUp(ui::Component* sender, int& key, ui::Shift shift);
    void FormKeyPress(ui::Component* sender, QChar& key);
    // Moves the focus to the next (or previous) field in tab order, with wrap.
    void Find_jump(bool forward);

    // Start-up: opening the databases when the editor is first shown, and the active-field handler.
    void FormShow(ui::Component* sender);
    void focus_move();

    // Key-row commands of the shell.
    void SB01Click(ui::Component* sender);
    void SB05Click(ui::Component* sender);
    void SB09Click(ui::Component* sender);
    void SB12Click(ui::Component* sender);

#include "editor/form1_shell.h"
#include "editor/form1_startup.h"
#include "editor/form1_cover.h"
#include "editor/form1_editing.h"
#include "editor/form1_exchange.h"
#include "editor/form1_lookups.h"
#include "editor/form1_materials.h"
#include "editor/form1_rates.h"
#include "editor/form1_sheets.h"
#include "editor/form1_store.h"

  private:
    void buildConnections();
    void buildKeyBar();
    void buildPages();
};

extern TForm1* Form1;
