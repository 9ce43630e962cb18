#pragma once

#include <functional>

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/form.h"

// The reference list "参照": the caller sets its width and place, writes a statement giving CD and NAME into
// IBQuery1 (on the editor's shared transaction) and opens it; the dialog shows the names, fits its height to
// the rows within the editor window, and OK leaves the row's code and name in gListPickCode and
// gListPickName. The list stays open after a showing; other handlers use IBQuery1 for their own look-ups.
class TForm_kouzou_sel : public ui::Form {
  public:
    TForm_kouzou_sel();
    ~TForm_kouzou_sel() override;

    ui::BitButton* BitBtn2 = nullptr;  // OK
    ui::BitButton* BitBtn1 = nullptr;  // Cancel
    ui::DbGrid* DBGrid1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;  // the dialog's own, restarted at show
    db::Query* IBQuery1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
};

inline TForm_kouzou_sel* Form_kouzou_sel = nullptr;

namespace lookups {

// The branches of LOOK_SITEN in CD order into q, or only those of the typed code (a bound value); a code
// that is no branch number (beyond the column's range) finds none.
void openBranches(db::Query& q, const QString& code);

// The branch look-up of Enter in a branch code field, on the list's query: the typed code's branch is taken
// without the list when it is the only match; a code that matches none offers every branch (`place` puts
// the list back first), where with takeOnlyBranch a single registered branch is taken at once; else the
// list is shown. Taken and Picked leave the branch in gListPickCode and gListPickName. NoBranch: none is
// registered.
enum class BranchPick { NoBranch, Taken, Picked, Cancelled };
BranchPick lookUpBranch(TForm_kouzou_sel& list, const QString& code, bool takeOnlyBranch,
                        const std::function<void()>& place);

}  // namespace lookups
