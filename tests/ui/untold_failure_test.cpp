// A failed atomic write raised at the transaction's next use is told once: by the command whose use raised
// it, or at idle when no command told it.
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <ibase.h>

#include "db/query.h"
#include "db/transaction.h"
#include "support/temp_database.h"
#include "ui/dispatch.h"
#include "ui/form.h"
#include "ui/testing/harness.h"

namespace {

const QString kRolledBack = QStringLiteral(u"最後に確定した後の変更は取り消されました");

// An atomic write whose transaction is ended behind the layer's back: it cannot be undone. `thenInIt` runs
// before the scope ends (a failure it throws unwinds the scope).
void failAnAtomicWrite(testsupport::TempDatabase& t, const std::function<void()>& thenInIt = {}) {
    db::Query q(&t.db(), &t.tx());
    db::AtomicScope scope(t.tx());
    q.sql().setText("INSERT INTO A VALUES (9, 'half')");
    q.execSQL();
    ISC_STATUS_ARRAY st{};
    isc_rollback_transaction(st, t.tx().nativeHandle());
    if (thenInIt) thenInIt();
}

void useTheTransaction(testsupport::TempDatabase& t) {
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT COUNT(*) FROM A");
    q.open();
}

// The events of a while, long enough for the idle's next look (it looks again every 50 ms while it waits).
void runEventsFor(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

// A harness and a table with one committed row, for the failures of a command that goes on or ends.
class UntoldFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec({"CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))", "COMMIT",
                "INSERT INTO A VALUES (1, 'kept')"});
    }
    // A form of the program that the command shows modally: answered after the events of a while, with
    // nothing told over it.
    ui::Form& notice() {
        auto* form = h.createForm<ui::Form>("NOTICE");
        h.script().expectForm("NOTICE", [this](ui::Form& f) {
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_TRUE(h.driver().errorsShown().isEmpty()) << "told over the form";
            f.setModalResult(1);
        });
        return *form;
    }
    // After the command: the idle's looks, then one box in all.
    void expectToldOnce() {
        runEventsFor(200);
        h.script().verifyDone();
        EXPECT_EQ(h.driver().errorsShown().size(), 1) << h.driver().errorsShown().join("\n").toStdString();
    }

    ui::testing::Harness h;
    testsupport::TempDatabase t;
};

// A form of the program waits for its answer in the event loop at the loop's own level (as MASSAGE_FORM,
// the rate dialog, a picker and the call-up list do): the failure is told once the command that showed the
// form has ended, not over the form.
TEST_F(UntoldFailures, WaitForTheModalFormsAndTheCommandThatShowedThem) {
    ui::Form& form = notice();
    h.script().expectError(kRolledBack);
    ui::dispatch([&] {
        failAnAtomicWrite(t);
        form.showModal();
        QCoreApplication::processEvents();
        EXPECT_TRUE(h.driver().errorsShown().isEmpty()) << "told while the command ran";
    });
    expectToldOnce();
}

// The command that goes on using its transaction after the form raises the failure itself and tells it: it
// is not taken from it over the form, and not told twice.
TEST_F(UntoldFailures, AreLeftToTheRunningCommandThatRaisesThem) {
    ui::Form& form = notice();
    h.script().expectError(kRolledBack);
    bool raised = false;
    ui::dispatch([&] {
        failAnAtomicWrite(t);
        form.showModal();
        try {
            useTheTransaction(t);
        } catch (const db::Error& e) {
            raised = e.rolledBack();
            throw;
        }
    });
    EXPECT_TRUE(raised) << "the command went on as if its work stood";
    expectToldOnce();
}

// A scope undone during the unwinding of a failure (the register's lines on a lost server) is told with the
// failure its catcher tells: one box, and the transaction does not raise it again.
TEST_F(UntoldFailures, ArisingFromTheFailureUnderWayAreToldWithIt) {
    h.script().expectError(QStringLiteral(u"行を保存できませんでした。"));
    ui::dispatch([&] {
        failAnAtomicWrite(t, [] {
            throw std::runtime_error(QStringLiteral(u"行を保存できませんでした。").toStdString());
        });
    });
    expectToldOnce();
    EXPECT_NO_THROW(useTheTransaction(t));
    EXPECT_EQ(t.scalar("SELECT LIST(NAME) FROM A"), "kept");
}

}  // namespace
