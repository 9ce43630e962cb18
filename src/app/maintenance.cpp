// The maintenance dialog: backup and restore of the shared database, the optimisation and update programs.
#include "app/maintenance.h"

#include <cstdio>
#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/dates.h"
#include "common/file_helpers.h"
#include "common/globals.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/settings.h"
#include "editor/shell_access.h"
#include "editor/siblings.h"
#include "os/ascii.h"
#include "os/atomic_file.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/path.h"
#include "os/process.h"
#include "os/zip.h"
#include "ui/application.h"
#include "ui/error_text.h"

namespace maintenance {
namespace {

constexpr int kEngineAlreadyOpened = 335544344;  // another process's engine holds the file
constexpr int kRestoreTimeoutMs = 60 * 60 * 1000;
const QString kBackupEntry = QStringLiteral("backup.FBK");

QStringList connectionParams() {
    return {QStringLiteral("user_name=") + gSettings.databaseUser,
            QStringLiteral("password=") + gSettings.databasePassword};
}

// Throws with `refusal` when another connection holds the local database file: another process's engine
// (which refuses the attachment), or another attachment in this one. A missing file passes.
void ensureNotInUse(const QString& path, const QString& refusal) {
    if (!os::fileExists(path)) return;
    db::Database probe;
    probe.setDatabaseName(path);
    probe.setParams(connectionParams());
    try {
        probe.connect();
    } catch (const db::Error& e) {
        if (e.engineCode() == kEngineAlreadyOpened) throw std::runtime_error(refusal.toStdString());
        throw;
    }
    int others = 0;
    {
        db::Transaction tx(&probe);
        tx.setParams({QStringLiteral("read_committed"), QStringLiteral("read")});
        db::Query q(&probe, &tx);
        q.sql().setText(
            QStringLiteral("select count(*) from MON$ATTACHMENTS "
                           "where MON$ATTACHMENT_ID<>CURRENT_CONNECTION and MON$SYSTEM_FLAG=0"));
        q.open();
        others = static_cast<int>(q.field(0).asInteger());
        q.close();
        tx.setActive(false);
    }
    probe.disconnect();
    if (others > 0) throw std::runtime_error(refusal.toStdString());
}

void refuseServerName(const QString& name, const QString& what) {
    if (os::Path::isServerName(name))
        throw std::runtime_error(QStringLiteral(u"データベース「%1」はサーバー上にあるため、%2できません。")
                                     .arg(name, what)
                                     .toStdString());
}

// The last lines a tool printed, for the message of its failure.
QString tailOf(const QByteArray& output, int lines) {
    QStringList all = QString::fromLocal8Bit(output).split(u'\n', Qt::SkipEmptyParts);
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(u'\n');
}

// gbak restores the backup file into `target` (created) or over a server's database (replaced).
void runGbak(const QString& backupFile, const QString& target, bool replace) {
    QStringList args = {replace ? QStringLiteral("-REP") : QStringLiteral("-C"), QStringLiteral("-V"),
                        QStringLiteral("-USER"), gSettings.databaseUser};
    // The password travels in an owner-only file, never on the command line; the embedded engine needs none.
    QTemporaryDir secret;
    if (replace) {
        QFile pw(secret.filePath(QStringLiteral("pw")));
        if (!secret.isValid() || !pw.open(QIODevice::WriteOnly) ||
            !pw.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
            pw.write(gSettings.databasePassword.toUtf8()) < 0)
            throw std::runtime_error("cannot write the password file for gbak");
        pw.close();
        args << QStringLiteral("-FETCH_PASSWORD") << pw.fileName();
    }
    args << backupFile << target;
    const os::RunResult r = os::runAndWait(gSettings.gbakProgram, args, kRestoreTimeoutMs);
    if (r.start != os::StartResult::Started)
        throw std::runtime_error(
            QStringLiteral(u"gbak「%1」を起動できません。").arg(gSettings.gbakProgram).toStdString());
    if (r.timedOut) throw std::runtime_error("gbak did not finish in time");
    if (!r.succeeded())
        throw std::runtime_error(
            QStringLiteral("gbak (%1):\n%2").arg(r.exitCode).arg(tailOf(r.output, 6)).toStdString());
}

QString entryNamed(const QStringList& entries, const QString& name) {
    for (const QString& e : entries)
        if (os::equalsIgnoringAsciiCase(QFileInfo(e).fileName(), name)) return e;
    return {};
}

}  // namespace

QString proposedBackupName(int month, int day) { return QStringLiteral("Z_BACK-%1-%2").arg(month).arg(day); }

QString sharedDatabaseName() {
    const QString net = QStringLiteral("NET.TXT");
    if (!os::fileExists(net)) return QStringLiteral("..\\TAKUMO.FDB");
    const text::LineList lines = text::LineList::fromFile(net);
    if (lines.count() == 0 || lines[0].trimmed().isEmpty())
        throw std::runtime_error(
            QStringLiteral(u"「NET.TXT」の1行目にデータベースがありません。").toStdString());
    return lines[0];
}

void backupSharedDatabase(const QString& databaseName, const QString& archive) {
    refuseServerName(databaseName, QStringLiteral(u"バックアップ"));
    const QString path = os::Path::resolve(databaseName);
    if (!os::fileExists(path))
        throw std::runtime_error(
            QStringLiteral(u"データベース「%1」がありません。").arg(databaseName).toStdString());
    ensureNotInUse(path,
                   QStringLiteral(u"データベースが他のプログラムで使用中のため、バックアップできません。"
                                  u"他のプログラムを終了してから実行してください。"));
    os::Zip::create(archive, path);
}

void restoreSharedDatabase(const QString& databaseName, const QString& archive) {
    const QStringList entries = os::Zip::entries(archive);
    const QString inUse = QStringLiteral(
        u"データベースが他のプログラムで使用中のため、レストアできません。"
        u"他のプログラムを終了してから実行してください。");
    const bool server = os::Path::isServerName(databaseName);
    const QString path = server ? databaseName : os::Path::resolve(databaseName);

    if (const QString fbk = entryNamed(entries, kBackupEntry); !fbk.isEmpty()) {
        ForceFolder(QStringLiteral("..\\BACK_UP"));
        const QString backupFile =
            QFileInfo(os::Zip::extract(archive, fbk, QStringLiteral("..\\BACK_UP"))).absoluteFilePath();
        if (server) {
            runGbak(backupFile, path, true);
            return;
        }
        ensureNotInUse(path, inUse);
        // Restored beside the database, which is replaced only once the restore has succeeded.
        const QString target = QFileInfo(path).absoluteFilePath();
        const QString temporary = target + QStringLiteral(".restoring");
        QFile::remove(temporary);
        try {
            runGbak(backupFile, temporary, false);
        } catch (...) {
            QFile::remove(temporary);
            throw;
        }
        if (!os::replaceFile(temporary, target)) {
            throw std::runtime_error(
                QStringLiteral(u"データベース「%1」を置き換えられません。").arg(databaseName).toStdString());
        }
        return;
    }

    const QString raw = entryNamed(entries, QFileInfo(QString(databaseName).replace(u'\\', u'/')).fileName());
    if (raw.isEmpty())
        throw std::runtime_error(
            QStringLiteral(u"「%1」には「backup.FBK」もデータベースのファイルも入っていません。")
                .arg(QFileInfo(archive).fileName())
                .toStdString());
    refuseServerName(databaseName, QStringLiteral(u"レストア"));
    ensureNotInUse(path, inUse);
    // The entry is written under a temporary name and renamed over the old file.
    os::Zip::extract(archive, raw, QFileInfo(path).absolutePath());
}

}  // namespace maintenance

