// The whole program, driven by a command script, for the tests that kill it: crash_helper <settings file>
// <instance key> <script>. Started in a work area's exe folder. Once the editor is shown it runs the script's
// lines one by one (TAB between a command and its arguments):
//   page N             shows page N of the editor (1 cover, 2 summary, 3 breakdown, 4 detail)
//   focus NAME         puts the focus on the editor's control NAME (the control left runs its exit work)
//   set NAME TEXT      writes the text into the editor's edit NAME
//   cell LEVEL FIELD   puts the focus into the sheet grid of the level, in the column of the field
//   last LEVEL         makes the last line of the sheet table of the level current
//   type TEXT          types the text at the focused control (ASCII as keys, other text committed)
//   key NAME           presses Return, Tab, Down, Up, F5 or F6
//   sql STATEMENT      runs a statement on the working database and commits it
//   file PATH          the path the next file dialog answers
//   run NAME           clicks the editor's command NAME (N31 the transfer read, N32 the transfer write)
//   rate ROW RATE      the next showing of the rate dialog reprices by its row ROW at RATE (its question
//                      answered OK) instead of closing at once
//   stopafter SQL LABEL  at the execute that follows the next one of a statement holding SQL: prints
//                      "ready LABEL" and stops itself (SIGSTOP) before that execute
//   startstop SQL LABEL  the same from the program's start on, before the editor is shown (wherever it
//                      stands in the script)
//   stopat N LABEL     before the N-th execute from here on (statements run immediately counted, such as
//                      savepoints): prints "ready LABEL" and stops itself
//   trace              from here on prints each execute, numbered as stopat counts them ("exec N TEXT"), and
//                      each commit that went through ("commit N", N the executes before it)
//   fault KIND PATH    the process's writes under PATH (a folder or a file) fail from now on as on a full
//                      disk (KIND full) or a file made read-only (readonly); KIND none ends it
//   startfault SQL PATH KIND  the same from the program's start on (wherever it stands in the script),
//                      once a statement holding SQL is prepared
//   ready LABEL        prints "ready LABEL"
//   close              closes the editor
// Every modal showing is answered with OK and printed on its own line ("modal FORM TEXT", "box TEXT",
// "error TEXT"); the test kills the process after a "ready" line.
#include <csignal>
#include <dlfcn.h>
#include <optional>
#include <unistd.h>
#include <unordered_map>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <ibase.h>

#include "app/entry.h"
#include "app/program_forms.h"
#include "common/message_form.h"
#include "db/query.h"
#include "editor/form1.h"
#include "rates/rate_dialog.h"
#include "sheets/dm2.h"
#include "support/disk_faults.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/event_router.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "ui/modal_driver.h"
#include "ui/page_control.h"

namespace {

void say(const QString& line) {
    const QByteArray bytes = (QString(line).replace(u'\n', u' ').replace(u'\r', u' ') + u'\n').toUtf8();
    (void)!::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

QString gNextFile;
// The row and rate of the next repricing, if one is asked for.
std::optional<std::pair<int, QString>> gNextRate;

class AnsweringDriver : public ui::QtModalDriver {
  public:
    bool awaitResult(ui::Form& form) override {
        const QString text =
            &form == MASSAGE_FORM && MASSAGE_FORM->LABEL ? MASSAGE_FORM->LABEL->caption() : QString();
        say(QStringLiteral("modal ") + form.name() + u' ' + text);
        if (&form == Form_kakeritu && gNextRate) {
            const auto [row, rate] = *gNextRate;
            gNextRate.reset();
            Form_kakeritu->rows[size_t(row - 1)].rate->setText(rate);
            Form_kakeritu->rows[size_t(row - 1)].button->click();
        }
        if (form.modalResult() == 0) form.setModalResult(1);
        return true;
    }
    int systemBox(const ui::SystemBoxRequest& request) override {
        say(QStringLiteral("box ") + request.text);
        return 1;
    }
    std::optional<QString> fileDialog(const ui::FileDialogRequest&) override { return gNextFile; }
    void showError(const QString& message) override { say(QStringLiteral("error ") + message); }
};

void sendKey(int qtKey, const QString& text = {}) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QWidget* w = ui::EventRouter::keyTarget();
        if (!w) return;
        QKeyEvent e(type, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
}

void typeText(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            if (QWidget* w = ui::EventRouter::keyTarget()) {
                QInputMethodEvent e;
                e.setCommitString(QString(c));
                QApplication::sendEvent(w, &e);
            }
            continue;
        }
        sendKey(c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), QString(c));
    }
}

template <class T>
T& named(TForm1& f, const QString& name) {
    auto* c = ui::componentAs<T>(f.findComponent(name));
    if (!c) throw std::runtime_error("no control " + name.toStdString());
    return *c;
}

