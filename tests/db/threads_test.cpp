// Connections used on threads of their own at the same time: each thread has its database, transaction and
// queries; what the layer shares between them (the call counters, the data generation) counts every call.
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "db/engine_calls.h"
#include "db/query.h"
#include "support/temp_database.h"

namespace {

struct Counts {
    db::EngineCalls calls;
    uint64_t generation = 0;
};

Counts countsNow() { return {db::engineCalls(), db::dataGeneration()}; }

Counts operator-(const Counts& a, const Counts& b) {
    return {{a.calls.prepares - b.calls.prepares, a.calls.executes - b.calls.executes,
             a.calls.fetches - b.calls.fetches, a.calls.commits - b.calls.commits},
            a.generation - b.generation};
}

// One connection's work on a database of its own: lines inserted one by one, then read back, each line many
// times over (fetches are the calls that come fastest), after beforeReading(). Returns what was read wrong
// ("" when all was right).
QString work(int lines, const std::function<void()>& beforeReading) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), PRICE DOUBLE PRECISION)");
    db::Query insert(&t.db(), &t.tx());
    insert.sql().setText("INSERT INTO L (ID, NAME, PRICE) VALUES (:id, :name, :price)");
    for (int i = 1; i <= lines; ++i) {
        insert.paramByName("id").setInteger(i);
        insert.paramByName("name").setString(QStringLiteral(u"鉄筋工事 %1").arg(i));
        insert.paramByName("price").setFloat(i * 1.5);
        insert.execSQL();
    }
    t.tx().commit();
    beforeReading();
    constexpr int kCopies = 25;
    db::Query read(&t.db(), &t.tx());
    read.setUnidirectional(true);
    read.sql().setText(QStringLiteral("SELECT a.ID, a.NAME, a.PRICE FROM L a JOIN L b ON b.ID <= %1 "
                                      "ORDER BY a.ID, b.ID")
                           .arg(kCopies));
    for (int pass = 0; pass < 2; ++pass) {
        read.open();
        int at = 0;
        for (; !read.eof(); read.next(), ++at) {
            const int id = at / kCopies + 1;
            if (read.field(0).asInteger() != id ||
                read.field(1).asString() != QStringLiteral(u"鉄筋工事 %1").arg(id) ||
                read.field(2).asFloat() != id * 1.5)
                return QStringLiteral("line %1 read as %2").arg(id).arg(read.field(1).asString());
        }
        if (at != lines * kCopies) return QStringLiteral("%1 rows read").arg(at);
        read.close();
        t.tx().commit();
    }
    return {};
}

TEST(ConnectionThreads, TwoConnectionsOnTwoThreadsAtOnceCountEveryCall) {
    constexpr int kLines = 2000;
    // The same work alone on this thread: what each thread adds to the counters.
    const Counts beforeAlone = countsNow();
    ASSERT_EQ(work(kLines, [] {}), QString());
    const Counts alone = countsNow() - beforeAlone;
    ASSERT_GT(alone.calls.fetches, 50 * kLines);

    constexpr int kThreads = 2;
    std::vector<QString> wrong(kThreads);
    std::latch start(kThreads), reading(kThreads);
    const Counts before = countsNow();
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n)
        threads.emplace_back([&, n] {
            start.arrive_and_wait();
            bool arrived = false;
            try {
                wrong[n] = work(kLines, [&] {
                    arrived = true;
                    reading.arrive_and_wait();
                });
            } catch (const std::exception& e) {
                wrong[n] = QString::fromUtf8(e.what());
                if (!arrived) reading.count_down();  // the other thread reads on
            }
        });
    for (std::thread& t : threads) t.join();
    const Counts both = countsNow() - before;

    for (int n = 0; n < kThreads; ++n) EXPECT_EQ(wrong[n], QString()) << "thread " << n;
    EXPECT_EQ(both.calls.prepares, kThreads * alone.calls.prepares);
    EXPECT_EQ(both.calls.executes, kThreads * alone.calls.executes);
    EXPECT_EQ(both.calls.fetches, kThreads * alone.calls.fetches);
    EXPECT_EQ(both.calls.commits, kThreads * alone.calls.commits);
    EXPECT_EQ(both.generation, kThreads * alone.generation);
}

}  // namespace
