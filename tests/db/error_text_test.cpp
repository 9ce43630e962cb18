// What a user reads about engine failures: the value that failed is named, the sentence says what happened.
#include "db/error_text.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "support/damaged_file.h"
#include "support/disk_faults.h"
#include "support/temp_database.h"

namespace {

class Failures {
  public:
    Failures() {
        t.exec("CREATE TABLE J (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(5), N NUMERIC(9,2), I SMALLINT)");
        t.exec("INSERT INTO J (ID, S) VALUES (1, 'old')");
    }
    // Runs a statement with one named parameter.
    void run(const QString& sql, const QString& name, const db::Value& value) {
        db::Query q(&t.db(), &t.tx());
        q.sql().setText(sql);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>)
                    q.paramByName(name).setString(v);
                else if constexpr (std::is_same_v<T, double>)
                    q.paramByName(name).setFloat(v);
                else if constexpr (std::is_same_v<T, int64_t>)
                    q.paramByName(name).setInteger(v);
            },
            value);
        q.execSQL();
    }
    // Posts one edited value of row 1 through a table.
    void post(const char* field, const QString& value) {
        db::Table j(&t.db(), &t.tx());
        j.setTableName("J");
        j.open();
        j.edit();
        j.fieldByName(field).setString(value);
        j.post();
    }
    testsupport::TempDatabase t;
};

