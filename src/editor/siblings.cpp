// Sibling programs, the help documents and the dialogs the cover's keys and the menu open.
#include "editor/siblings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "common/globals.h"
#include "common/message_form.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/settings.h"
#include "os/files.h"
#include "os/path.h"
#include "ui/application.h"

QString siblingPath(const QString& file) { return os::Path::resolve(os::currentDir() + u'/' + file); }

bool siblingAvailable(const QString& file) {
    const QString command = gSettings.siblingCommands.value(file);
    if (command.isEmpty()) return os::fileExists(siblingPath(file));
    const QStringList words = os::splitCommand(command);
    return !words.isEmpty() && QFileInfo(os::programPath(words.first())).isFile();
}

QString siblingLocation(const QString& file) {
    const QString command = gSettings.siblingCommands.value(file);
    const QStringList words = command.isEmpty() ? QStringList() : os::splitCommand(command);
    return words.isEmpty() ? siblingPath(file) : os::programPath(words.first());
}

QString siblingStartFailure(const QString& what, const QString& file, os::StartResult result) {
    QString reason;
    switch (result) {
        case os::StartResult::Started:
            return {};
        case os::StartResult::Missing:
            reason = QStringLiteral(u"が見つかりません。");
            break;
        case os::StartResult::NotExecutable:
            reason = QStringLiteral(u"は実行できるファイルではありません。");
            break;
        case os::StartResult::Failed:
            reason = QStringLiteral(u"を起動できませんでした。");
            break;
    }
    return QStringLiteral(u"%1「%2」").arg(what, file) + reason +
           QStringLiteral(u"\r\n探した場所: %1").arg(siblingLocation(file));
}

os::StartResult startSibling(const QString& file) {
    const QString command = gSettings.siblingCommands.value(file);
    if (!command.isEmpty()) return os::startProgram(command);
    return os::startProgram(siblingPath(file), {});
}

os::StartResult startSibling(const QString& file, os::ChildProcess& child) {
    const QString command = gSettings.siblingCommands.value(file);
    if (!command.isEmpty()) return child.start(command);
    return child.start(siblingPath(file), {});
}

bool isWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

namespace {

// Starts the program named by gLaunchTarget; a program that cannot be started is not reported.
void launchTarget() { startSibling(gLaunchTarget); }

}  // namespace

void TForm1::coverFocusReset(bool longForm) {
    if (PageControl1->activePage() == TabSheet1) focusYearField(longForm);
}

void TForm1::startMasterEditor(const QString& file) {
    IBTransaction1->setActive(false);
    coverFocusReset(true);
    gLaunchTarget = file;
    launchTarget();
    coverFocusReset(false);
}

void TForm1::SB01Click(ui::Component*) {
    gProgramKey = os::programKey();
    gLaunchTarget = gProgramKey + QStringLiteral(".PDF");
    if (!os::openDocument(gLaunchTarget)) {
        const QString path = siblingPath(gLaunchTarget);
        showMessageBox(
            0, os::fileExists(path)
                   ? QStringLiteral(u"マニュアル「%1」を開けませんでした。PDFを表示するプログラムを確認"
                                    u"して下さい。\r\n場所: %2")
                         .arg(gLaunchTarget, path)
                   : QStringLiteral(u"マニュアル「%1」が見つかりません。\r\n探した場所: %2")
                         .arg(gLaunchTarget, path));
    }
    coverFocusReset(true);
}

void TForm1::SB05Click(ui::Component*) {
    gNoRecalc = 1;
    if (PageControl1->activePage() == TabSheet1) {
        gLaunchTarget = QStringLiteral("RQ_01_VIEW.exe");
        coverFocusReset(true);
        launchTarget();
        coverFocusReset(true);
    }
    // Up one level: the page's show handler writes back the sheet left.
    const ui::TabSheet* page = PageControl1->activePage();
    if (page == TabSheet2) {
        PageControl1->setActivePage(TabSheet1);
    } else if (page == TabSheet3) {
        PageControl1->setActivePage(TabSheet2);
        DBGrid1->setSelectedIndex(1);
    } else if (page == TabSheet4) {
        PageControl1->setActivePage(TabSheet3);
        DBGrid2->setSelectedIndex(1);
    }
    gNoRecalc = 0;
}

void TForm1::SpeedButton19Click(ui::Component*) {
    coverFocusReset(true);
    if (showMessageBox(1, QStringLiteral(u"仕上表システムを起動しますか？")) != 1) {
        coverFocusReset(false);
        return;
    }
    gSessionHandedOver = 1;
    os::deleteFile(QStringLiteral("..\\LOCAL\\RQ06.FDB"));
    gLaunchTarget = QStringLiteral("RQ_06_STOCK.exe");
    launchTarget();
}

void TForm1::SpeedButton20Click(ui::Component*) { startMasterEditor(QStringLiteral("RQ_03_CLIENT.exe")); }
void TForm1::SpeedButton21Click(ui::Component*) { startMasterEditor(QStringLiteral("RQ_04_VENDOR.exe")); }
void TForm1::SpeedButton22Click(ui::Component*) { startMasterEditor(QStringLiteral("RQ_02_CARE.exe")); }
void TForm1::SpeedButton26Click(ui::Component*) { startMasterEditor(QStringLiteral("RQ_05_STAFF.exe")); }

void TForm1::SpeedButton25Click(ui::Component*) {
    coverFocusReset(true);
    ui::Application* app = ui::Application::instance();
    if (auto* taxRates = app ? app->find<ui::Form>(QStringLiteral("FROM_TAX_RATE"), QString()) : nullptr) {
        taxRates->setPosition(ui::Position::OwnerFormCenter);
        taxRates->showModal();
    }
    coverFocusReset(false);
}

void TForm1::N3Click(ui::Component*) {
    coverFocusReset(false);
    startSibling(QStringLiteral("RQ_02_CARE.exe"));
    coverFocusReset(false);
}

void TForm1::HPQA1Click(ui::Component*) {
    coverFocusReset(false);
    gLaunchTarget = QStringLiteral("RQ_HELPDESK.exe");
    launchTarget();
    coverFocusReset(false);
}

void TForm1::N12Click(ui::Component*) {
    coverFocusReset(true);
    gLaunchTarget = QStringLiteral("RQ_REMOTE.exe");
    launchTarget();
}

void TForm1::N17Click(ui::Component*) {
    // Only a web page: a setting naming a file or another scheme opens nothing.
    if (isWebAddress(gSettings.videoManualAddress)) os::openUrl(gSettings.videoManualAddress);
}

void TForm1::N26Click(ui::Component*) {
    coverFocusReset(true);
    SB01->click();
}
