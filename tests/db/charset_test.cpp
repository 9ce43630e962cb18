// Japanese text through a CP943C database on a UTF8 connection.
#include <gtest/gtest.h>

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

}  // namespace
