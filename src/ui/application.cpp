#include "ui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QProxyStyle>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include "db/transaction.h"
#include "ui/dispatch.h"
#include "ui/event_router.h"
#include "ui/form.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui/trace.h"

namespace ui {
namespace {

Application* gInstance = nullptr;

// Set by the first setHintPause(): from then on the tooltips follow the application's timing, before it the
// style's own.
bool gHintTimingSet = false;

// Tooltip timing for every widget of the program. Installed before the first widget is made: a style set
// later polishes every widget made so far once more.
class HintStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (gHintTimingSet && gInstance) {
            if (hint == SH_ToolTip_WakeUpDelay) return gInstance->hintPause();
            if (hint == SH_ToolTip_FallAsleepDelay) return gInstance->hintHidePause();
        }
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Some form of the program is showing modally (its wait runs the event loop at any level).
bool aFormIsModal() {
    for (const Form* f : Screen::instance().forms())
        if (f->modalShowing()) return true;
    return false;
}

// A database failure that no command told (its transaction was not used again, or the use's catch let it
// go), shown once no command is under way and no form or box of the program is modal: a command still
// running raises the failure of its transaction itself, at its next use, and tells it there.
void tellUntoldFailures() {
    if (!gInstance) return;
    if (commandUnderWay() || aFormIsModal() || QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(50, qApp, tellUntoldFailures);
        return;
    }
    for (const db::Error& e : db::takeUntoldFailures()) gInstance->showException(e);
}

void installHintStyle() {
    static bool installed = false;
    if (installed) return;
    QApplication::setStyle(new HintStyle);
    installed = true;
}

// Qt's own texts (the file dialogs' labels and buttons, the standard buttons of the system's boxes) in
// Japanese, whatever the system's locale. Without the catalogue (its package not installed) Qt keeps its own
// English texts; nothing else depends on it.
void installJapaneseQtTexts() {
    static QTranslator* installed = nullptr;
    if (installed) return;
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
}

// The program's own words for Qt texts that its catalogue words otherwise (or lacks): the boxes' button that
// opens the engine's text reads "詳細". Installed after the catalogue, so it is asked first.
class OwnQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QMessageBox") == 0) {
            if (qstrcmp(source, "Show Details...") == 0) return QStringLiteral(u"詳細");
            if (qstrcmp(source, "Hide Details...") == 0) return QStringLiteral(u"詳細を閉じる");
        }
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

void installOwnQtTexts() {
    static bool installed = false;
    if (installed) return;
    QCoreApplication::installTranslator(new OwnQtTexts(qApp));
    installed = true;
}

}  // namespace

Application::Application(int& argc, char** argv) : ownedQt_(std::make_unique<QApplication>(argc, argv)) {
    init();
}

Application::Application() { init(); }

void Application::init() {
    previous_ = gInstance;
    gInstance = this;
    QApplication::setQuitOnLastWindowClosed(false);
    installJapaneseQtTexts();
    installOwnQtTexts();
    installHintStyle();
    driver_ = std::make_unique<QtModalDriver>();
    router_ = std::make_unique<EventRouter>();
    qApp->installEventFilter(router_.get());
    db::setUntoldFailureHook(
        [] { QMetaObject::invokeMethod(qApp, tellUntoldFailures, Qt::QueuedConnection); });
}

Application::~Application() {
    qApp->removeEventFilter(router_.get());
    // Forms go last created first.
    while (!registry_.empty()) registry_.pop_back();
    mainForm_ = nullptr;
    router_.reset();
    gInstance = previous_;
    if (!gInstance) db::setUntoldFailureHook({});
}

Application* Application::instance() { return gInstance; }

void Application::setTitle(const QString& t) {
    title_ = t;
    QApplication::setApplicationName(t);
    QApplication::setApplicationDisplayName(t);
}

void Application::registerComponent(std::unique_ptr<Component> c) {
    Component* made = c.get();
    made->setCreationIndex(int(registry_.size()));
    registry_.push_back(std::move(c));
    if (auto* f = dynamic_cast<Form*>(made)) {
        raise(*f, "onCreate", f->onCreate, f);
        if (!mainForm_) mainForm_ = f;
    } else if (auto* m = dynamic_cast<DataModule*>(made)) {
        raise(*m, "onCreate", m->onCreate, m);
    }
}

Component* Application::component(const QString& ownerName, const QString& name) const {
    for (const auto& c : registry_) {
        if (c->name().compare(ownerName, Qt::CaseInsensitive) != 0) continue;
        return name.isEmpty() ? c.get() : c->findComponent(name);
    }
    return nullptr;
}

int Application::run() {
    Form* main = mainForm_;
    if (!main || terminated_) return 0;
    QTimer::singleShot(0, qApp, [this, main] {
        dispatch([main] { main->show(); });
        if (terminated_) QCoreApplication::exit(0);
    });
    QApplication::exec();
    return 0;
}

void Application::terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void Application::showException(const std::exception& e) noexcept {
    try {
        showError(errorMessage(e));
    } catch (...) {
        // The message could not be made; nothing more can be shown.
    }
}

void Application::showError(const QString& message) noexcept {
    try {
        driver_->showError(message);
    } catch (...) {
        // The error display itself failed; nothing more can be shown.
    }
}

void Application::processMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void Application::bringToFront() {
    if (!mainForm_) return;
    QWidget* w = mainForm_->widget();
    w->raise();
    w->activateWindow();
}

void Application::setHintPause(int ms) {
    hintPause_ = ms;
    gHintTimingSet = true;
    installHintStyle();
}

void Application::setHint(const QString& h) {
    if (h == hint_) return;
    hint_ = h;
    for (Form* f : screen_.forms())
        for (Component* c : f->components())
            if (auto* bar = dynamic_cast<StatusBar*>(c); bar && bar->autoHint()) bar->setSimpleText(h);
}

std::unique_ptr<ModalDriver> Application::setModalDriver(std::unique_ptr<ModalDriver> d) {
    std::swap(d, driver_);
    return d;
}

}  // namespace ui
