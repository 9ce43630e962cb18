#pragma once

// The moment a grid has painted what a command left in it, for the benchmarks that time a command until the
// user sees its result.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include "ui/db_grid.h"

namespace benchdata {

// Counts the paint events of a grid's widgets (the view, its viewport and headers).
class GridPaints : public QObject {
  public:
    explicit GridPaints(ui::DbGrid& grid) {
        QWidget* w = grid.widget();
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int count() const { return paints_; }

    // The events handled until the grid paints after the paint count `seen` (a paint inside the command
    // counts); false when none came within two seconds.
    bool waitAfter(int seen) {
        QElapsedTimer clock;
        clock.start();
        while (paints_ == seen) {
            if (clock.elapsed() > 2000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints_;
        return false;
    }

  private:
    int paints_ = 0;
};

}  // namespace benchdata
