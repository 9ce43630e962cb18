// The bare start of a Qt Widgets program, the second yardstick of the program's: the same Qt libraries
// loaded, one main window shown, and in its show the bare engine's start (bench/startup_bare: the two
// databases attached as the program attaches them, one row read); "ready" once the events the show left
// are handled, then it detaches and ends. Nothing of the program is in it but the engine's ICU lookup.
//   startup_bare_qt <local database> <shared database>
#include <QApplication>
#include <QLocalSocket>
#include <QMainWindow>
#include <QTimer>

#include "bare_start.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    QApplication app(argc, argv);
    // The program links the network module for its single-instance guard: held here as well.
    const QLocalSocket unconnected;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("startup_bare_qt"));
    window.show();
    BareStart start;
    if (!start.attachAndRead(argv[1], argv[2])) return 1;
    QTimer::singleShot(0, &app, [&app] {
        sayReady();
        app.quit();
    });
    return app.exec();
}
