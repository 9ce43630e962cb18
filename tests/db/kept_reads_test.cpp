// What the layer keeps between statements and opens: prepared statements per text, a table's columns, and a
// table's rows while nothing could have changed them; the count of changes per database file.
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

#include <QFile>

#include "db/engine_calls.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "support/event_trace.h"
#include "support/temp_database.h"

namespace {

class KeptReads : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
        t.exec({"INSERT INTO R VALUES (1, 'a')", "INSERT INTO R VALUES (2, 'b')"});
    }
    void run(db::Query& q, const QString& text) {
        q.sql().setText(text);
        q.execSQL();
    }
    testsupport::TempDatabase t;
};

TEST_F(KeptReads, AQueryKeepingStatementsPreparesEachTextOnce) {
    db::Query kept(&t.db(), &t.tx()), single(&t.db(), &t.tx());
    kept.setKeptStatements(4);
    for (int round = 0; round < 3; ++round)
        for (db::Query* q : {&kept, &single})
            for (const char* text : {"UPDATE R SET NAME = 'x' WHERE ID = 1", "SELECT COUNT(*) FROM R",
                                     "UPDATE R SET NAME = 'a' WHERE ID = 1"})
                run(*q, text);
    EXPECT_EQ(kept.prepareCount(), 3);
    EXPECT_EQ(single.prepareCount(), 9);
    EXPECT_EQ(t.column("SELECT NAME FROM R ORDER BY ID"), (QStringList{"a", "b"}));
}

TEST_F(KeptReads, ASchemaChangeThroughTheConnectionIsSeenByKeptStatementsAndTables) {
    db::Query kept(&t.db(), &t.tx());
    kept.setKeptStatements(4);
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    table.setReuseUnchangedRows(true);
    kept.sql().setText("SELECT * FROM R");
    kept.open();
    kept.close();
    run(kept, "UPDATE R SET NAME = 'x' WHERE ID = 1");
    table.open();
    table.close();

    db::Query schema(&t.db(), &t.tx());
    run(schema, "ALTER TABLE R ADD EXTRA INTEGER");
    t.exec("UPDATE R SET EXTRA = 7");

    kept.sql().setText("SELECT * FROM R");
    kept.open();
    EXPECT_EQ(kept.fieldCount(), 3);
    EXPECT_EQ(kept.fieldByName("EXTRA").asInteger(), 7);
    table.open();
    EXPECT_EQ(table.fieldCount(), 3);
    EXPECT_EQ(table.fieldByName("EXTRA").asInteger(), 7);
}

// A second open with nothing in between reads no row from the engine, and runs as an open always does.
TEST_F(KeptReads, AReopenWithNothingInBetweenTakesTheRowsItReadAndRunsItsEvents) {
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    table.setReuseUnchangedRows(true);
    testsupport::EventTrace trace(table);
    table.open();
    table.next();
    table.close();
    trace.clear();
    const int64_t fetches = db::engineCalls().fetches;
    table.open();
    EXPECT_EQ(db::engineCalls().fetches, fetches);
    EXPECT_EQ(trace.text(), "beforeOpen afterOpen afterScroll");
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.fieldByName("NAME").asString(), "a");
    table.last();
    EXPECT_EQ(table.fieldByName("NAME").asString(), "b");
}

// Whatever could change the rows between two opens makes the second one read them again.
struct Between {
    const char* name;
    std::function<void(testsupport::TempDatabase&, db::Table&)> step;
    const char* names;  // the NAME of each row the second open shows
};

void PrintTo(const Between& b, std::ostream* os) { *os << b.name; }

class ReadAgain : public KeptReads, public ::testing::WithParamInterface<Between> {};

TEST_P(ReadAgain, AfterIt) {
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    table.setReuseUnchangedRows(true);
    table.open();
    GetParam().step(t, table);
    table.close();
    table.open();
    QStringList names;
    for (; !table.eof(); table.next()) names << table.fieldByName("NAME").asString();
    EXPECT_EQ(names.join(','), GetParam().names);
}

void update(testsupport::TempDatabase& t, const char* text) {
    db::Query q(&t.db(), &t.tx());
    q.sql().setText(text);
    q.execSQL();
}

// Runs the write in a read committed transaction of its own, then the step, then commits it.
void writeInAnotherTransaction(testsupport::TempDatabase& t, const char* text,
                               const std::function<void()>& beforeCommit = {}) {
    db::Transaction other(&t.db());
    other.setParams({"read_committed, rec_version, nowait"});
    db::Query q(&t.db(), &other);
    q.sql().setText(text);
    q.execSQL();
    if (beforeCommit) beforeCommit();
    other.commit();
}

