// Field texts: unformatted asString, display and edit formats, whole numbers, conversions on write.
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "support/temp_database.h"

namespace {

struct TextRow {
    const char* name;
    const char* columnType;
    db::Value stored;
    const char* displayFormat;
    const char* editFormat;
    const char* asString;
    const char* displayText;
    const char* editText;
    int wholeNumber;
};

void PrintTo(const TextRow& r, std::ostream* os) { *os << r.name; }

class FieldTextTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(FieldTextTest, Texts) {
    const TextRow& row = GetParam();
    testsupport::TempDatabase t;
    t.exec(QStringLiteral("CREATE TABLE X (ID INTEGER NOT NULL PRIMARY KEY, V %1)").arg(row.columnType));
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("INSERT INTO X VALUES (1, :v)");
    q.paramByName("v").setValue(row.stored);
    q.execSQL();
    db::Table x(&t.db(), &t.tx());
    x.setTableName("X");
    x.open();
    db::Field& f = x.fieldByName("V");
    f.setDisplayFormat(row.displayFormat);
    f.setEditFormat(row.editFormat);
    EXPECT_EQ(f.asString(), row.asString);
    EXPECT_EQ(f.displayText(), row.displayText);
    EXPECT_EQ(f.editText(), row.editText);
    EXPECT_EQ(f.wholeNumber(), row.wholeNumber);
}

const db::Value kNull{};

INSTANTIATE_TEST_SUITE_P(
    Values, FieldTextTest,
    ::testing::Values(
        TextRow{"integer_plain", "INTEGER", int64_t{3500}, "", "", "3500", "3500", "3500", 3500},
        TextRow{"integer_zero_under_grouping", "INTEGER", int64_t{0}, "#,###", "", "0", "", "", 0},
        TextRow{"smallint_negative_under_hash", "SMALLINT", int64_t{-999}, "#", "", "-999", "-999", "-999",
                -999},
        TextRow{"double_whole", "DOUBLE PRECISION", 3500.0, "", "", "3500", "3500", "3500", 3500},
        TextRow{"double_fraction", "DOUBLE PRECISION", 1234.5, "#,###", "", "1234.5", "1,235", "1,235", 0},
        TextRow{"double_one_and_a_half", "DOUBLE PRECISION", 1.5, "", "", "1.5", "1.5", "1.5", 0},
        TextRow{"double_sum_with_binary_noise", "DOUBLE PRECISION", 0.1 + 0.2, "", "", "0.3", "0.3", "0.3",
                0},
        TextRow{"double_tiny", "DOUBLE PRECISION", 1e-6, "", "", "1E-6", "1E-6", "1E-6", 0},
        TextRow{"double_with_edit_format", "DOUBLE PRECISION", 1234.5, "#,##0.00", "0.00", "1234.5",
                "1,234.50", "1234.50", 0},
        TextRow{"double_zero_section_blank", "DOUBLE PRECISION", 0.001, "#,##0.00;-#,##0.00;#", "", "0.001",
                "", "", 0},
        TextRow{"double_negative_literal_section", "DOUBLE PRECISION", -5.0, "#;'自社';#", "", "-5", "自社",
                "自社", -5},
        TextRow{"double_percent", "DOUBLE PRECISION", 25.5, "#,##0.00%", "", "25.5", "25.50%", "25.50%", 0},
        TextRow{"double_null_under_format", "DOUBLE PRECISION", kNull, "#,###", "", "", "", "", 0},
        TextRow{"numeric_scaled", "NUMERIC(15,2)", 1234.5, "", "", "1234.5", "1234.5", "1234.5", 0},
        TextRow{"date_short_format", "DATE", text::DateTime::fromYmd(2019, 10, 1), "mm/dd", "", "2019/10/01",
                "10/01", "2019/10/01", 0},
        TextRow{"date_two_digit_year", "DATE", text::DateTime::fromYmd(2019, 10, 1), "yy/mm/dd", "",
                "2019/10/01", "19/10/01", "2019/10/01", 0},
        TextRow{
            "timestamp_with_time", "TIMESTAMP",
            text::DateTime(text::DateTime::fromYmd(2019, 10, 1).value() + (9 * 3600 + 5 * 60 + 7) / 86400.0),
            "", "", "2019/10/01 9:05:07", "2019/10/01 9:05:07", "2019/10/01 9:05:07", 0},
        TextRow{"char_loses_trailing_blanks", "CHAR(10)", QString("ab"), "", "", "ab", "ab", "ab", 0},
        TextRow{"varchar_number_text", "VARCHAR(10)", QString("12"), "", "", "12", "12", "12", 12},
        TextRow{"varchar_null", "VARCHAR(10)", kNull, "", "", "", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

void expectDbError(const std::function<void()>& op, const QString& message) {
    try {
        op();
        ADD_FAILURE() << "no error for " << message.toStdString();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), message);
    }
}

class FieldValues : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec(
            "CREATE TABLE F (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, D DOUBLE PRECISION, S VARCHAR(10), "
            "DT DATE)");
        t.exec("INSERT INTO F VALUES (1, NULL, NULL, NULL, NULL)");
        f.setTableName("F");
        f.open();
        f.edit();
    }
    void expectError(const std::function<void()>& op, const QString& message) { expectDbError(op, message); }
    testsupport::TempDatabase t;
    db::Table f{&t.db(), &t.tx()};
};

