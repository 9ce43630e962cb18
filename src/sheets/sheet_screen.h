#pragma once

#include <functional>
#include <utility>

#include <QString>
#include <QStringList>

namespace sheets {

// What the sheet commands need of the editor form: the page shown, the sheet grids, the totals edits and the
// cover amounts. The editor form supplies the real one; without a form every call does nothing.
class SheetScreen {
  public:
    virtual ~SheetScreen() = default;

    // 1, 2 or 3 while the summary, breakdown or detail page is the active page, else 0.
    virtual int shownSheet() const { return 0; }
    // Field name of the sheet grid's selected column.
    virtual QString selectedField(int /*sheet*/) const { return {}; }
    // The title the sheet grid shows for the field's column, without the blanks that space it out; empty
    // when the grid has no such column.
    virtual QString columnTitle(int /*sheet*/, const QString& /*field*/) const { return {}; }
    // Index of the sheet grid's selected column, -1 without one.
    virtual int selectedColumn(int /*sheet*/) const { return -1; }
    // Selected column one to the right; the grid stores its editor text into the field first.
    virtual void stepColumn(int /*sheet*/) {}
    virtual void setSelectedColumn(int /*sheet*/, int /*index*/) {}
    virtual void setGridVisible(int /*sheet*/, bool /*visible*/) {}
    // The focus back in the grid when hiding it for a while gave the focus to the page around it. Called
    // as a failure is reported: what the grid's enter handler raises then is not raised again.
    virtual void regainGridFocus(int /*sheet*/) {}
    // Writes the sheet's estimate total, then its cost total; their change handlers run.
    virtual void showTotals(int /*sheet*/, const QString& /*estimate*/, const QString& /*cost*/) {}
    virtual QString totalText(int /*sheet*/, bool /*cost*/) const { return {}; }
    // The cover's E_KIN_01 (its change handler runs the cover calculation), then E_KIN_05.
    virtual void setCoverAmounts(const QString& /*estimate*/, const QString& /*cost*/) {}
    // Clicks the cover calculation.
    virtual void coverCalc() {}
    // The function-key row shown, the Shift row hidden.
    virtual void showFunctionKeys() {}
    // Shift+F1 labelled for registering the child lines of a compound item, or emptied.
    virtual void setLabourRateKey(bool /*shown*/) {}
    // The program's notice with one OK button.
    virtual void notice(const QString& /*text*/) {}
    // A failure of a command that kept the old rows, shown once.
    virtual void reportFailure(const QString& /*message*/) {}
    // Whether a failure's message may say that the screen kept its work: not while nothing is on screen.
    virtual bool keepsWork() const { return true; }

    // A failure met where no box may open (a sheet table computing its fields while its rows are fetched
    // or painted): shown by reportFailure once the code running now has returned, each message once however
    // many rows met it meanwhile.
    void reportFailureLater(const QString& message) {
        if (laterFailures_.contains(message)) return;
        laterFailures_ << message;
        if (laterFailures_.size() > 1) return;  // the report already asked for shows it too
        runLater([this] {
            for (const QString& m : std::exchange(laterFailures_, {})) reportFailure(m);
        });
    }

  protected:
    // Runs fn once the code running now has returned to the event loop; without a form, at once.
    virtual void runLater(std::function<void()> fn) { fn(); }

  private:
    QStringList laterFailures_;
};

}  // namespace sheets
