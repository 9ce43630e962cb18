#pragma once

class TDM2;

// Writing a sheet back into M_2W when its page is left. Each is a no-op while gFocusHold is 1, and each
// deletes and re-inserts inside one atomic scope: a failure leaves M_2W and the sheet tables as they were,
// is reported once through the screen and ends the command with ui::Abort. Each returns whether it wrote the
// sheet into M_2W; a sheet under a subtotal row, or one that names no parent, is not written. A closed sheet
// table is written under the parent lines its own lines name, found by their keys: where they are not on the
// sheets above, nothing is written, and that is reported as a failure.
namespace sheets {

// The detail sheet M_2W3 as the detail lines of the current breakdown line, rolled up into it, its summary
// line and the subtotal rows of M_2W.
bool writeBackDetail(TDM2& dm);
// The summary sheet M_2W1 as the summary lines of M_2W; its totals carried to the cover.
bool writeBackSummary(TDM2& dm);
// The breakdown sheet M_2W2 as the breakdown lines of the current summary line, rolled up into it.
bool writeBackBreakdown(TDM2& dm);

// The refusal of a sheet of the level (2 breakdown, 3 detail) whose parent line is not on the sheet above.
QString missingParentMessage(int level);

// While one lives, the breakdown and detail write-backs leave their sheet tables closed at their end instead
// of reading them again: the page show that holds it closes those tables once the page it shows is taken in.
// A show that ends at a failure after a write-back opens the table again as the write-back would have.
class SheetsClosedAfterWriteBack {
  public:
    SheetsClosedAfterWriteBack();
    ~SheetsClosedAfterWriteBack();
    SheetsClosedAfterWriteBack(const SheetsClosedAfterWriteBack&) = delete;
    SheetsClosedAfterWriteBack& operator=(const SheetsClosedAfterWriteBack&) = delete;
    // The show has closed the tables: nothing is opened again, however it ends.
    void tablesClosed();

  private:
    int exceptions_;
    bool holds_;
};

// Prepares the write-backs' and roll-ups' statements (fixed texts: the parents' numbers and the amounts are
// bound), so that the first page change of an editor only runs them. Called in the idle time after a sheet
// page is shown; nothing when the working database is not connected or they are prepared already.
void prepareWriteBacksAhead(TDM2& dm);

}  // namespace sheets
