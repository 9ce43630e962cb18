// A start of the program for the entry tests: entry_helper <instance key> <settings file>. When it is the
// first instance its only form closes as soon as it is shown.
#include "app/entry.h"
#include "ui/application.h"
#include "ui/form.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    EntryOptions options;
    options.instanceKey = QString::fromLocal8Bit(argv[1]);
    options.settingsPath = QString::fromLocal8Bit(argv[2]);
    options.createForms = [](ui::Application& app) {
        ui::Form* f = app.createForm<ui::Form>(QStringLiteral("Form1"));
        f->onShow = [f](ui::Component*) { f->close(); };
    };
    return WinMain(argc, argv, options);
}