// The stop after a statement: the engine's prepare and execute calls of the program pass through here (the
// executable's own definitions come before the client library's), so the process can stop itself between
// two statements of one command, where no event of its own could run.
struct StopAfter {
    QByteArray text;  // the statement after which the next execute stops
    QString label;
    bool seen = false;
};
std::optional<StopAfter> gStop;
// The executes counted from a stopat or trace line on; the one to stop before (0 none).
int gExecutes = 0;
int gStopAt = 0;
QString gStopAtLabel;
bool gTracing = false;

// The fault set at the prepare of a statement.
struct FaultAt {
    QByteArray text;
    QString path;
    testsupport::DiskFault kind;
};
std::optional<FaultAt> gFaultAt;
std::unordered_map<isc_stmt_handle, QByteArray> gStatementTexts;

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The client library's execute calls its execute2: one execute of the program is counted once.
thread_local int gExecuteDepth = 0;
class OneExecute {
  public:
    OneExecute() { ++gExecuteDepth; }
    ~OneExecute() { --gExecuteDepth; }
    OneExecute(const OneExecute&) = delete;
    OneExecute& operator=(const OneExecute&) = delete;
    bool outermost() const { return gExecuteDepth == 1; }
};

void stopHere(const QString& label) {
    say(QStringLiteral("ready ") + label);
    ::kill(::getpid(), SIGSTOP);
}

void countExecute(const QByteArray& text) {
    ++gExecutes;
    if (gTracing) say(QStringLiteral("exec %1 ").arg(gExecutes) + QString::fromUtf8(text));
    if (gStopAt > 0 && gExecutes == gStopAt) {
        gStopAt = 0;
        stopHere(gStopAtLabel);
    }
}

void observeCommit() {
    if (gTracing) say(QStringLiteral("commit %1").arg(gExecutes));
}

void countStatement(isc_stmt_handle* handle) {
    if (!handle) return;
    const auto found = gStatementTexts.find(*handle);
    countExecute(found != gStatementTexts.end() ? found->second : QByteArray());
}

// Runs at each call of the client library's execute and execute2, the nested one included (the stops of
// stopafter are placed by them).
void beforeExecute(isc_stmt_handle* handle) {
    if (!gStop || !handle) return;
    if (gStop->seen) {
        const QString label = gStop->label;
        gStop.reset();
        stopHere(label);
        return;
    }
    const auto found = gStatementTexts.find(*handle);
    if (found != gStatementTexts.end() && found->second.contains(gStop->text)) gStop->seen = true;
}

}  // namespace

extern "C" {

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* handle,
                            unsigned short length, const ISC_SCHAR* text, unsigned short dialect,
                            XSQLDA* out) {
    static const auto next = real<decltype(&isc_dsql_prepare)>("isc_dsql_prepare");
    if (gFaultAt && text && (length ? QByteArray(text, length) : QByteArray(text)).contains(gFaultAt->text)) {
        testsupport::setDiskFault(gFaultAt->path, gFaultAt->kind);
        gFaultAt.reset();
    }
    const ISC_STATUS result = next(status, tr, handle, length, text, dialect, out);
    if (handle && text) gStatementTexts[*handle] = length ? QByteArray(text, length) : QByteArray(text);
    return result;
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* handle,
                            unsigned short dialect, const XSQLDA* in) {
    static const auto next = real<decltype(&isc_dsql_execute)>("isc_dsql_execute");
    const OneExecute one;
    if (one.outermost()) countStatement(handle);
    beforeExecute(handle);
    return next(status, tr, handle, dialect, in);
}

ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr,
                                      unsigned short length, const ISC_SCHAR* text, unsigned short dialect,
                                      const XSQLDA* in) {
    static const auto next = real<decltype(&isc_dsql_execute_immediate)>("isc_dsql_execute_immediate");
    const OneExecute one;
    if (one.outermost() && text) countExecute(length ? QByteArray(text, length) : QByteArray(text));
    return next(status, db, tr, length, text, dialect, in);
}

ISC_STATUS isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* handle,
                             unsigned short dialect, const XSQLDA* in, const XSQLDA* out) {
    static const auto next = real<decltype(&isc_dsql_execute2)>("isc_dsql_execute2");
    const OneExecute one;
    if (one.outermost()) countStatement(handle);
    beforeExecute(handle);
    return next(status, tr, handle, dialect, in, out);
}
}

