// A failed atomic write raised at the transaction's next use is told once: by the command whose use raised
// it, or at idle when no command told it.
#include <gtest/gtest.h>
#include <ostream>

#include <QCoreApplication>

#include <ibase.h>

#include "db/query.h"
#include "db/transaction.h"
#include "support/temp_database.h"
#include "ui/testing/harness.h"

namespace {

const QString kRolledBack = QStringLiteral(u"最後に確定した後の変更は取り消されました");

// An atomic write whose transaction is ended behind the layer's back: it cannot be undone.
void failAnAtomicWrite(testsupport::TempDatabase& t) {
    db::Query q(&t.db(), &t.tx());
    db::AtomicScope scope(t.tx());
    q.sql().setText("INSERT INTO A VALUES (9, 'half')");
    q.execSQL();
    ISC_STATUS_ARRAY st{};
    isc_rollback_transaction(st, t.tx().nativeHandle());
}

void useTheTransaction(testsupport::TempDatabase& t) {
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT COUNT(*) FROM A");
    q.open();
}

struct NextUse {
    const char* name;
    void (*use)(ui::testing::Harness&, testsupport::TempDatabase&);
};
void PrintTo(const NextUse& n, std::ostream* os) { *os << n.name; }

class UntoldFailure : public ::testing::TestWithParam<NextUse> {};

TEST_P(UntoldFailure, IsToldOnceWhateverTheNextUseOfTheTransaction) {
    ui::testing::Harness h;
    testsupport::TempDatabase t;
    t.exec({"CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))", "COMMIT",
            "INSERT INTO A VALUES (1, 'kept')"});
    h.script().expectError(kRolledBack);
    failAnAtomicWrite(t);
    GetParam().use(h, t);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    h.script().verifyDone();
    EXPECT_EQ(h.driver().errorsShown().size(), 1) << h.driver().errorsShown().join("\n").toStdString();
    // Told: the transaction goes on without raising it again, and the half-done row never rode a commit.
    EXPECT_NO_THROW(useTheTransaction(t));
    EXPECT_EQ(t.scalar("SELECT LIST(NAME) FROM A"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Uses, UntoldFailure,
    ::testing::Values(
        NextUse{"None", [](ui::testing::Harness&, testsupport::TempDatabase&) {}},
        // As the idle preparation of statements and the focus handlers do: nothing is lost there.
        NextUse{"ACatchThatLetsItGo",
                [](ui::testing::Harness&, testsupport::TempDatabase& t) {
                    try {
                        useTheTransaction(t);
                    } catch (const std::exception&) {
                        // let go on purpose: the idle tells it
                    }
                }},
        NextUse{"ACommandThatTellsIt",
                [](ui::testing::Harness& h, testsupport::TempDatabase& t) {
                    try {
                        useTheTransaction(t);
                        ADD_FAILURE() << "the lost rollback was not raised";
                    } catch (const std::exception& e) {
                        h.app().showException(e);
                    }
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
