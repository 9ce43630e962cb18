// Tax-rate seeding of the shared LOOK_TAX_RATE and the rate valid on the start's day.
#include <gtest/gtest.h>
#include <ostream>

#include "schema/schema.h"
#include "support/startup_databases.h"

namespace {

using testsupport::run;

struct TaxCase {
    const char* name;
    QStringList rows;   // "yyyy-mm-dd rate" present before the start, E_DATE02 in the past
    int y, m, d;        // the start's day
    QStringList after;  // "yyyy-mm-dd rate", " new" for a seeded row (E_DATE02 null)
    double rate;
};

void PrintTo(const TaxCase& r, std::ostream* os) { *os << r.name; }

class TaxRates : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TaxRates, SeedsTheMissingRowsAndReadsTheRateOfTheDay) {
    const TaxCase& c = GetParam();
    testsupport::StartupDatabases d;
    QStringList inserts{"delete from LOOK_TAX_RATE"};
    for (const QString& r : c.rows) {
        const QStringList p = r.split(' ');
        inserts << QStringLiteral(
                       "insert into LOOK_TAX_RATE (E_DATE01, E_DATE02, RATE) values (DATE '%1', "
                       "DATE '2000-01-01', %2)")
                       .arg(p[0], p[1]);
    }
    run(d.IBQ_touroku, inserts);

    const double rate = schema::seedTaxRateStep(d.queries(), text::DateTime::fromYmd(c.y, c.m, c.d), 10);
    EXPECT_DOUBLE_EQ(rate, c.rate);

    d.refreshShared();
    db::Query& q = d.IBQ_touroku;
    q.sql().setText("select E_DATE01, RATE, E_DATE02 from LOOK_TAX_RATE order by E_DATE01, RATE");
    q.open();
    QStringList after;
    for (; !q.eof(); q.next())
        after << q.field(0).asDateTime().toQDate().toString(Qt::ISODate) + " " + q.field(1).asString() +
                     (q.field(2).isNull() ? " new" : "");
    q.close();
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TaxRates,
    ::testing::Values(
        TaxCase{"only_the_register_row_gets_the_2019_row",
                {"2014-04-01 8"},
                2024,
                4,
                1,
                {"2014-04-01 8", "2019-10-01 10 new"},
                10},
        TaxCase{"complete_table_adds_nothing",
                {"1997-04-01 5", "2014-04-01 8", "2019-10-01 10"},
                2024,
                4,
                1,
                {"1997-04-01 5", "2014-04-01 8", "2019-10-01 10"},
                10},
        TaxCase{"a_user_row_of_2019_with_8_stays", {"2019-10-01 8"}, 2024, 4, 1, {"2019-10-01 8"}, 8},
        TaxCase{"a_future_row_waits_for_its_day",
                {"2019-10-01 10", "2025-04-01 12"},
                2024,
                4,
                1,
                {"2019-10-01 10", "2025-04-01 12"},
                10},
        TaxCase{"a_rate_with_a_fraction", {"2019-10-01 8.5"}, 2024, 4, 1, {"2019-10-01 8.5"}, 8.5},
        TaxCase{"empty_table_before_2019_gets_four_rows",
                {},
                2015,
                1,
                10,
                {"1997-04-01 5 new", "2014-04-01 8 new", "2019-10-01 10 new", "2019-10-01 10 new"},
                8},
        TaxCase{"empty_table_before_1997_gives_no_rate",
                {},
                1990,
                6,
                1,
                {"1997-04-01 5 new", "2014-04-01 8 new", "2019-10-01 10 new", "2019-10-01 10 new"},
                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaxRates, AMissingTableKeepsTheRateAndAddsNothing) {
    testsupport::StartupDatabases d(false);
    EXPECT_DOUBLE_EQ(schema::seedTaxRateStep(d.queries(), text::DateTime::fromYmd(2024, 4, 1), 10), 10);
    EXPECT_FALSE(schema::tableExists(d.IBQ_touroku, "LOOK_TAX_RATE"));
}

TEST(TaxRates, TheDayIsBoundAsADateAndTheTestTextsAreAsTheProgramWritesThem) {
    testsupport::StartupDatabases d;
    run(d.IBQ_touroku, {"delete from LOOK_TAX_RATE",
                        "insert into LOOK_TAX_RATE (E_DATE01, RATE) values (DATE "
                        "'2019-10-01', 10)"});
    schema::seedTaxRateStep(d.queries(), text::DateTime::fromYmd(2024, 4, 1), 10);
    EXPECT_EQ(d.IBQ_touroku.sql().lines(),
              QStringList({"select First 1 RATE from LOOK_TAX_RATE", "where E_DATE01<=:E_DATE01",
                           "order by E_DATE01 desc"}));
    EXPECT_FALSE(d.IBQ_touroku.active());
}

}  // namespace
