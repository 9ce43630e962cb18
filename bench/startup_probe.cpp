// The program as it starts (the entry, every form, the message loop, the editor's start-up), which prints
// "ready" once the cover is ready: its show handler done and the events it left handled. With "pages" it
// first shows the summary, breakdown and detail pages and the cover again. It then ends without the close
// (the run marked as ended, as the close marks it, so the next start restores nothing and asks nothing; the
// databases detached, nothing else saved), for bench/startup_bench to time exec to ready and to read the
// process's peak memory.
//   startup_probe <settings file> <instance key> [pages]
#include <cstdio>
#include <unistd.h>

#include <QByteArray>
#include <QTimer>

#include "app/entry.h"
#include "app/program_forms.h"
#include "ui/application.h"
#include "ui/page_control.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "sheets/dm2.h"
#include "sheets/work_state.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    static bool pages = argc == 4 && QByteArray(argv[3]) == "pages";
    EntryOptions options;
    options.settingsPath = QString::fromLocal8Bit(argv[1]);
    options.instanceKey = QString::fromLocal8Bit(argv[2]);
    options.createForms = [](ui::Application& app) {
        createProgramForms(app);
        auto show = Form1->onShow;
        Form1->onShow = [show](ui::Component* sender) {
            show(sender);
            QTimer::singleShot(0, [] {
                if (pages && gStartupComplete)
                    for (ui::TabSheet* page : {Form1->TabSheet2, Form1->TabSheet3, Form1->TabSheet4, Form1->TabSheet3,
                                               Form1->TabSheet2, Form1->TabSheet1}) {
                        Form1->PageControl1->setActivePage(page);
                        ui::Application::instance()->processMessages();
                    }
                std::printf(gStartupComplete ? "ready\n" : "failed\n");
                std::fflush(stdout);
                if (gStartupComplete && DM2) sheets::markCleanEnd(*DM2);
                Form1->IBDatabase1->disconnect();
                Form1->IBDatabase2->disconnect();
                ::_exit(0);
            });
        };
    };
    return WinMain(argc, argv, options);
}
