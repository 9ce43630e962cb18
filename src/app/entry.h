#pragma once

#include <functional>

#include <QString>

#include "app/program_forms.h"

namespace ui {
class Application;
}

struct EntryOptions {
    // Names the one running instance per user.
    QString instanceKey = QStringLiteral("VEXO_Trevo.cpp");
    // Empty: "settings.ini" in the program folder.
    QString settingsPath;
    std::function<void(ui::Application&)> createForms = createProgramForms;
};

// The program: hand-off files, the single-instance guard, the forms and the message loop. Returns 1 when
// another instance runs (it is brought to the front), otherwise 0, also after a start that failed with a
// message.
int WinMain(int& argc, char** argv, const EntryOptions& options = {});

// The running instance's answer to a later start: its main window maximised, then normal, raised and
// activated.
void showRunningInstance(ui::Application& app);
