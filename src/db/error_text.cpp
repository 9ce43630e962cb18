#include "db/error_text.h"

#include <cerrno>
#include <initializer_list>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/fb.h"
#include "os/path.h"

namespace db {
namespace {

bool hasAny(const Error& e, std::initializer_list<ISC_STATUS> codes) {
    for (ISC_STATUS c : codes)
        if (e.hasEngineCode(c)) return true;
    return false;
}

const QString kScreenKept = QStringLiteral(u"画面の内容はそのまま残っています。");

QString quotedLabel(const QString& label) { return QStringLiteral(u"「%1」").arg(label); }

// The failed statement is a select, which writes nothing.
bool readsOnly(const Error& e) {
    return e.statement().trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

// A connection that was open and went away, as opposed to one that could not be made.
bool lostOnTheWay(const Error& e) {
    return hasAny(e, {isc_lost_db_connection, isc_conn_lost, isc_net_read_err, isc_net_write_err,
                      isc_att_shutdown}) &&
           !hasAny(e, {isc_net_connect_err, isc_net_lookup_err});
}

// "データベース「path」", or "サーバー「host」のデータベース「path」" for a server's; empty when the error
// names none.
QString databaseNamed(const Error& e) {
    QString server, path;
    if (os::Path::isServerName(e.database(), &server, &path))
        return QStringLiteral(u"サーバー「%1」のデータベース「%2」").arg(server, path);
    if (!e.database().isEmpty()) return QStringLiteral(u"データベース「%1」").arg(e.database());
    return {};
}

bool failedWrite(const Error& e) { return isFailedWrite(e); }

enum class FileFault { None, DiskFull, NoPermission, Missing, InUse, NotWritten };

// Less room left than a few pages of the database: a write that failed there failed for want of room,
// whatever error number the engine kept (a retried write reports the number of a later call).
bool almostFull(const QString& folder) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return false;
    return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 1024ULL * 1024;
}

// What the user can act on when the engine's call on its file failed.
FileFault fileFault(const Error& e) {
    if (e.file().isEmpty()) return FileFault::None;
    const int no = e.osError();
    if (e.hasEngineCode(isc_no_priv)) return FileFault::NoPermission;
    if (no == ENOSPC || no == EDQUOT || no == EFBIG) return FileFault::DiskFull;
    if (no == EPERM || no == EACCES || no == EROFS) return FileFault::NoPermission;
    if (e.fileOperation() == QLatin1String("lock") || e.hasEngineCode(isc_already_opened))
        return FileFault::InUse;
    if (!failedWrite(e)) return no == ENOENT ? FileFault::Missing : FileFault::None;
    const QFileInfo file(e.file());
    if (almostFull(file.absolutePath())) return FileFault::DiskFull;
    if (file.exists() && ::access(QFile::encodeName(e.file()).constData(), W_OK) != 0)
        return FileFault::NoPermission;
    return FileFault::NotWritten;
}

// The first sentence of a failed call on the database's file, and what to do; empty when the failure is
// none of these.
QString fileFaultSentence(const Error& e) {
    const QString file = QDir::toNativeSeparators(e.file());
    switch (fileFault(e)) {
        case FileFault::DiskFull:
            return QStringLiteral(
                       u"フォルダー「%1」のディスクに空きがないため、データベースに書き込めません"
                       u"でした。不要なファイルを削除して空きを作ってください。")
                .arg(QDir::toNativeSeparators(QFileInfo(e.file()).absolutePath()));
        case FileFault::NoPermission:
            return QStringLiteral(
                       u"データベース「%1」に書き込む権限がないため、%2。ファイルが読み取り専用になって"
                       u"いないか、権限を確認してください。")
                .arg(file, failedWrite(e) ? QStringLiteral(u"書き込めませんでした")
                                          : QStringLiteral(u"開けません"));
        case FileFault::Missing:
            return QStringLiteral(
                       u"データベース「%1」が見つかりません。ファイルの場所と、設定のデータベース名を"
                       u"確認してください。")
                .arg(file);
        case FileFault::InUse:
            return QStringLiteral(
                       u"データベース「%1」は別のプログラムが使っているため、開けません。そのプログラムを"
                       u"終了してから、やり直してください。")
                .arg(file);
        case FileFault::NotWritten:
            return QStringLiteral(
                       u"データベース「%1」に書き込めませんでした。ディスクの状態を確認してください。")
                .arg(file);
        case FileFault::None:
            break;
    }
    return {};
}

QString unreachable(const Error& e, const QString& kept) {
    const QString where = databaseNamed(e);
    if (!where.isEmpty() && lostOnTheWay(e))
        return where +
               QStringLiteral(u"との接続が切れました。ネットワークとサーバーの状態を確認してください。") +
               kept;
    if (os::Path::isServerName(e.database()))
        return where + QStringLiteral(u"に接続できません。ネットワークとサーバーの状態を確認してください。") +
               kept;
    if (!where.isEmpty())
        return where +
               QStringLiteral(
                   u"を開けません。ファイルがあるか、別のプログラムが使っていないかを確認してくだ"
                   u"さい。") +
               kept;
    return QStringLiteral(
               u"データベースとの接続が切れました。ネットワークとサーバーの状態を確認してください。") +
           kept;
}

}  // namespace

// A call of the engine on a file that wrote (a page, the file's growth), as opposed to one that opened or
// read it.
bool isFailedWrite(const Error& e) {
    if (!e.hasEngineCode(isc_io_error)) return false;
    const QString& op = e.fileOperation();
    return e.hasEngineCode(isc_io_write_err) || op.startsWith(QLatin1String("write")) ||
           op == QLatin1String("extend") || op == QLatin1String("fallocate");
}

bool isConnectionFailure(const Error& e) {
    // A write on a file that is open reached it: the disk or the file's rights refused it.
    if (failedWrite(e)) return false;
    return hasAny(e, {isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_net_read_err,
                      isc_net_write_err, isc_lost_db_connection, isc_conn_lost, isc_io_error, isc_unavailable,
                      isc_shutdown, isc_att_shutdown, isc_bad_db_format});
}

bool isDamagedFile(const Error& e) {
    // A read that finds fewer bytes than a page (a file cut short, empty, or a short text) comes as the I/O
    // error with a text of the engine's own, "File size is less than expected"; a file that cannot be opened
    // or read has a code of its own after the I/O error instead (isc_io_open_err, isc_io_read_err).
    const bool shortRead = e.hasEngineCode(isc_io_error) && e.hasEngineCode(isc_random);
    return shortRead ||
           hasAny(e, {isc_bad_db_format, isc_wrong_ods, isc_db_corrupt, isc_bug_check, isc_decrypt_error});
}

bool isDuplicateKey(const Error& e) { return hasAny(e, {isc_unique_key_violation, isc_no_dup}); }

QString unstorableCharacterMessage(const QString& character, const QString& label) {
    const QString what = character.isEmpty()
                             ? QStringLiteral(u"データベースに保存できない文字が含まれています。")
                             : QStringLiteral(u"「%1」はデータベースに保存できない文字です。").arg(character);
    if (label.isEmpty()) return what + QStringLiteral(u"別の文字に置き換えてください。");
    return what + quotedLabel(label) + QStringLiteral(u"から取り除くか、別の文字に置き換えてください。");
}

QString unreadableValueMessage(ValueKind kind, const QString& label) {
    const QString what = kind == ValueKind::Number        ? QStringLiteral(u"数値")
                         : kind == ValueKind::WholeNumber ? QStringLiteral(u"整数")
                         : kind == ValueKind::Date        ? QStringLiteral(u"日付")
                                                          : QString();
    const QString where = label.isEmpty() ? QString() : quotedLabel(label) + QStringLiteral(u"に");
    if (what.isEmpty())
        return where + QStringLiteral(u"入力された値をデータベースの型に変換できないため、保存できません。");
    return where + QStringLiteral(u"入力された文字は%1として読めません。%1を入力してください。").arg(what);
}

QString userMessage(const Error& e, const QString& label, Screen screen) {
    const QString kept = screen == Screen::Kept ? kScreenKept : QString();
    // The cause first, then what became of the work since the last commit.
    const QString cause = fileFaultSentence(e);
    auto causeOr = [&](const QString& otherwise) {
        return !cause.isEmpty() ? cause : isConnectionFailure(e) ? unreachable(e, {}) : otherwise;
    };
    if (e.rolledBack())
        return causeOr({}) +
               QStringLiteral(
                   u"データベースの処理を途中で元に戻せなかったため、最後に確定した後の変更は取り消されました"
                   u"。"
                   u"画面の内容を確かめてください。");
    // Without a screen (a start that ends) there is no work of the user's to speak of.
    if (screen == Screen::Empty && e.unstored() != Unstored::None)
        return causeOr(QStringLiteral(u"データベースに保存できませんでした。"));
    if (e.unstored() == Unstored::Kept)
        return causeOr(QStringLiteral(u"データベースに保存できませんでした。")) +
               QStringLiteral(
                   u"最後に確定した後の変更はまだ保存されていませんが、取り消されてはいません。原因を取り"
                   u"除いてから保存すると（F5、ページの切り替え、終了）、保存されます。") +
               kept;
    if (e.unstored() == Unstored::TakenBack)
        return causeOr(QStringLiteral(u"データベースに保存できませんでした。")) +
               QStringLiteral(u"最後に確定した後の変更は取り消されました。画面の内容を確かめてください。");
    if (!cause.isEmpty()) return cause + kept;
    const QString name = !label.isEmpty() ? label : !e.fieldLabel().isEmpty() ? e.fieldLabel() : e.field();

    if (e.hasEngineCode(isc_transliteration_failed)) return unstorableCharacterMessage(e.character(), name);
    if (e.hasEngineCode(isc_convert_error)) return unreadableValueMessage(e.expected(), name);
    if (e.hasEngineCode(isc_string_truncation)) {
        const QString what = name.isEmpty()
                                 ? QStringLiteral(u"文字が長すぎて保存できません。")
                                 : quotedLabel(name) + QStringLiteral(u"の文字が長すぎて保存できません。");
        if (e.maxLength() <= 0) return what;
        return what + QStringLiteral(u"%1文字まで入力できます。").arg(e.maxLength());
    }
    // The engine's umbrella code of numeric failures comes with the specific one, or alone. A select (a sum)
    // stores nothing: it says so, not that something could not be saved.
    if (hasAny(e, {isc_numeric_out_of_range, isc_arith_except}))
        return (name.isEmpty() ? QStringLiteral(u"数値") : quotedLabel(name) + QStringLiteral(u"の数値")) +
               (readsOnly(e) ? QStringLiteral(u"が扱える範囲を超えているため計算できませんでした。")
                             : QStringLiteral(u"が扱える範囲を超えているため保存できません。"));
    if (hasAny(e, {isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout}))
        return QStringLiteral(
                   u"別の端末が同じデータを使っているため、保存できませんでした。しばらくしてから"
                   u"やり直してください。") +
               kept;
    if (isDuplicateKey(e))
        return QStringLiteral(u"同じ番号のデータが既にあるため、保存できませんでした。") + kept;
    if (e.hasEngineCode(isc_login))
        return QStringLiteral(
            u"データベースのユーザー名またはパスワードが違います。設定を確認してください。");
    // Before the connection failures: a file that is no database comes with the codes of a failed open too.
    if (isDamagedFile(e)) {
        const QString where = databaseNamed(e);
        return (where.isEmpty() ? QStringLiteral(u"データベースのファイル") : where) +
               QStringLiteral(
                   u"は壊れているか、このプログラムのデータベースではありません。バックアップから戻すか、"
                   u"管理者に連絡してください。") +
               kept;
    }
    if (isConnectionFailure(e)) return unreachable(e, kept);
    return QStringLiteral(u"データベースの処理ができませんでした。") + kept;
}

}  // namespace db
