// Japanese text through a CP943C database on a UTF8 connection.
#include <gtest/gtest.h>

#include <ibase.h>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "os/cp932.h"
#include "support/temp_database.h"

namespace {

class Charset : public ::testing::Test {
  protected:
    void SetUp() override { t.exec("CREATE TABLE J (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(40))"); }
    void insert(int id, const QString& s) {
        db::Query q(&t.db(), &t.tx());
        q.sql().setText("INSERT INTO J (ID, S) VALUES (:id, :text)");
        q.paramByName("id").setInteger(id);
        q.paramByName("text").setString(s);
        q.execSQL();
    }
    QString read(int id) { return t.scalar(QStringLiteral("SELECT S FROM J WHERE ID = %1").arg(id)); }
    testsupport::TempDatabase t;
};

TEST_F(Charset, DatabaseIsCreatedWithTheJapaneseCharacterSet) {
    EXPECT_EQ(t.scalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), "CP943C");
}

TEST_F(Charset, TextsRoundTripUnchanged) {
    const QStringList texts = {"株式会社 山田建設", "ｶﾀｶﾅ", "▲", "㈱", "～", "№", "－", "∥", "①", "髙", "ｶﾞ"};
    for (int i = 0; i < texts.size(); ++i) insert(i + 1, texts[i]);
    t.exec("UPDATE J SET S = S WHERE 1 = 0");  // commits
    for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(read(i + 1), texts[i]) << texts[i].toStdString();
    // The bytes stored are the CP932 ones.
    EXPECT_EQ(t.scalar("SELECT OCTET_LENGTH(S) FROM J WHERE ID = 1"),
              QString::number(text::Cp932::encode(texts[0]).size()));
}

TEST_F(Charset, WaveDashTypedOnLinuxIsStoredAsTheFullWidthTilde) {
    insert(1, text::toWindowsForms("10〜20"));
    EXPECT_EQ(read(1), "10～20");
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM J WHERE S = '10～20'"), "1");
}

TEST_F(Charset, TextTheCharacterSetCannotHoldIsAClearErrorThatChangesNothing) {
    insert(1, "old");
    t.exec("UPDATE J SET S = S WHERE 1 = 0");
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("UPDATE J SET S = :text WHERE ID = 1");
    q.paramByName("text").setString("家😀");
    try {
        q.execSQL();
        FAIL() << "emoji stored";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.hasEngineCode(335544565)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Cannot transliterate character between character sets"));
        EXPECT_TRUE(e.message().endsWith("Parameter 'text'")) << e.message().toStdString();
    }
    EXPECT_TRUE(t.tx().active());
    EXPECT_EQ(read(1), "old");

    db::Table j(&t.db(), &t.tx());
    j.setTableName("J");
    j.open();
    j.edit();
    j.fieldByName("S").setString("😀");
    try {
        j.post();
        FAIL() << "emoji stored";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().endsWith("Field 'S'")) << e.message().toStdString();
    }
    EXPECT_EQ(j.state(), db::DatasetState::Edit);
    j.cancel();
    EXPECT_EQ(j.fieldByName("S").asString(), "old");
}

TEST_F(Charset, TextBlobsRoundTrip) {
    t.exec("CREATE TABLE TB (ID INTEGER NOT NULL PRIMARY KEY, M BLOB SUB_TYPE TEXT)");
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("INSERT INTO TB VALUES (1, :m)");
    const QString memo = QString("見積 ㈱ №").repeated(5000);
    q.paramByName("m").setString(memo);
    q.execSQL();
    EXPECT_EQ(t.scalar("SELECT M FROM TB"), memo);
}

// A text of every length is either stored whole or refused as too long for its column, whatever its characters
// take in bytes: a text past the bytes the engine takes for a parameter (four a character on this connection)
// reads like one just past the column.
TEST_F(Charset, EveryLengthPastTheColumnIsRefusedAsTooLongForIt) {
    t.exec("CREATE TABLE W (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(80), UNIT VARCHAR(12))");
    t.exec("INSERT INTO W (ID, NAME, UNIT) VALUES (1, 'old', 'old')");
    struct Column {
        const char* name;
        int width;
    };
    const QChar characters[] = {u'a', u'ｱ', u'あ', u'見'};
    for (const Column& c : {Column{"NAME", 80}, Column{"UNIT", 12}}) {
        for (QChar ch : characters) {
            const int pastTheBytes = 4 * c.width / int(QString(ch).toUtf8().size()) + 1;
            for (int n : {c.width, c.width + 1, pastTheBytes, 300}) {
                const QString text = QString(n, ch);
                for (bool posted : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 x %3%4")
                                     .arg(c.name, QString(ch))
                                     .arg(n)
                                     .arg(posted ? " posted" : "")
                                     .toStdString());
                    db::Table w(&t.db(), &t.tx());
                    db::Query q(&t.db(), &t.tx());
                    try {
                        if (posted) {
                            w.setTableName("W");
                            w.open();
                            w.edit();
                            w.fieldByName(c.name).setString(text);
                            w.post();
                        } else {
                            q.sql().setText(QStringLiteral("UPDATE W SET %1 = :v WHERE ID = 1").arg(c.name));
                            q.paramByName("v").setString(text);
                            q.execSQL();
                        }
                        EXPECT_LE(n, c.width);
                        EXPECT_EQ(t.scalar(QStringLiteral("SELECT %1 FROM W").arg(c.name)), text);
                    } catch (const db::Error& e) {
                        EXPECT_GT(n, c.width);
                        EXPECT_TRUE(e.hasEngineCode(isc_string_truncation)) << e.message().toStdString();
                        EXPECT_EQ(e.field(), posted ? QString(c.name) : QStringLiteral("v"));
                        EXPECT_EQ(e.maxLength(), c.width);
                    }
                }
            }
        }
        t.exec(QStringLiteral("UPDATE W SET %1 = 'old'").arg(c.name));
    }
}

// Blanks past the column's characters are dropped, as the engine drops them from a shorter text.
TEST_F(Charset, BlanksPastTheColumnAreDroppedAtEveryLength) {
    t.exec("CREATE TABLE W (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(80))");
    t.exec("INSERT INTO W (ID) VALUES (1)");
    const QString name = QString(80, u'あ');
    for (int blanks : {5, 100}) {
        db::Query q(&t.db(), &t.tx());
        q.sql().setText("UPDATE W SET NAME = :v WHERE ID = 1");
        q.paramByName("v").setString(name + QString(blanks, u' '));
        q.execSQL();
        EXPECT_EQ(t.scalar("SELECT NAME FROM W"), name) << blanks;
    }
}

}  // namespace