namespace {

const QString kBackupCaption = QStringLiteral(u"バックアップ");
const QString kRestoreCaption = QStringLiteral(u"レストア");

db::Database* sharedDatabase() {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<db::Database>(QStringLiteral("Form1"), QStringLiteral("IBDatabase1")) : nullptr;
}
db::Transaction* sharedTransaction() {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<db::Transaction>(QStringLiteral("Form1"), QStringLiteral("IBTransaction1"))
               : nullptr;
}

}  // namespace

TForm_mente::TForm_mente() {
    setCaption(QStringLiteral(u"メンテナンス"));
    setClientWidth(419);
    setClientHeight(161);
    setBorderIcons(true, false, false);
    setPosition(ui::Position::MainFormCenter);

    const ui::Font captionFont(QStringLiteral(u"ＭＳ Ｐゴシック"), 16);
    ui::BitButton** buttons[] = {&BitBtn1, &BitBtn2, &BitBtn3, &BitBtn4, &BitBtn9};
    const char* names[] = {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn9"};
    const QString captions[] = {kBackupCaption, kRestoreCaption, QStringLiteral(u"データー最適化"),
                                QStringLiteral(u"バージョン更新"), QString()};
    for (int i = 0; i < 5; ++i) {
        auto* b = new ui::BitButton(this, QString::fromLatin1(names[i]));
        b->setBounds(0, 32 * i, 418, 33);
        b->setFont(captionFont);
        b->setFontColor(ui::colors::Blue);
        b->setCaption(captions[i]);
        b->onMouseMove = [this](ui::Component* s, ui::Shift, int, int) { BitBtn1MouseMove(s); };
        *buttons[i] = b;
    }
    BitBtn9->setKind(ui::BitButtonKind::Close);
    BitBtn9->setCaption(QStringLiteral(u"閉じる"));

    using Handler = void (TForm_mente::*)(ui::Component*);
    auto wire = [this](ui::NotifyEvent& event, Handler h) {
        event = [this, h](ui::Component* s) { (this->*h)(s); };
    };
    wire(BitBtn1->onClick, &TForm_mente::BitBtn1Click);
    wire(BitBtn2->onClick, &TForm_mente::BitBtn2Click);
    wire(BitBtn3->onClick, &TForm_mente::BitBtn3Click);
    wire(BitBtn4->onClick, &TForm_mente::BitBtn4Click);
    for (ui::BitButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        wire(b->onEnter, &TForm_mente::BitBtn1Enter);
        wire(b->onExit, &TForm_mente::BitBtn1Exit);
    }
    wire(onShow, &TForm_mente::FormShow);

    SaveDialog1 = new ui::SaveDialog(this, QStringLiteral("SaveDialog1"));
    OpenDialog1 = new ui::OpenDialog(this, QStringLiteral("OpenDialog1"));
    for (ui::FileDialog* d :
         {static_cast<ui::FileDialog*>(SaveDialog1), static_cast<ui::FileDialog*>(OpenDialog1)}) {
        d->filter = QStringLiteral("zip|*.zip");
        d->defaultExt = QStringLiteral(".zip");
    }
}

TForm_mente::~TForm_mente() {
    if (Form_mente == this) Form_mente = nullptr;
}

void TForm_mente::FormShow(ui::Component*) {
    BitBtn1->setCaption(kBackupCaption);
    BitBtn2->setCaption(kRestoreCaption);
}

void TForm_mente::BitBtn1Click(ui::Component*) {
    if (db::Database* db = sharedDatabase()) db->disconnect();
    if (db::Transaction* tx = sharedTransaction()) tx->setActive(false);
    const QString databaseName = maintenance::sharedDatabaseName();
    SaveDialog1->fileName = maintenance::proposedBackupName(CurrentMonth(), CurrentDay());
    if (!SaveDialog1->execute()) return;
    BitBtn1->setCaption(QStringLiteral(u"バックアップ中・・・・・"));
    try {
        maintenance::backupSharedDatabase(databaseName, SaveDialog1->fileName);
    } catch (const std::exception& e) {
        BitBtn1->setCaption(kBackupCaption);
        showMessageBox(0, QStringLiteral(u"バックアップできませんでした。\r\n") + ui::errorMessage(e));
        return;
    }
    showMessageBox(0, QStringLiteral(u"バックアップしました。"));
    close();
}

void TForm_mente::BitBtn2Click(ui::Component*) {
    ui::systemMessageBox(
        QStringLiteral(u"レストアの実行は見積作成以外のプログラムをすべて終了させて実行してください。"),
        QString());
    if (showMessageBox(1, QStringLiteral(u"レストアを実行しますか？")) != 1) return;
    OpenDialog1->fileName = QStringLiteral("*.zip");
    os::deleteFile(QStringLiteral("..\\BACK.fbk"));
    ForceFolder(QStringLiteral("..\\BACK_UP"));
    if (!OpenDialog1->execute()) return;
    BitBtn2->setCaption(QStringLiteral(u"レストア中・・・・・"));
    try {
        maintenance::restoreSharedDatabase(maintenance::sharedDatabaseName(), OpenDialog1->fileName);
    } catch (const std::exception& e) {
        BitBtn2->setCaption(kRestoreCaption);
        showMessageBox(0, QStringLiteral(u"レストアできませんでした。\r\n") + ui::errorMessage(e));
        return;
    }
    BitBtn2->setCaption(kRestoreCaption);
    showMessageBox(0, QStringLiteral(u"レストアしました。"));
    close();
}

void TForm_mente::BitBtn3Click(ui::Component*) {
    db::Database* db = sharedDatabase();
    db::Transaction* tx = sharedTransaction();
    if (tx) tx->setActive(false);
    if (db) db->disconnect();
    if (db) db->connect();
    if (tx) tx->setActive(true);
    startSibling(QStringLiteral("RQ_08_TIDY.exe"));
    close();
}

void TForm_mente::BitBtn4Click(ui::Component*) {
    gUpdateLaunched = 1;
    startSibling(QStringLiteral("RQ_09_UPLD.exe"));
}

void TForm_mente::BitBtn1MouseMove(ui::Component* sender) {
    auto* button = dynamic_cast<ui::Control*>(sender);
    if (!button || ui::Screen::instance().activeForm() != this || !button->visible()) return;
    try {
        button->setFocus();
    } catch (const std::exception&) {
        // A button that cannot take the focus now leaves it where it was; nothing is lost.
    }
}

void TForm_mente::BitBtn1Enter(ui::Component* sender) {
    if (auto* b = dynamic_cast<ui::Control*>(sender)) b->setFontColor(ui::colors::Red);
}

void TForm_mente::BitBtn1Exit(ui::Component* sender) {
    if (auto* b = dynamic_cast<ui::Control*>(sender)) b->setFontColor(ui::colors::Blue);
}

// The tool menu's maintenance entry: the shared database is let go while the dialog shows.
void TForm1::SpeedButton24Click(ui::Component*) {
    coverFocusReset(true);
    IBTransaction1->setActive(false);
    IBDatabase1->disconnect();
    if (Form_mente) Form_mente->showModal();
    if (gUpdateLaunched == 1)
        close();
    else
        coverFocusReset(false);
    // A closed editor keeps the shared database free for the backup program it started.
    if (shutDown_) return;
    IBDatabase1->connect();
    IBTransaction1->setActive(true);
}