struct Row {
    const char* name;
    std::function<void(Failures&)> fail;
    const char* field;  // what the error names
    int maxLength;
    QStringList said;  // parts of the user's sentence
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class UserMessages : public ::testing::TestWithParam<Row> {};

TEST_P(UserMessages, NameTheValueAndSayWhatHappened) {
    const Row& row = GetParam();
    Failures f;
    try {
        row.fail(f);
        FAIL() << "no failure";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.field(), row.field) << e.message().toStdString();
        EXPECT_EQ(e.maxLength(), row.maxLength);
        const QString text = db::userMessage(e);
        for (const QString& part : row.said) EXPECT_TRUE(text.contains(part)) << text.toStdString();
        // A caller's label stands over the column name.
        if (*row.field) {
            EXPECT_TRUE(db::userMessage(e, "備考").contains("「備考」"));
        }
    }
    // The failing statement left the transaction usable and the row as it was.
    EXPECT_EQ(f.t.scalar("SELECT S FROM J WHERE ID = 1"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Engine, UserMessages,
    ::testing::Values(
        Row{"emoji_in_a_parameter",
            [](Failures& f) { f.run("UPDATE J SET S = :text WHERE ID = 1", "text", QString("家😀")); }, "text", 0,
            {"「😀」はデータベースに保存できない文字です。", "「text」から取り除く"}},
        Row{"emoji_in_a_posted_row", [](Failures& f) { f.post("S", "😀"); }, "S", 0, {"「😀」", "「S」"}},
        Row{"kanji_beyond_the_column", [](Failures& f) { f.run("UPDATE J SET S = :s WHERE ID = 1", "s", QString("あいうえおか")); },
            "s", 5, {"「s」の文字が長すぎて保存できません。", "5文字まで入力できます。"}},
        Row{"letters_beyond_the_column_in_a_posted_row", [](Failures& f) { f.post("S", "abcdef"); }, "S", 5,
            {"「S」", "5文字まで"}},
        Row{"amount_beyond_numeric",
            [](Failures& f) { f.run("UPDATE J SET N = :amount WHERE ID = 1", "amount", 1e10); }, "amount", 0,
            {"「amount」の数値が扱える範囲を超えている"}},
        // A sum stores nothing: its failure does not say that something could not be saved.
        Row{"sum_beyond_a_double",
            [](Failures& f) {
                f.t.exec("CREATE TABLE D (X DOUBLE PRECISION)");
                f.t.exec("INSERT INTO D (X) VALUES (1E308)");
                f.t.exec("INSERT INTO D (X) VALUES (1E308)");
                db::Query q(&f.t.db(), &f.t.tx());
                q.sql().setText("select sum(X) as X from D");
                q.open();
            },
            "",
            0,
            {"数値が扱える範囲を超えているため計算できませんでした。"}},
        Row{"integer_beyond_smallint",
            [](Failures& f) { f.run("UPDATE J SET I = :count WHERE ID = 1", "count", int64_t(40000)); }, "count",
            0, {"「count」の数値"}},
        Row{"letters_in_a_number_of_a_posted_row", [](Failures& f) { f.post("N", "abc"); }, "N", 0,
            {"「N」に入力された文字は数値として読めません。数値を入力してください。"}},
        Row{"a_fraction_in_a_whole_number_of_a_posted_row", [](Failures& f) { f.post("I", "1.5"); }, "I", 0,
            {"「I」に入力された文字は整数として読めません。"}},
        Row{"letters_the_engine_cannot_convert",
            [](Failures& f) { f.run("UPDATE J SET N = CAST(:n AS VARCHAR(5)) WHERE ID = 1", "n", QString("abc")); },
            "", 0, {"入力された値をデータベースの型に変換できないため、保存できません。"}},
        Row{"syntax_error", [](Failures& f) { f.run("UPDATE J SET WHERE", "x", QString()); }, "", 0,
            {"データベースの処理ができませんでした。", "画面の内容はそのまま残っています。"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserMessagesOfConnections, NameTheDatabaseOrServerAndKeepTheScreen) {
    QTemporaryDir dir;
    // A folder under the database's name cannot be read: no damaged file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("FOLDER.FDB"));
    struct Case {
        QString name;
        QStringList said;
    } cases[] = {
        {dir.filePath("NONE.FDB"), {"データベース「" + dir.filePath("NONE.FDB") + "」が見つかりません。"}},
        {dir.filePath("FOLDER.FDB"), {"データベース「" + dir.filePath("FOLDER.FDB") + "」を開けません。"}},
        // Nothing listens on port 1 of the loopback address.
        {"127.0.0.1/1:/data/TKMO.FDB",
         {"サーバー「127.0.0.1/1」のデータベース「/data/TKMO.FDB」に接続できません。"}},
    };
    for (const Case& c : cases) {
        db::Database d;
        d.setDatabaseName(c.name);
        d.setParams(testsupport::embeddedParams());
        try {
            d.connect();
            ADD_FAILURE() << "connected to " << c.name.toStdString();
        } catch (const db::Error& e) {
            const QString text = db::userMessage(e);
            for (const QString& part : c.said) EXPECT_TRUE(text.contains(part)) << text.toStdString();
            EXPECT_TRUE(text.endsWith("画面の内容はそのまま残っています。")) << text.toStdString();
        }
    }
}

// A file that cannot be written at the attach (made read-only) is named and called so; a missing one is
// called missing (above); one held by another process is called in use (reach_test.cpp).
TEST(UserMessagesOfConnections, AFileMadeReadOnlyIsNamedWithTheMissingRight) {
    testsupport::TempDatabase t;
    const QString path = t.path();
    t.db().disconnect();
    const testsupport::DiskFaultScope readOnly(path, testsupport::DiskFault::ReadOnly);
    db::Database d;
    d.setDatabaseName(path);
    d.setParams(testsupport::embeddedParams());
    try {
        d.connect();
        FAIL() << "attached a read-only file for writing";
    } catch (const db::Error& e) {
        EXPECT_EQ(
            db::userMessage(e, {}, db::Screen::Empty),
            QStringLiteral(u"データベース「%1」に書き込む権限がないため、開けません。ファイルが読み取り専用に"
                           u"なっていないか、権限を確認してください。")
                .arg(path));
    }
}

struct DamagedRow {
    const char* name;
    testsupport::Damage damage;
    const char* engineSays;  // a part of the engine's text, in the details
};
void PrintTo(const DamagedRow& r, std::ostream* os) { *os << r.name; }

class DamagedFiles : public ::testing::TestWithParam<DamagedRow> {};

// A damaged file, or one that is no database, is named and called so, with what the user can do; the engine's
// text stays in the details, and the attach that failed left the file as it was.
TEST_P(DamagedFiles, NameTheFileAndSayItIsNoDatabaseOfThisProgram) {
    const DamagedRow& row = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("TAKUMO_M.fdb");
    testsupport::copyPrepared(testsupport::Prepared::Empty, path);
    testsupport::damageFile(path, row.damage);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    db::Database d;
    d.setDatabaseName(path);
    d.setParams(testsupport::embeddedParams());
    try {
        d.connect();
        FAIL() << "connected to the damaged file";
    } catch (const db::Error& e) {
        EXPECT_TRUE(db::isDamagedFile(e));
        EXPECT_TRUE(e.message().contains(row.engineSays)) << e.message().toStdString();
        const QString said = QStringLiteral(u"データベース「%1」は壊れているか、このプログラムのデータベースではあり"
                                            u"ません。バックアップから戻すか、管理者に連絡してください。")
                                 .arg(path);
        EXPECT_EQ(db::userMessage(e), said + QStringLiteral(u"画面の内容はそのまま残っています。"));
        EXPECT_EQ(db::userMessage(e, {}, db::Screen::Empty), said);
    }
    EXPECT_FALSE(d.connected());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, DamagedFiles,
    ::testing::Values(DamagedRow{"header_zeroed", testsupport::Damage::HeaderZeroed, "is not a valid database"},
                      DamagedRow{"of_a_newer_version", testsupport::Damage::NewerVersion,
                                 "unsupported on-disk structure"},
                      DamagedRow{"cut_to_half", testsupport::Damage::CutToHalf, "File size is less than expected"},
                      DamagedRow{"a_page_zeroed", testsupport::Damage::PageZeroed, "database file appears corrupt"},
                      DamagedRow{"a_page_overwritten", testsupport::Damage::PageOverwritten,
                                 "page appears encrypted"},
                      DamagedRow{"a_page_overwritten_after_its_header", testsupport::Damage::PageBodyOverwritten,
                                 "internal Firebird consistency check"},
                      DamagedRow{"a_short_text", testsupport::Damage::ShortText, "File size is less than expected"},
                      DamagedRow{"a_text_of_several_pages", testsupport::Damage::LongText,
                                 "is not a valid database"},
                      DamagedRow{"an_empty_file", testsupport::Damage::Emptied, "File size is less than expected"}),
    [](const auto& info) { return std::string(info.param.name); });

// A page found damaged by a statement of a session names the file, as one found at the attach does.
TEST(DamagedFilesInTheSession, NameTheFileOfTheStatement) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TKMO.FDB");
    testsupport::copyPrepared(testsupport::Prepared::Empty, path);
    testsupport::withDatabase(path, [](db::Query& q) {
        q.sql().setText("CREATE TABLE J (ID INTEGER)");
        q.execSQL();
    });
    QString pointerPage;
    testsupport::withDatabase(path, [&](db::Query& q) {
        q.sql().setText("INSERT INTO J VALUES (1)");
        q.execSQL();
        q.sql().setText("SELECT P.RDB$PAGE_NUMBER FROM RDB$PAGES P JOIN RDB$RELATIONS R ON R.RDB$RELATION_ID = "
                        "P.RDB$RELATION_ID WHERE R.RDB$RELATION_NAME = 'J' AND P.RDB$PAGE_TYPE = 4");
        q.open();
        pointerPage = q.field(0).asString();
    });
    ASSERT_FALSE(pointerPage.isEmpty());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(pointerPage.toLongLong() * 8192));
        ASSERT_EQ(file.write(QByteArray(8192, '\0')), 8192);
    }
    db::Database d;
    d.setDatabaseName(path);
    d.setParams(testsupport::embeddedParams());
    d.connect();
    db::Transaction tx(&d);
    db::Query q(&d, &tx);
    q.sql().setText("SELECT ID FROM J");
    try {
        q.open();
        FAIL() << "read the damaged table";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("database file appears corrupt")) << e.message().toStdString();
        EXPECT_TRUE(db::userMessage(e).startsWith(QStringLiteral(u"データベース「%1」は壊れているか").arg(path)))
            << db::userMessage(e).toStdString();
    }
}

TEST(UserMessagesOfConnections, AConnectionLostInTheSessionNamesItsDatabase) {
    testsupport::TempDatabase victim;
    db::Query q(&victim.db(), &victim.tx());
    q.sql().setText("select count(*) from RDB$DATABASE");
    q.open();
    q.close();
    {
        // Another attachment ends this one, as a server shutting it down would.
        db::Database other;
        other.setDatabaseName(victim.path());
        other.setParams(testsupport::embeddedParams());
        other.connect();
        db::Transaction tx(&other);
        db::Query kill(&other, &tx);
        kill.sql().setText("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        kill.execSQL();
        tx.commit();
        other.disconnect();
    }
    try {
        q.sql().setText("select count(*) from RDB$RELATIONS");
        q.open();
        FAIL() << "the connection survived";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.database(), victim.db().attachName());
        const QString text = db::userMessage(e);
        EXPECT_TRUE(text.startsWith("データベース「" + victim.db().attachName() + "」との接続が切れました。"))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith("画面の内容はそのまま残っています。")) << text.toStdString();
    }
}

TEST(UserMessagesOfConflicts, SayAnotherWorkstationHoldsTheRow) {
    Failures f;
    db::Query mine(&f.t.db(), &f.t.tx());
    mine.sql().setText("UPDATE J SET S = 'one' WHERE ID = 1");
    mine.execSQL();

    db::Database other;
    other.setDatabaseName(f.t.path());
    other.setParams(testsupport::embeddedParams());
    other.connect();
    db::Transaction tx(&other);
    tx.setParams({"read_committed, rec_version, nowait"});
    db::Query theirs(&other, &tx);
    theirs.sql().setText("UPDATE J SET S = 'two' WHERE ID = 1");
    try {
        theirs.execSQL();
        FAIL() << "no conflict";
    } catch (const db::Error& e) {
        const QString text = db::userMessage(e);
        EXPECT_TRUE(text.startsWith("別の端末が同じデータを使っているため、保存できませんでした。")) << text.toStdString();
    }
}

}  // namespace
