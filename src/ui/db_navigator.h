#pragma once

#include <array>

#include "db/data_source.h"
#include "ui/control.h"

class QToolButton;

namespace ui {

enum class NavButton { First, Prior, Next, Last };

using NavigateEvent = std::function<void(Component* sender, NavButton button)>;

// First, prior, next and last buttons over a dataset. A press runs onBeforeAction (throwing, ui::Abort
// included, cancels the move), then the move with its events, then onClick.
class DbNavigator : public Control {
  public:
    DbNavigator(Control* parent, const QString& name);
    ~DbNavigator() override;
    QString className() const override { return QStringLiteral("ui::DbNavigator"); }

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* s);
    void setHint(NavButton b, const QString& hint);
    QString buttonHint(NavButton b) const;
    // Runs the press of a button from code.
    void btnClick(NavButton b);

    NavigateEvent onBeforeAction;
    NavigateEvent onButtonClick;  // after the move

  protected:
    void clientResized() override;

  private:
    void updateButtons();
    db::DataLink link_;
    std::array<QToolButton*, 4> buttons_{};
};

}  // namespace ui
