#pragma once

#include <QString>

#include "editor/editor_fixture.h"
#include "sheet_fixture.h"
#include "ui/key.h"

class TDM2;

namespace sheettest {

// Sheet write-backs counted: summary, breakdown, detail.
struct WriteBacks {
    int summary = 0, breakdown = 0, detail = 0;
    bool operator==(const WriteBacks&) const = default;
};
std::ostream& operator<<(std::ostream& os, const WriteBacks& w);

// The program's forms as the entry creates them, on a local working database and an empty shared database
// of their own, the editor shown on its cover. Input goes through the real routing.
class SheetEditor : public EditorFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The small estimate most tests use, in M_2W (line amounts and parent sums consistent):
    //   L1 外構工事 (85,000): M1 土工事 (掘削 10 × 1,500, 残土処分 5 × 2,000), M2 舗装工事 (舗装 20 × 3,000)
    //   L2 内装工事 (12,000): M1 床 (フローリング 4 × 3,000)
    //   L3 a subtotal row of L1 and L2 (97,000)
    //   L4 複合単価 (KAMOKU 777): M1 材料 (1.2345 × 1,000 = 1,234)
    void addEstimate();

    // On the local working database, committed.
    void run(const QString& statement);
    void addLine(const QString& table, const Line& values);
    std::vector<Row> rows(const QString& select);
    QString scalar(const QString& select);
    // The next modal showing is the message box with a notice containing the text; it is answered OK.
    void expectNotice(const QString& text);
    void press(int vk, ui::Shift shift = {}) { harness().pressKey(vk, shift); }
    void clickTab(ui::TabSheet* page) { harness().clickTab(*page); }
    // A sheet line's field by the row's number as the sheet table shows it.
    QString field(int level, const QString& name);

    // The write-backs that ran (not held by gFocusHold) since the editor was shown.
    WriteBacks writeBacks;

    TForm1* form = nullptr;
    TDM2* dm = nullptr;
};

}  // namespace sheettest
