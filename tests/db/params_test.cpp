// Named parameters: how texts are read, how values are bound, when they are reset.
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

#include "db/error.h"
#include "db/query.h"
#include "support/temp_database.h"

namespace {

struct ParamRow {
    const char* name;
    const char* sql;
    bool paramCheck;
    std::vector<std::pair<const char*, db::Value>> bindings;
    const char* stored;  // "ID|A|N" of the row written, "<null>" for null
};

void PrintTo(const ParamRow& r, std::ostream* os) { *os << r.name; }

class ParamsTest : public ::testing::TestWithParam<ParamRow> {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(20), N INTEGER)");
    }
    QString stored() {
        db::Query q(&t.db(), &t.tx());
        q.sql().setText("SELECT ID, A, N FROM P");
        q.open();
        QStringList parts;
        for (int i = 0; i < 3; ++i) parts << (q.field(i).isNull() ? "<null>" : q.field(i).asString());
        return parts.join('|');
    }
    testsupport::TempDatabase t;
};

TEST_P(ParamsTest, StoresTheBoundValues) {
    const ParamRow& row = GetParam();
    db::Query q(&t.db(), &t.tx());
    q.setParamCheck(row.paramCheck);
    q.sql().setText(row.sql);
    for (const auto& [name, value] : row.bindings) q.paramByName(name).setValue(value);
    q.execSQL();
    EXPECT_EQ(q.rowsAffected(), 1);
    EXPECT_EQ(stored(), row.stored);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParamsTest,
                         ::testing::Values(ParamRow{"names_ignore_letter_case",
                                                    "INSERT INTO P (ID, A) VALUES (:Id, :aName)",
                                                    true,
                                                    {{"ID", int64_t{1}}, {"ANAME", QString("x")}},
                                                    "1|x|<null>"},
                                           ParamRow{"a_repeated_name_takes_one_value",
                                                    "INSERT INTO P (ID, N) VALUES (:v, :v)",
                                                    true,
                                                    {{"v", int64_t{7}}},
                                                    "7|<null>|7"},
                                           ParamRow{"a_name_repeated_in_two_cases_takes_one_value",
                                                    "INSERT INTO P (ID, N) VALUES (:v, :V)",
                                                    true,
                                                    {{"v", int64_t{8}}},
                                                    "8|<null>|8"},
                                           ParamRow{
                                               "colons_in_literals_and_comments_are_text",
                                               "INSERT INTO P (ID, A) -- :d\nVALUES (:id, ':no' /* :c */)",
                                               true,
                                               {{"id", int64_t{2}}},
                                               "2|:no|<null>"},
                                           ParamRow{"an_unbound_parameter_is_null",
                                                    "INSERT INTO P (ID, A, N) VALUES (:id, :a, :n)",
                                                    true,
                                                    {{"id", int64_t{3}}},
                                                    "3|<null>|<null>"},
                                           ParamRow{"param_check_off_sends_the_text_as_written",
                                                    "INSERT INTO P (ID, A) VALUES (4, 'a:b')",
                                                    false,
                                                    {},
                                                    "4|a:b|<null>"},
                                           ParamRow{"a_string_bound_to_an_integer_column_converts",
                                                    "INSERT INTO P (ID, N) VALUES (:id, :n)",
                                                    true,
                                                    {{"id", int64_t{5}}, {"n", QString("12")}},
                                                    "5|<null>|12"},
                                           ParamRow{"a_float_bound_to_an_integer_column_rounds",
                                                    "INSERT INTO P (ID, N) VALUES (:id, :n)",
                                                    true,
                                                    {{"id", QString("6")}, {"n", 2.5}},
                                                    "6|<null>|3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParamsTest, ValuesStayBoundForTheSameTextAndResetWhenItChanges) {
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("INSERT INTO P (ID, A) VALUES (:id, :a)");
    q.paramByName("a").setString("kept");
    q.paramByName("id").setInteger(1);
    q.execSQL();
    q.paramByName("id").setInteger(2);
    q.execSQL();
    EXPECT_EQ(q.prepareCount(), 1);

    for (int id = 3; id <= 4; ++id) {  // rebuilt identically: parameters reset, one prepare in all
        q.sql().clear();
        q.sql().add("INSERT INTO P (ID, A)");
        q.sql().add("VALUES (:id, :a)");
        EXPECT_TRUE(q.paramByName("a").isNull());
        q.paramByName("id").setInteger(id);
        q.execSQL();
    }
    EXPECT_EQ(q.prepareCount(), 2);
    EXPECT_EQ(t.column("SELECT COALESCE(A, '<null>') FROM P ORDER BY ID"),
              (QStringList{"kept", "kept", "<null>", "<null>"}));
}

TEST_F(ParamsTest, UnknownNameRaises) {
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT * FROM P WHERE ID = :id");
    try {
        q.paramByName("other");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Parameter 'other' not found");
        EXPECT_EQ(e.engineCode(), 0);
    }
}

TEST_F(ParamsTest, TextThatIsNoNumberRaisesForAnIntegerColumnAndWritesNothing) {
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("INSERT INTO P (ID, N) VALUES (1, :n)");
    q.paramByName("n").setString("x");
    try {
        q.execSQL();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_NE(e.engineCode(), 0);
        EXPECT_NE(e.sqlCode(), 0);
        EXPECT_EQ(e.sqlState().size(), 5);
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM P"), "0");
}

TEST_F(ParamsTest, TextBeyondTheLongestVarcharRaisesNamingTheParameter) {
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("INSERT INTO P (ID, A) VALUES (1, :a)");
    q.paramByName("a").setString(QString(40000, 'x'));
    try {
        q.execSQL();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().endsWith("Parameter 'a'")) << e.message().toStdString();
    }
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM P"), "0");
}

TEST(ParamTypes, DatesAndTimesRoundTrip) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE D (ID INTEGER NOT NULL PRIMARY KEY, D DATE, TS TIMESTAMP)");
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("INSERT INTO D VALUES (1, :d, :ts)");
    q.paramByName("d").setDate(text::DateTime::fromYmd(2019, 10, 1));
    text::DateTime noon(text::DateTime::fromYmd(2020, 2, 29).value() + 0.5);
    q.paramByName("ts").setDateTime(noon);
    q.execSQL();
    q.sql().setText("SELECT D, TS FROM D WHERE D = :d");
    q.paramByName("d").setDateTime(text::DateTime::fromYmd(2019, 10, 1));
    q.open();
    ASSERT_FALSE(q.isEmpty());
    EXPECT_EQ(q.fieldByName("D").asString(), "2019/10/01");
    EXPECT_EQ(q.fieldByName("TS").asString(), "2020/02/29 12:00:00");
    EXPECT_DOUBLE_EQ(q.fieldByName("TS").asDateTime().value(), noon.value());
}

}  // namespace