TEST_F(FieldValues, WholeNumberReadsRoundHalfToEvenAndTextStrictly) {
    EXPECT_EQ(f.fieldByName("I").asInteger(), 0);  // null
    f.fieldByName("D").setFloat(2.5);
    EXPECT_EQ(f.fieldByName("D").asInteger(), 2);
    f.fieldByName("D").setFloat(3.5);
    EXPECT_EQ(f.fieldByName("D").asInteger(), 4);
    f.fieldByName("S").setString("42");
    EXPECT_EQ(f.fieldByName("S").asInteger(), 42);
    EXPECT_DOUBLE_EQ(f.fieldByName("S").asFloat(), 42.0);
    f.fieldByName("S").setString("4x");
    expectError([&] { f.fieldByName("S").asInteger(); }, "'4x' is not a valid integer value");
    expectError([&] { f.fieldByName("S").asFloat(); }, "'4x' is not a valid floating point value");
    EXPECT_EQ(f.fieldByName("S").wholeNumber(), 0);
}

TEST_F(FieldValues, EditorTextIsParsedForTheFieldsType) {
    f.fieldByName("I").setText("17");
    f.fieldByName("D").setText("1.25");
    f.fieldByName("DT").setText("2019/10/1");
    f.fieldByName("S").setText("");
    EXPECT_EQ(f.fieldByName("I").asInteger(), 17);
    EXPECT_EQ(f.fieldByName("D").asString(), "1.25");
    EXPECT_EQ(f.fieldByName("DT").asString(), "2019/10/01");
    EXPECT_TRUE(f.fieldByName("S").isNull());
    expectError([&] { f.fieldByName("D").setText("abc"); }, "'abc' is not a valid floating point value");
    expectError([&] { f.fieldByName("I").setText("1.5"); }, "'1.5' is not a valid integer value");
    EXPECT_EQ(f.fieldByName("I").asInteger(), 17);  // a refused text changes nothing
    f.post();
    EXPECT_EQ(t.scalar("SELECT I || ' ' || D || ' ' || DT FROM F"), "17 1.250000000000000 2019-10-01");
}

TEST_F(FieldValues, GetTextHandlerReplacesBothTexts) {
    db::Field& i = f.fieldByName("I");
    i.setInteger(3);
    i.onGetText = [](db::Field& sender, QString& text, bool display) {
        text = (display ? "show " : "edit ") + QString::number(sender.asInteger());
    };
    EXPECT_EQ(i.displayText(), "show 3");
    EXPECT_EQ(i.editText(), "edit 3");
    EXPECT_EQ(i.asString(), "3");
}

TEST(FieldNames, LookUpIgnoresAsciiCaseAndRepeatedNamesGetSuffixes) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE N (ID INTEGER NOT NULL PRIMARY KEY, \"№\" INTEGER)");
    t.exec("INSERT INTO N VALUES (1, 2)");
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT n.ID, n.\"№\", n.ID FROM N n");
    q.open();
    EXPECT_EQ(q.fieldByName("id").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("№").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("ID_1").asInteger(), 1);
    EXPECT_EQ(q.findField("NO"), nullptr);
    try {
        q.fieldByName("X");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Field 'X' not found");
    }
}

TEST(FieldNames, LookUpFollowsTheFieldsAnOpenAddsAndACloseDrops) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE N (ID INTEGER, NAME01 VARCHAR(10), KIN_01 INTEGER)");
    t.exec("INSERT INTO N VALUES (1, 'a', 10)");
    db::Query q(&t.db(), &t.tx());
    q.addCalculatedField("TOTAL", db::FieldType::Integer);
    q.onCalcFields = [](db::Dataset& ds) {
        ds.fieldByName("TOTAL").setInteger(ds.fieldByName("ID").asInteger() + 1);
    };
    EXPECT_EQ(q.findField("ID"), nullptr);
    q.sql().setText("SELECT ID, NAME01 FROM N");
    q.open();
    EXPECT_EQ(q.fieldByName("name01").asString(), "a");
    EXPECT_EQ(q.fieldByName("TOTAL").asInteger(), 2);
    EXPECT_EQ(q.findField("KIN_01"), nullptr);
    q.close();
    EXPECT_EQ(q.findField("ID"), nullptr);
    EXPECT_NE(q.findField("TOTAL"), nullptr);
    q.sql().setText("SELECT KIN_01, ID FROM N");
    q.open();
    EXPECT_EQ(q.fieldByName("KIN_01").asInteger(), 10);
    EXPECT_EQ(q.fieldByName("TOTAL").asInteger(), 2);
    EXPECT_EQ(q.findField("NAME01"), nullptr);
    EXPECT_EQ(q.fieldByName("ID").index(), 1);
}

TEST(FieldNames, ANameInCodeAndTheSameNameAsATextFindTheSameField) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE N (KIN_03 INTEGER, KIN_04 INTEGER, \"見積金額\" INTEGER, \"№\" INTEGER)");
    t.exec("INSERT INTO N VALUES (3, 4, 5, 6)");
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT * FROM N");
    q.open();
    // Names of one length that differ in their last unit, a letter case, a Japanese name, a near miss.
    const struct {
        const char* name;
        int value;  // 0: no such field
    } cases[] = {{"KIN_03", 3}, {"kin_04", 4}, {"Kin_04", 4},  {"見積金額", 5}, {"№", 6},
                 {"KIN_05", 0}, {"KIN_0", 0},  {"KIN_033", 0}, {"見積金", 0},   {"NO", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.name);
        db::Field* asWritten = q.findField(c.name);
        EXPECT_EQ(asWritten, q.findField(text));
        if (c.value == 0) {
            EXPECT_EQ(asWritten, nullptr);
            expectDbError([&] { q.fieldByName(c.name); }, "Field '" + text + "' not found");
            expectDbError([&] { q.fieldByName(text); }, "Field '" + text + "' not found");
        } else {
            ASSERT_NE(asWritten, nullptr);
            EXPECT_EQ(q.fieldByName(c.name).asInteger(), c.value);
            EXPECT_EQ(q.fieldByName(text).asInteger(), c.value);
        }
    }
}

}  // namespace
