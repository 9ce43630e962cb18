#pragma once

#include "db/dataset.h"
#include "ui/status_bar.h"

namespace store {

// The progress bar shows while lines are copied, and is hidden however the copy ends.
class Progress {
  public:
    Progress(ui::ProgressBar& bar, int count) : bar_(bar), count_(count), step_(count > 200 ? count / 200 : 1) {
        bar_.setMax(count);
        bar_.setPosition(0);
        bar_.setVisible(true);
    }
    ~Progress() { bar_.setVisible(false); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // The bar moves in steps it can show, not at every line.
    void at(int k) {
        if (k % step_ == 0 || k == count_) bar_.setPosition(k);
    }

  private:
    ui::ProgressBar& bar_;
    int count_;
    int step_;
};

// A line query's controls are frozen while it is read and come back however the copy ends.
class Frozen {
  public:
    explicit Frozen(db::Dataset& d) : d_(d) { d_.disableControls(); }
    ~Frozen() { d_.enableControls(); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

  private:
    db::Dataset& d_;
};

}  // namespace store
