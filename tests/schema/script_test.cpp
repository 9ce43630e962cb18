// Splitting the schema and demo scripts into statements.
#include <gtest/gtest.h>
#include <ostream>

#include "schema/schema.h"
#include "ui/qt_print.h"

namespace {

struct ScriptRow {
    const char* name;
    const char* script;
    QStringList statements;
};

void PrintTo(const ScriptRow& r, std::ostream* os) { *os << r.name; }

class Scripts : public ::testing::TestWithParam<ScriptRow> {};

TEST_P(Scripts, SplitAtSemicolonsOutsideTextsAndComments) {
    EXPECT_EQ(schema::splitScript(QString::fromUtf8(GetParam().script)), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Scripts,
    ::testing::Values(ScriptRow{"two_statements",
                                "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n",
                                {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
                      ScriptRow{"semicolon_inside_a_text",
                                "INSERT INTO A (N) VALUES ('a;b');",
                                {"INSERT INTO A (N) VALUES ('a;b')"}},
                      ScriptRow{"doubled_quote_inside_a_text",
                                "INSERT INTO A (N) VALUES ('it''s;');",
                                {"INSERT INTO A (N) VALUES ('it''s;')"}},
                      ScriptRow{"line_comment_with_a_semicolon",
                                "-- first; second\nSELECT 1 FROM RDB$DATABASE;",
                                {"SELECT 1 FROM RDB$DATABASE"}},
                      ScriptRow{"block_comment_with_a_semicolon",
                                "SELECT /* a; b */ 1 FROM RDB$DATABASE",
                                {"SELECT   1 FROM RDB$DATABASE"}},
                      ScriptRow{"only_comments_and_blanks", "-- nothing here\n\n;  ;\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