namespace {

void runCommand(TForm1& f, const QStringList& c) {
    const QString& what = c.value(0);
    if (what == "page") {
        ui::TabSheet* pages[] = {f.TabSheet1, f.TabSheet2, f.TabSheet3, f.TabSheet4};
        f.PageControl1->setActivePage(pages[c.value(1).toInt() - 1]);
    } else if (what == "focus") {
        named<ui::Control>(f, c.value(1)).setFocus();
    } else if (what == "set") {
        named<ui::Edit>(f, c.value(1)).setText(c.value(2));
    } else if (what == "cell") {
        ui::DbGrid* grids[] = {f.DBGrid1, f.DBGrid2, f.DBGrid3};
        ui::DbGrid& g = *grids[c.value(1).toInt() - 1];
        g.setFocus();
        for (int i = 0; i < g.columns().count(); ++i)
            if (g.columns()[i].fieldName() == c.value(2)) g.setSelectedIndex(i);
    } else if (what == "last") {
        DM2->sheetTable(c.value(1).toInt())->last();
    } else if (what == "type") {
        typeText(c.value(1));
    } else if (what == "key") {
        const QString k = c.value(1);
        const int vk = k == "Return" ? ui::Key::Return
                       : k == "Tab"  ? ui::Key::Tab
                       : k == "Up"   ? ui::Key::Up
                       : k == "F5"   ? ui::Key::f(5)
                       : k == "F6"   ? ui::Key::f(6)
                                     : ui::Key::Down;
        sendKey(ui::Key::toQt(vk), ui::Key::textOf(vk, {}));
    } else if (what == "sql") {
        db::Query& q = *DM2->IBQ_touroku2;
        q.close();
        q.setParamCheck(false);
        q.sql().setText(c.value(1));
        q.execSQL();
        q.setParamCheck(true);
        q.sql().setText(QStringLiteral("COMMIT"));
        q.execSQL();
    } else if (what == "file") {
        gNextFile = c.value(1);
    } else if (what == "rate") {
        gNextRate = std::pair{c.value(1).toInt(), c.value(2)};
    } else if (what == "run") {
        if (auto* item = ui::componentAs<ui::MenuItem>(f.findComponent(c.value(1))))
            item->click();
        else
            named<ui::SpeedButton>(f, c.value(1)).click();
    } else if (what == "fault") {
        const QString kind = c.value(1);
        testsupport::setDiskFault(c.value(2), kind == "full"       ? testsupport::DiskFault::Full
                                              : kind == "readonly" ? testsupport::DiskFault::ReadOnly
                                                                   : testsupport::DiskFault::None);
    } else if (what == "startstop" || what == "startfault") {
        // Applied before the start.
    } else if (what == "stopafter") {
        gStop = StopAfter{c.value(1).toUtf8(), c.value(2)};
    } else if (what == "stopat") {
        gExecutes = 0;
        gStopAt = c.value(1).toInt();
        gStopAtLabel = c.value(2);
    } else if (what == "trace") {
        gExecutes = 0;
        gTracing = true;
        testsupport::observeCommits(&observeCommit);
    } else if (what == "ready") {
        say(QStringLiteral("ready ") + c.value(1));
    } else if (what == "close") {
        f.close();
    } else if (!what.isEmpty()) {
        throw std::runtime_error("unknown command " + what.toStdString());
    }
}

void runScript(TForm1& f, QStringList lines) {
    while (!lines.isEmpty()) {
        const QStringList command = lines.takeFirst().split(u'\t');
        try {
            runCommand(f, command);
        } catch (const std::exception& e) {
            say(QStringLiteral("failed ") + command.join(u' ') + u' ' + QString::fromLocal8Bit(e.what()));
        }
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    EntryOptions options;
    options.settingsPath = QString::fromLocal8Bit(argv[1]);
    options.instanceKey = QString::fromLocal8Bit(argv[2]);
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    const QStringList script = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : script)
        if (const QStringList c = line.split(u'\t'); c.value(0) == "startstop")
            gStop = StopAfter{c.value(1).toUtf8(), c.value(2)};
        else if (c.value(0) == "startfault")
            gFaultAt = FaultAt{
                c.value(1).toUtf8(), c.value(2),
                c.value(3) == "full" ? testsupport::DiskFault::Full : testsupport::DiskFault::ReadOnly};
    options.createForms = [script](ui::Application& app) {
        app.setModalDriver(std::make_unique<AnsweringDriver>());
        createProgramForms(app);
        TForm1& f = *Form1;
        ui::NotifyEvent shown = f.onShow;
        f.onShow = [&f, shown, script](ui::Component* sender) {
            if (shown) shown(sender);
            say(QStringLiteral("shown"));
            QTimer::singleShot(0, f.widget(), [&f, script] { runScript(f, script); });
        };
    };
    return WinMain(argc, argv, options);
}
