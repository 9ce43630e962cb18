#pragma once

#include "app/form1.h"
#include "sheets/dm2.h"
#include "ui/testing/harness.h"

namespace benchdata {

// The editor and the data module created headless, as the program creates them first; both databases are
// disconnected at the end.
struct HeadlessEditor {
    ui::testing::Harness harness;
    TForm1* form = nullptr;
    HeadlessEditor() {
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
    }
    ~HeadlessEditor() {
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }
};

}  // namespace benchdata
