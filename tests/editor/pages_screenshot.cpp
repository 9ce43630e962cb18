// Pictures of the editor's pages on the demo estimate, its detail sheet longer than the grid shows (the
// grid's own scroll bars in view): the cover and the three sheets, each in the three views, saved into the
// folder given as <size>_<view>_<page>.png. Under the offscreen platform the window gets two sizes in
// turn, "laptop" (1366 x 749, a maximised window on a screen of 1366 x 768) and "designed" (1600 x 1000),
// and the pictures are of the window. Under a display the window stays as the program left it (maximised)
// and the pictures are of the whole screen, under the size "screen". See pages_screenshot.sh.
//     pages_screenshot <folder> [work area folder]
#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include "editor/form1.h"
#include "editor/views.h"
#include "sheets/dm2.h"
#include "support/demo_estimate.h"
#include "support/program_screenshot.h"
#include "support/window_size.h"
#include "ui/application.h"

namespace {

struct View {
    const char* name;
    QString before;  // the key's caption whose press shows the view
};

void settle() {
    for (int i = 0; i < 5; ++i) {
        ui::Application::instance()->processMessages();
        QThread::msleep(QGuiApplication::platformName() == QLatin1String("offscreen") ? 0 : 60);
    }
}

bool takePages(const QDir& folder, const QString& size, QWidget* window) {
    const View views[] = {{"estimate", views::kCombinedShown},
                          {"execution", views::kEstimateShown},
                          {"combined", views::kExecutionShown}};
    const char* pages[] = {"cover", "summary", "breakdown", "detail"};
    bool saved = true;
    for (const View& v : views) {
        Form1->PageControl1->setActivePage(Form1->TabSheet1);
        Form1->SB09->setCaption(v.before);
        Form1->SB09->click();
        for (int page = 0; page < 4; ++page) {
            if (page > 0) Form1->SB06->click();  // down to the next sheet, as F6
            settle();
            const QString name = QStringLiteral("%1_%2_%3.png").arg(size, v.name, pages[page]);
            saved = savePicture(window, folder.filePath(name)) && saved;
        }
    }
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    return runProgramPictures(argc, argv, "takumo-pages-screenshot", [](const QString& target) {
        QDir folder(target);
        if (!folder.mkpath(QStringLiteral("."))) return false;
        addDemoEstimate(*DM2, 30);
        Form1->E_TOKUISAKI_NAME->setText(QStringLiteral(u"デモ商事株式会社"));
        Form1->E_KOUJI_NAME->setText(QStringLiteral(u"デモ邸外構工事"));
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            return takePages(folder, QStringLiteral("screen"), nullptr);
        bool saved = true;
        // Out of the maximised state first: the platform puts the window back to its former geometry once
        // its events run, over a size set at the same time.
        Form1->setWindowState(ui::WindowState::Normal);
        settle();
        setWindowSize(*Form1, QSize(1366, 749));
        saved = takePages(folder, QStringLiteral("laptop"), Form1->widget()) && saved;
        setWindowSize(*Form1, QSize(1600, 1000));
        saved = takePages(folder, QStringLiteral("designed"), Form1->widget()) && saved;
        return saved;
    });
}
