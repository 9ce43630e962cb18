// The settings table LOOK_KIHON in both databases: created before it is read, the three settings read from
// its rows, and the first-start date of the shared row 0.
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

#include "db/error.h"
#include "schema/schema.h"
#include "support/startup_databases.h"

namespace {

using testsupport::run;
using testsupport::scalar;

struct RowsCase {
    const char* name;
    std::optional<const char*> housingName;  // shared row 10001's NAME; nullopt: no row
    std::optional<const char*> localHelp;    // local row 0's HELP_CHK as SQL; nullopt: no row
    std::optional<const char*> sharedFirm;   // shared row 0's NAME; nullopt: no row
    bool showHousingKeys;
    bool hintsOff;
    const char* userFirm;
};

void PrintTo(const RowsCase& r, std::ostream* os) { *os << r.name; }

class SettingsRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(SettingsRows, AreReadFromBothDatabases) {
    const RowsCase& c = GetParam();
    testsupport::StartupDatabases d;
    schema::createSettingsTables(d.queries());
    if (c.housingName)
        run(d.IBQ_touroku,
            {QStringLiteral("insert into LOOK_KIHON (CD, NAME) values (10001, '%1')").arg(*c.housingName)});
    if (c.localHelp)
        run(d.IBQ_touroku2,
            {QStringLiteral("insert into LOOK_KIHON (CD, NAME, HELP_CHK) values (0, '地元', %1)")
                 .arg(*c.localHelp)});
    if (c.sharedFirm)
        run(d.IBQ_touroku,
            {QStringLiteral("insert into LOOK_KIHON (CD, NAME) values (0, '%1')").arg(*c.sharedFirm)});

    const schema::SettingsRows rows = schema::readSettingsRows(d.queries());

    EXPECT_EQ(rows.showHousingKeys, c.showHousingKeys);
    EXPECT_EQ(rows.hintsOff, c.hintsOff);
    EXPECT_EQ(rows.userFirm, QString(c.userFirm));
    EXPECT_EQ(scalar(d.IBQ_touroku2, "select count(*) from LOOK_KIHON where CD=0"), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsRows,
    ::testing::Values(
        RowsCase{"new_local_database_inserts_row_0_with_hints_on", "JUTAKU", std::nullopt, "匠建設", false,
                 false, "匠建設"},
        RowsCase{"housing_row_missing_shows_the_keys", std::nullopt, "0", "匠建設", true, false, "匠建設"},
        RowsCase{"housing_row_in_small_letters_shows_the_keys", "jutaku", "0", "匠建設", true, false,
                 "匠建設"},
        RowsCase{"housing_row_with_a_trailing_blank_shows_the_keys", "JUTAKU ", "0", "匠建設", true, false,
                 "匠建設"},
        RowsCase{"help_check_1_turns_hints_off", "JUTAKU", "1", "匠建設", false, true, "匠建設"},
        RowsCase{"help_check_2_turns_hints_off", "JUTAKU", "2", "匠建設", false, true, "匠建設"},
        RowsCase{"help_check_minus_1_keeps_hints", "JUTAKU", "-1", "匠建設", false, false, "匠建設"},
        RowsCase{"help_check_null_keeps_hints", "JUTAKU", "null", "匠建設", false, false, "匠建設"},
        RowsCase{"shared_row_0_missing_leaves_the_firm_empty", "JUTAKU", "0", std::nullopt, false, false,
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsTable, ASharedDatabaseWithoutItGetsItBeforeItIsRead) {
    testsupport::StartupDatabases d(false);
    EXPECT_THROW(schema::readSettingsRows(d.queries()), db::Error);
    schema::createSettingsTables(d.queries());
    const schema::SettingsRows rows = schema::readSettingsRows(d.queries());
    EXPECT_TRUE(rows.showHousingKeys);
    EXPECT_EQ(rows.userFirm, "");
    EXPECT_TRUE(schema::tableExists(d.IBQ_touroku, "LOOK_KIHON"));
}

TEST(SettingsTable, AnOlderLocalTableGetsEDate01AndAnExistingOneStaysAsItIs) {
    testsupport::StartupDatabases d;
    run(d.IBQ_touroku2, {"CREATE TABLE LOOK_KIHON (CD SMALLINT, NAME VARCHAR(255), HELP_CHK SMALLINT)"});
    schema::createSettingsTables(d.queries());
    schema::addLocalSettingsDate(d.queries());
    EXPECT_EQ(testsupport::describe(d.IBQ_touroku2, "LOOK_KIHON"),
              QStringList({"CD SMALLINT", "NAME VARCHAR(255)", "HELP_CHK SMALLINT", "E_DATE01 DATE"}));
}

struct DateCase {
    const char* name;
    bool row0;
    bool hasColumn;
    const char* expected;  // E_DATE0X of row 0 after two starts
    const char* firm;      // NAME of row 0
};

void PrintTo(const DateCase& r, std::ostream* os) { *os << r.name; }

class FirstStartDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(FirstStartDate, DatesRow0OnlyAtTheStartThatAddsTheColumn) {
    const DateCase& c = GetParam();
    testsupport::StartupDatabases d(false);
    schema::execSchema(d.IBQ_touroku, {"CREATE TABLE LOOK_KIHON (CD SMALLINT, NAME VARCHAR(255), JOUHOU "
                                       "VARCHAR(20), HELP_CHK SMALLINT, E_DATE01 DATE, E_DATE02 DATE)"});
    if (c.hasColumn) schema::execSchema(d.IBQ_touroku, {"ALTER TABLE LOOK_KIHON ADD E_DATE0X DATE"});
    if (c.row0) run(d.IBQ_touroku, {"insert into LOOK_KIHON (CD, NAME) values (0, '匠建設')"});

    schema::dateSharedSettings(d.queries(), text::DateTime::fromYmd(2024, 3, 15));
    schema::dateSharedSettings(d.queries(), text::DateTime::fromYmd(2024, 3, 16));

    EXPECT_EQ(testsupport::column(d.IBQ_touroku, "select E_DATE0X from LOOK_KIHON where CD=0"),
              QStringList{c.expected});
    EXPECT_EQ(scalar(d.IBQ_touroku, "select NAME from LOOK_KIHON where CD=0"), c.firm);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, FirstStartDate,
    ::testing::Values(DateCase{"row_0_present_gets_the_first_day", true, false, "2024/03/15", "匠建設"},
                      DateCase{"row_0_missing_is_inserted_without_a_name", false, false, "2024/03/15", ""},
                      DateCase{"column_present_changes_nothing", true, true, "", "匠建設"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
