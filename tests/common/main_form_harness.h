#pragma once

#include "ui/form.h"
#include "ui/testing/harness.h"

// A harness whose first form, the main form "Form1", is showing; dialogs are created after it.
class MainFormHarness {
  protected:
    MainFormHarness() {
        main_ = h.createForm<ui::Form>("Form1");
        main_->setBounds(0, 0, 1000, 800);
        main_->show();
    }
    ui::testing::Harness h;
    ui::Form* main_ = nullptr;
};