INSTANTIATE_TEST_SUITE_P(
    KeptReads, ReadAgain,
    ::testing::Values(
        Between{"a_write_through_another_query",
                [](testsupport::TempDatabase& t, db::Table&) { update(t, "UPDATE R SET NAME = 'z' WHERE ID = 2"); },
                "a,z"},
        Between{"the_tables_own_post",
                [](testsupport::TempDatabase&, db::Table& table) {
                    table.edit();
                    table.fieldByName("NAME").setString("y");
                    table.post();
                },
                "y,b"},
        // A close in the middle of an edit: the open shows the table's row, not the values typed.
        Between{"an_edit_not_posted",
                [](testsupport::TempDatabase&, db::Table& table) {
                    table.edit();
                    table.fieldByName("NAME").setString("e");
                },
                "a,b"},
        // Rows read inside an atomic scope that is left without commit: the savepoint undoes the write.
        Between{"an_atomic_scope_undone",
                [](testsupport::TempDatabase& t, db::Table& table) {
                    table.close();
                    db::AtomicScope scope(t.tx());
                    update(t, "UPDATE R SET NAME = 'z' WHERE ID = 1");
                    table.open();
                },
                "a,b"},
        Between{"a_rollback",
                [](testsupport::TempDatabase& t, db::Table& table) {
                    table.close();
                    update(t, "UPDATE R SET NAME = 'z' WHERE ID = 1");
                    table.open();
                    t.tx().rollback();
                },
                "a,b"},
        // The table's name written as the engine stores it, quoted, or in a statement whose table the layer
        // does not read from its text.
        Between{"a_write_naming_it_quoted",
                [](testsupport::TempDatabase& t, db::Table&) {
                    update(t, "  update\n\"R\" r set NAME = 'q' WHERE ID = 1");
                },
                "q,b"},
        Between{"an_update_or_insert",
                [](testsupport::TempDatabase& t, db::Table&) {
                    update(t, "UPDATE OR INSERT INTO R (ID, NAME) VALUES (2, 'w') MATCHING (ID)");
                },
                "a,w"},
        Between{"an_execute_block",
                [](testsupport::TempDatabase& t, db::Table&) {
                    update(t, "EXECUTE BLOCK AS BEGIN DELETE FROM R WHERE ID = 1; END");
                },
                "b"},
        // Rows read while another transaction's write was not committed yet: its commit shows the write.
        Between{"the_commit_of_another_transactions_write",
                [](testsupport::TempDatabase& t, db::Table& table) {
                    writeInAnotherTransaction(t, "UPDATE R SET NAME = 'c' WHERE ID = 2", [&] {
                        table.close();
                        table.open();
                    });
                },
                "a,c"}),
    [](const auto& info) { return std::string(info.param.name); });

