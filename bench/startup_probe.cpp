// The program as it starts (the entry, every form, the message loop, the editor's start-up), which prints
// "ready" once the cover is ready: its show handler done and the events it left handled. It then ends
// without the close (the databases detached, nothing saved), for bench/startup_bench to time exec to ready.
//   startup_probe <settings file> <instance key>
#include <cstdio>
#include <unistd.h>

#include <QTimer>

#include "app/entry.h"
#include "app/program_forms.h"
#include "editor/form1.h"
#include "editor/globals.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    EntryOptions options;
    options.settingsPath = QString::fromLocal8Bit(argv[1]);
    options.instanceKey = QString::fromLocal8Bit(argv[2]);
    options.createForms = [](ui::Application& app) {
        createProgramForms(app);
        auto show = Form1->onShow;
        Form1->onShow = [show](ui::Component* sender) {
            show(sender);
            QTimer::singleShot(0, [] {
                std::printf(gStartupComplete ? "ready\n" : "failed\n");
                std::fflush(stdout);
                Form1->IBDatabase1->disconnect();
                Form1->IBDatabase2->disconnect();
                ::_exit(0);
            });
        };
    };
    return WinMain(argc, argv, options);
}
