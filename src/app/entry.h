#pragma once

#include <functional>

#include <QString>

#include "app/program_forms.h"

namespace os {
class SettingsFile;
}
namespace ui {
class Application;
}
struct ProgramSettings;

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

// The steps of WinMain.
// Writes the hand-off files; when the working folder cannot be written, says so and returns false.
bool leaveHandOffFiles(const ProgramSettings& settings);
// Tells that the settings file is missing or unreadable and the defaults are used.
void reportSettingsProblem(const os::SettingsFile& file);
// Creates the forms and runs the message loop; an error leaving either is shown once. Returns 0.
int runProgram(ui::Application& app, const std::function<void(ui::Application&)>& createForms);

// At the close, once the window is gone: a later start no longer asks this one to show itself but waits
// for it to end.
void stopAnsweringLaterStarts();

// The running instance's answer to a later start: its main window maximised, then normal, raised and
// activated.
void showRunningInstance(ui::Application& app);