// What changes no row of the table leaves its rows kept: a write of another table, a write of the table that
// touches no row, a savepoint and its release, a commit of the table's own transaction.
TEST_F(KeptReads, AReopenAfterWorkThatChangedNoneOfItsRowsTakesTheRowsItRead) {
    t.exec("CREATE TABLE S (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    table.setReuseUnchangedRows(true);
    table.open();
    table.close();
    update(t, "INSERT INTO S VALUES (1, 'x')");
    update(t, "UPDATE R SET NAME = 'z' WHERE ID = 9");
    {
        db::AtomicScope scope(t.tx());
        update(t, "DELETE FROM S");
        scope.commit();
    }
    update(t, "COMMIT");
    const int64_t fetches = db::engineCalls().fetches;
    table.open();
    EXPECT_EQ(db::engineCalls().fetches, fetches);
    QStringList names;
    for (; !table.eof(); table.next()) names << table.fieldByName("NAME").asString();
    EXPECT_EQ(names.join(','), "a,b");
}

// A table read in a snapshot transaction: what another transaction commits shows once the snapshot is new.
TEST(KeptReadsOfASnapshot, AreReadAgainAfterTheTransactionRestarts) {
    testsupport::TempDatabase t("concurrency, nowait");
    t.exec({"CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))", "INSERT INTO R VALUES (1, 'a')"});
    t.tx().commit();
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    table.setReuseUnchangedRows(true);
    table.open();
    table.close();
    writeInAnotherTransaction(t, "UPDATE R SET NAME = 'z' WHERE ID = 1");
    table.open();
    EXPECT_EQ(table.fieldByName("NAME").asString(), "a");  // the snapshot's row
    t.tx().commit();
    table.open();
    EXPECT_EQ(table.fieldByName("NAME").asString(), "z");
}

// A close that keeps its rows and an open that reads only the rows from a key on, around a write that moves
// the rows from ID 3 on one down and puts a new row at 3, as a line insert does.
struct KeptBelow {
    const char* name;
    std::function<void(testsupport::TempDatabase&, db::Table&)> whileOpen;  // before the close
    const char* names;  // the NAME of each row the open shows
    bool rowsBelowKept;
};

void PrintTo(const KeptBelow& k, std::ostream* os) { *os << k.name; }

class OpenKeepingRowsBelow : public KeptReads, public ::testing::WithParamInterface<KeptBelow> {
  protected:
    void SetUp() override {
        KeptReads::SetUp();
        t.exec({"INSERT INTO R VALUES (3, 'c')", "INSERT INTO R VALUES (4, 'd')"});
    }
};

void setName(db::Table& table, int recNo, const char* name) {
    table.setRecNo(recNo);
    table.edit();
    table.fieldByName("NAME").setString(QString::fromLatin1(name));
    table.post();
}

TEST_P(OpenKeepingRowsBelow, ShowsTheTablesRowsAndReadsOnlyThoseFromTheKeyOnWhenItHeldThem) {
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    table.setReuseUnchangedRows(true);
    // Computed at every open, for the kept rows too.
    QString suffix = "1";
    table.addCalculatedField("SHOWN", db::FieldType::String, 20);
    table.onCalcFields = [&suffix](db::Dataset& d) {
        d.fieldByName("SHOWN").setString(d.fieldByName("NAME").asString() + suffix);
    };
    table.open();
    GetParam().whileOpen(t, table);
    table.closeKeepingRows();
    update(t, "UPDATE R SET ID = ID + 1 WHERE ID >= 3 ORDER BY ID DESC");
    update(t, "INSERT INTO R VALUES (3, 'n')");
    suffix = "2";
    testsupport::EventTrace trace(table);
    const int64_t fetches = db::engineCalls().fetches;
    table.openKeepingRowsBelow(3);
    // The rows from the key on and the end of the result, or every row and the end.
    EXPECT_EQ(db::engineCalls().fetches - fetches, GetParam().rowsBelowKept ? 4 : table.recordCount() + 1);
    EXPECT_EQ(trace.text(), "beforeOpen afterOpen afterScroll");
    EXPECT_EQ(table.recNo(), 1);
    QStringList names, shown;
    for (; !table.eof(); table.next()) {
        names << table.fieldByName("NAME").asString();
        shown << table.fieldByName("SHOWN").asString();
        EXPECT_EQ(table.fieldByName("ID").asInteger(), table.recNo());
    }
    EXPECT_EQ(names.join(','), GetParam().names);
    EXPECT_EQ(shown.join(','), names.join("2,") + "2");
    EXPECT_EQ(t.column("SELECT NAME FROM R ORDER BY ID").join(','), GetParam().names);
    // The rows the open shows are the table's, and a later write through them reaches the right row.
    EXPECT_TRUE(table.rowsInStep());
    setName(table, 2, "k");
    EXPECT_EQ(t.column("SELECT NAME FROM R WHERE ID = 2"), QStringList{"k"});
}

INSTANTIATE_TEST_SUITE_P(
    KeptReads, OpenKeepingRowsBelow,
    ::testing::Values(
        KeptBelow{"nothing", [](testsupport::TempDatabase&, db::Table&) {}, "a,b,n,c,d", true},
        KeptBelow{"the_tables_own_posts_and_deletes",
                  [](testsupport::TempDatabase&, db::Table& table) {
                      setName(table, 1, "y");
                      setName(table, 4, "e");
                      table.setRecNo(2);
                      table.deleteRecord();
                      table.append();
                      table.fieldByName("ID").setInteger(2);
                      table.fieldByName("NAME").setString("p");
                      table.post();
                  },
                  "y,p,n,c,e", true},
        KeptBelow{"a_row_left_in_edit_unchanged",
                  [](testsupport::TempDatabase&, db::Table& table) {
                      table.setRecNo(2);
                      table.edit();
                  },
                  "a,b,n,c,d", true},
        // What the table does not know of: the rows are read again.
        KeptBelow{"a_write_through_another_query",
                  [](testsupport::TempDatabase& t, db::Table&) { update(t, "UPDATE R SET NAME = 'z' WHERE ID = 1"); },
                  "z,b,n,c,d", false},
        KeptBelow{"a_change_left_in_edit",
                  [](testsupport::TempDatabase&, db::Table& table) {
                      table.edit();
                      table.fieldByName("NAME").setString("x");
                  },
                  "a,b,n,c,d", false},
        KeptBelow{"the_commit_of_another_transactions_write",
                  [](testsupport::TempDatabase& t, db::Table&) {
                      writeInAnotherTransaction(t, "UPDATE R SET NAME = 'o' WHERE ID = 2");
                  },
                  "a,o,n,c,d", false},
        KeptBelow{"a_commit_after_its_own_post",
                  [](testsupport::TempDatabase& t, db::Table& table) {
                      setName(table, 1, "y");
                      update(t, "COMMIT");
                  },
                  "y,b,n,c,d", false},
        // A statement writes the current row, then the table posts that row whole: the caller says so.
        KeptBelow{"a_row_written_elsewhere_then_posted_whole",
                  [](testsupport::TempDatabase& t, db::Table& table) {
                      ASSERT_TRUE(table.rowsInStep());
                      update(t, "UPDATE R SET NAME = 'z' WHERE ID = 1");
                      EXPECT_FALSE(table.rowsInStep());
                      setName(table, 1, "y");
                      table.keepRowsInStep();
                  },
                  "y,b,n,c,d", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The kept rows go with any other open or close: what was written below the key in between shows.
TEST_F(KeptReads, RowsKeptAtACloseGoWithAPlainOpenOrClose) {
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    for (bool closedAgain : {false, true}) {
        table.open();
        table.closeKeepingRows();
        const QString name = closedAgain ? "w" : "v";
        update(t, ("UPDATE R SET NAME = '" + name + "' WHERE ID = 1").toLatin1().constData());
        if (closedAgain) {
            table.open();
            table.close();
            table.openKeepingRowsBelow(2);
        } else {
            table.open();
        }
        EXPECT_EQ(table.fieldByName("NAME").asString(), name) << closedAgain;
        EXPECT_EQ(table.recordCount(), 2);
        table.close();
    }
}

// A text prepared ahead runs without a prepare of its own; the query's own statement and rows stay as they
// are, and a query whose kept places are taken pushes none out for it.
TEST_F(KeptReads, ATextPreparedAheadRunsWithoutAPrepareAndLeavesTheQueryAsItIs) {
    db::Query q(&t.db(), &t.tx());
    q.setKeptStatements(3);
    q.sql().setText("SELECT NAME FROM R ORDER BY ID");
    q.open();
    q.prepareAhead({"UPDATE R SET NAME = :NAME", "WHERE ID = :ID"});
    EXPECT_EQ(q.prepareCount(), 2);
    EXPECT_EQ(q.fieldByName("NAME").asString(), "a");
    q.next();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "b");
    q.close();

    q.sql().setText("UPDATE R SET NAME = :NAME\nWHERE ID = :ID");
    q.paramByName("NAME").setValue(QStringLiteral("c"));
    q.paramByName("ID").setValue(int64_t(2));
    q.execSQL();
    EXPECT_EQ(q.prepareCount(), 2);
    EXPECT_EQ(q.rowsAffected(), 1);
    EXPECT_EQ(t.column("SELECT NAME FROM R ORDER BY ID"), (QStringList{"a", "c"}));

    // Three kept, all in use: a fourth text prepared ahead takes no place, and the three still run as kept.
    run(q, "SELECT COUNT(*) FROM R");
    q.prepareAhead({"DELETE FROM R"});
    const int prepares = q.prepareCount();
    for (const char* text :
         {"SELECT NAME FROM R ORDER BY ID", "UPDATE R SET NAME = 'a' WHERE ID = 1", "SELECT COUNT(*) FROM R"})
        run(q, text);
    EXPECT_EQ(q.prepareCount(), prepares + 1);  // only the UPDATE's own text was new
    EXPECT_EQ(t.column("SELECT NAME FROM R ORDER BY ID"), (QStringList{"a", "c"}));

    // A text the engine refuses is left to its own run, which reports it.
    q.prepareAhead({"SELECT * FROM NO_SUCH_TABLE"});
    q.sql().setText("SELECT * FROM NO_SUCH_TABLE");
    EXPECT_THROW(q.open(), db::Error);
}

// Whatever makes a prepared statement stale between its prepare ahead and its run: the run still does what
// its text says now.
struct StaleStep {
    const char* name;
    std::function<void(testsupport::TempDatabase&)> step;
    int columns;  // of R after the step
};

void PrintTo(const StaleStep& b, std::ostream* os) { *os << b.name; }

class PreparedAheadThen : public KeptReads, public ::testing::WithParamInterface<StaleStep> {};

TEST_P(PreparedAheadThen, TheRunDoesWhatItsTextSaysNow) {
    db::Query q(&t.db(), &t.tx());
    q.setKeptStatements(8);
    q.prepareAhead({"SELECT * FROM R ORDER BY ID"});
    q.prepareAhead({"UPDATE R SET NAME = 'u' WHERE ID = 2"});
    GetParam().step(t);
    run(q, "UPDATE R SET NAME = 'u' WHERE ID = 2");
    t.tx().commit();
    q.sql().setText("SELECT * FROM R ORDER BY ID");
    q.open();
    ASSERT_EQ(q.fieldCount(), GetParam().columns);
    if (GetParam().columns == 3) {
        EXPECT_EQ(q.fieldByName("EXTRA").asInteger(), 7);
    }
    q.next();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "u");
    q.close();
    EXPECT_EQ(testsupport::committedColumn(t.path(), "SELECT NAME FROM R ORDER BY ID"),
              (QStringList{"a", "u"}));
}

INSTANTIATE_TEST_SUITE_P(KeptReads, PreparedAheadThen,
                         ::testing::Values(StaleStep{"a_schema_change",
                                                     [](testsupport::TempDatabase& t) {
                                                         update(t, "ALTER TABLE R ADD EXTRA INTEGER");
                                                         t.exec("UPDATE R SET EXTRA = 7");
                                                     },
                                                     3},
                                           StaleStep{"a_disconnect",
                                                     [](testsupport::TempDatabase& t) {
                                                         t.db().disconnect();
                                                         t.db().connect();
                                                     },
                                                     2},
                                           StaleStep{"a_rollback",
                                                     [](testsupport::TempDatabase& t) {
                                                         update(t, "UPDATE R SET NAME = 'z' WHERE ID = 1");
                                                         t.tx().rollback();
                                                     },
                                                     2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count of what a select on one database's file reads: it stands through work on another database and
// moves with a change to the file through any connection of the process, whatever name that one used.
struct FileStep {
    const char* name;
    std::function<void(testsupport::TempDatabase& t, testsupport::TempDatabase& other)> step;
    bool moves;
};

void PrintTo(const FileStep& f, std::ostream* os) { *os << f.name; }

class FileGeneration : public KeptReads, public ::testing::WithParamInterface<FileStep> {};

void writeThrough(const QString& path, const char* text = "UPDATE R SET NAME = 'w' WHERE ID = 1") {
    testsupport::withDatabase(path, [text](db::Query& q) {
        q.sql().setText(text);
        q.execSQL();
    });
}

TEST_P(FileGeneration, MovesOnlyWithAChangeToTheFile) {
    testsupport::TempDatabase other;
    other.exec("CREATE TABLE O (ID INTEGER)");
    ASSERT_EQ(t.column("SELECT NAME FROM R ORDER BY ID"), (QStringList{"a", "b"}));
    const uint64_t before = db::dataGeneration(t.db());
    GetParam().step(t, other);
    EXPECT_EQ(db::dataGeneration(t.db()) != before, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(
    KeptReads, FileGeneration,
    ::testing::Values(
        FileStep{"a_select_on_the_file",
                 [](testsupport::TempDatabase& t, testsupport::TempDatabase&) {
                     t.column("SELECT COUNT(*) FROM R");
                 },
                 false},
        FileStep{"writes_and_commits_on_another_database",
                 [](testsupport::TempDatabase&, testsupport::TempDatabase& other) {
                     other.exec({"INSERT INTO O VALUES (1)", "DELETE FROM O"});
                     other.tx().commit();
                     writeThrough(other.path(), "INSERT INTO O VALUES (2)");
                 },
                 false},
        FileStep{"a_write_through_the_connection",
                 [](testsupport::TempDatabase& t, testsupport::TempDatabase&) {
                     update(t, "UPDATE R SET NAME = 'z' WHERE ID = 2");
                 },
                 true},
        FileStep{"a_write_through_another_connection",
                 [](testsupport::TempDatabase& t, testsupport::TempDatabase&) { writeThrough(t.path()); },
                 true},
        FileStep{"a_write_through_a_link_to_the_file",
                 [](testsupport::TempDatabase& t, testsupport::TempDatabase&) {
                     const QString link = t.folder() + "/LINK.FDB";
                     ASSERT_TRUE(QFile::link(t.path(), link));
                     writeThrough(link);
                 },
                 true},
        FileStep{"a_new_transaction_on_the_file",
                 [](testsupport::TempDatabase& t, testsupport::TempDatabase&) {
                     t.tx().commit();
                     t.tx().setActive(true);
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
