#pragma once

#include "sheets/sheet_screen.h"
#include "ui/component.h"

class TDM2;
class TForm1;

namespace sheets {

// The sheet commands' view of the editor form: its pages, sheet grids, totals edits and cover amounts. A
// component of Form1 named "SheetScreen", so the data module finds it when it is created.
class SheetPagesScreen : public ui::Component, public SheetScreen {
  public:
    explicit SheetPagesScreen(TForm1* form);
    QString className() const override { return QStringLiteral("sheets::SheetPagesScreen"); }

    // The sheet grids, the parent fields and the navigators on the data module's sheet tables.
    void attachGrids(const TDM2& dm);

    int shownSheet() const override;
    QString selectedField(int sheet) const override;
    QString columnTitle(int sheet, const QString& field) const override;
    int selectedColumn(int sheet) const override;
    void stepColumn(int sheet) override;
    void setSelectedColumn(int sheet, int index) override;
    void setGridVisible(int sheet, bool visible) override;
    void regainGridFocus(int sheet) override;
    void showTotals(int sheet, const QString& estimate, const QString& cost) override;
    QString totalText(int sheet, bool cost) const override;
    void setCoverAmounts(const QString& estimate, const QString& cost) override;
    void coverCalc() override;
    void showFunctionKeys() override;
    void setLabourRateKey(bool shown) override;
    void notice(const QString& text) override;
    void reportFailure(const QString& message) override;

  protected:
    void runLater(std::function<void()> fn) override;

  private:
    TForm1* form_;
};

}  // namespace sheets
