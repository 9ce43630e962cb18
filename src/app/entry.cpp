#include "app/entry.h"

#include <exception>
#include <stdexcept>

#include <QFileInfo>

#include "app/handoff.h"
#include "editor/settings.h"
#include "os/path.h"
#include "os/settings_file.h"
#include "os/single_instance.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/dispatch.h"
#include "ui/error_text.h"
#include "ui/form.h"
#include "ui/message_text.h"

namespace {

// The guard of the running program, for its close.
os::SingleInstance* gInstance = nullptr;

// How long a start waits for a first instance that is closing (its databases detaching) to end.
constexpr int kCloseWaitMs = 30000;

// A start refused before the editor is built: the box says why, then that the program ends, as every
// start-up failure does; the details stay behind "詳細".
void refuseStart(const QString& message) {
    const ui::MessageParts parts = ui::splitDetails(message);
    ui::systemMessageBox(
        ui::withDetails(parts.text.trimmed() + QStringLiteral(u"\nプログラムを終了します。"), parts.details),
        kApplicationTitle, ui::BoxButtons::Ok, 0, ui::BoxIcon::Error);
}

}  // namespace

void stopAnsweringLaterStarts() {
    if (gInstance) gInstance->stopAnswering();
}

void reportSettingsProblem(const os::SettingsFile& file) {
    const QString what =
        QFileInfo::exists(file.path()) ? QStringLiteral(u"を読めません") : QStringLiteral(u"がありません");
    ui::showMessage(QStringLiteral(u"設定ファイル「%1」%2。既定の設定で起動します。").arg(file.path(), what));
}

bool leaveHandOffFiles(const ProgramSettings& settings) {
    // A value the files cannot hold is the setting's fault, not the folder's: it is named before anything is
    // written.
    if (const QString unwritable = unwritableHandOffSetting(settings); !unwritable.isEmpty()) {
        refuseStart(unwritable);
        return false;
    }
    try {
        writeHandOffFiles(settings);
        return true;
    } catch (const std::exception& e) {
        refuseStart(QStringLiteral(u"作業フォルダ「%1」に書き込めません。\n").arg(os::currentDir()) +
                    ui::errorMessage(e));
        return false;
    }
}

int runProgram(ui::Application& app, const std::function<void(ui::Application&)>& createForms) {
    try {
        createForms(app);
        app.run();
    } catch (const std::exception& e) {
        app.showException(e);
    } catch (...) {
        app.showException(std::runtime_error(""));
    }
    return 0;
}

void showRunningInstance(ui::Application& app) {
    // Entered from the socket's signal: what the main window's handlers throw is shown here.
    ui::dispatch([&app] {
        ui::Form* main = app.mainForm();
        if (!main) return;
        if (!main->visible()) main->show();
        main->setWindowState(ui::WindowState::Maximized);
        main->setWindowState(ui::WindowState::Normal);
        app.bringToFront();
    });
}

int WinMain(int& argc, char** argv, const EntryOptions& options) {
    ui::Application app(argc, argv);
    app.setTitle(kApplicationTitle);

    const os::SettingsFile settings(options.settingsPath.isEmpty()
                                        ? os::programDir() + u'/' + QLatin1String(kSettingsFileName)
                                        : options.settingsPath);
    gSettings = readSettings(settings);
    // Every start rewrites the hand-off files, also one that is refused below.
    if (!leaveHandOffFiles(gSettings)) return 0;

    os::SingleInstance instance(options.instanceKey);
    // A first instance that is closing answers no more: this start waits for it to end and runs then.
    if (!instance.isFirst() && (instance.askFirstToShow() || !instance.waitToBeFirst(kCloseWaitMs))) return 1;
    instance.onShow = [&app] { showRunningInstance(app); };
    gInstance = &instance;
    struct Forget {
        ~Forget() { gInstance = nullptr; }
    } forget;

    if (!settings.loaded()) reportSettingsProblem(settings);
    return runProgram(app, options.createForms);
}
