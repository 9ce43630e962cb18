// The register's store: the header and the lines of the estimate as one new version on the shared
// database, written whole or not at all; then the cover text file, the local copy and the purge of old
// versions.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <iterator>
#include <set>
#include <vector>

#include <QScopeGuard>

#include "common/message_form.h"
#include "common/number_text.h"
#include "cover/cover_amounts.h"
#include "cover/cover_globals.h"
#include "cover/cover_record.h"
#include "db/field.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "exchange/cover_text_block.h"
#include "os/atomic_file.h"
#include "os/date_time.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "store/line_progress.h"
#include "store/local_copy.h"
#include "store/register_lines.h"
#include "store/store_globals.h"
#include "store/working_lines.h"
#include "ui/error_text.h"

namespace {

void run(db::Query& q, const QString& text) {
    q.close();
    q.sql().setText(text);
    q.execSQL();
}

// The columns of a stored line copied as they stand; M_NO, G_MODE, CNT and PC_NAME are the register's own.
const char* const kLineColumns[] = {"L_kubun", "M_kubun", "S_kubun",  "BL_kubun", "BM_kubun", "BS_kubun",
                                    "NAME01",  "NAME02",  "NAME03",   "B_CD",     "TAN",      "J_KAZU",
                                    "M_KAZU",  "KIN_01",  "KIN_02",   "KIN_03",   "KIN_04",   "KAMOKU",
                                    "S_CD",    "KU_S_KETA", "KU_TAX", "e_date01", "E_DATE02", "E_DATE03",
                                    "KEISAN_2"};

// M_2X rebuilt with the lines reachable from a summary line: the summary lines, the breakdown lines of an
// existing summary line, the detail lines of a breakdown line taken. Each working line goes in at most once,
// also when two summary lines share an L_KUBUN.
void rebuildStoredLines(db::Query& local) {
    db::AtomicScope scope(*local.transaction());
    run(local, QStringLiteral("Delete from M_2X"));
    run(local, QStringLiteral("Insert into M_2X select * from M_2W where L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0"));
    run(local, QStringLiteral("Insert into M_2X select a.* from M_2W a join (select distinct L_KUBUN from M_2X) b"
                              " on a.L_KUBUN=b.L_KUBUN where a.L_KUBUN>0 and a.M_KUBUN>0 and a.S_KUBUN=0"));
    run(local, QStringLiteral("Insert into M_2X select a.* from M_2W a join (select distinct L_KUBUN,M_KUBUN from "
                              "M_2X where M_KUBUN>0) b on a.L_KUBUN=b.L_KUBUN and a.M_KUBUN=b.M_KUBUN"
                              " where a.L_KUBUN>0 and a.M_KUBUN>0 and a.S_KUBUN>0"));
    scope.commit();
}

// A stored line: G_MODE's group number, the copied columns, then the working line's own CNT (which gives
// the order; the stored CNT is the line's place in it).
using LineValues = std::vector<db::Value>;
constexpr size_t kCopied = std::size(kLineColumns);

// The stored order: CNT, BL_kubun, BM_kubun, L_KUBUN, M_KUBUN; lines that tie on all five keep the order
// they come in.
const char* const kOrderColumns[] = {"CNT", "BL_kubun", "BM_kubun", "L_KUBUN", "M_KUBUN"};

void sortForStore(std::vector<LineValues>& lines) {
    static const auto at = [] {
        std::array<size_t, 5> out{};
        for (size_t k = 1; k < out.size(); ++k)
            out[k] = 1 + size_t(std::find_if(std::begin(kLineColumns), std::end(kLineColumns),
                                             [&](const char* c) { return qstricmp(c, kOrderColumns[k]) == 0; }) -
                                std::begin(kLineColumns));
        out[0] = 1 + kCopied;
        return out;
    }();
    std::stable_sort(lines.begin(), lines.end(), [](const LineValues& a, const LineValues& b) {
        for (size_t k : at)
            if (const int c = store::compareValues(a[k], b[k])) return c < 0;
        return false;
    });
}

LineValues lineValues(const db::Value& mode, const std::vector<const db::Value*>& copied, const db::Value& cnt) {
    LineValues v;
    v.reserve(kCopied + 2);
    v.push_back(int64_t(text::toIntDef(db::valueToString(mode), 0)));
    for (const db::Value* c : copied) v.push_back(*c);
    v.push_back(cnt);
    return v;
}

// The lines M_2X is rebuilt with, taken from the working lines as they stand in memory, in the order the
// rebuild puts them in (summary, breakdown, detail lines, each in the table's order), then sorted for the
// store.
std::vector<LineValues> storedLines(const store::WorkingLines& working) {
    const int l = working.column("L_KUBUN"), m = working.column("M_KUBUN"), s = working.column("S_KUBUN");
    std::vector<int> at;
    for (const char* name : kLineColumns) at.push_back(working.column(name));
    const int mode = working.column("G_MODE"), cnt = working.column("CNT");
    std::set<double> summaries;
    std::set<std::pair<double, double>> breakdowns;
    std::vector<int> taken[3];
    auto levelOf = [&](const std::vector<db::Value>& r) {
        const std::optional<double> lv = store::numberOf(r[size_t(l)]), mv = store::numberOf(r[size_t(m)]),
                                    sv = store::numberOf(r[size_t(s)]);
        if (!lv || !mv || !sv || *lv <= 0) return -1;
        if (*mv == 0 && *sv == 0) return 0;
        if (*mv > 0 && *sv == 0) return 1;
        if (*mv > 0 && *sv > 0) return 2;
        return -1;
    };
    for (size_t i = 0; i < working.rows.size(); ++i) {
        const int level = levelOf(working.rows[i]);
        if (level == 0) summaries.insert(*store::numberOf(working.rows[i][size_t(l)]));
        if (level >= 0) taken[level].push_back(int(i));
    }
    std::vector<int> rows = taken[0];
    for (int i : taken[1]) {
        const auto& r = working.rows[size_t(i)];
        if (!summaries.count(*store::numberOf(r[size_t(l)]))) continue;
        rows.push_back(i);
        breakdowns.insert({*store::numberOf(r[size_t(l)]), *store::numberOf(r[size_t(m)])});
    }
    for (int i : taken[2]) {
        const auto& r = working.rows[size_t(i)];
        if (breakdowns.count({*store::numberOf(r[size_t(l)]), *store::numberOf(r[size_t(m)])})) rows.push_back(i);
    }
    std::vector<LineValues> out;
    out.reserve(rows.size());
    std::vector<const db::Value*> copied(kCopied);
    for (int i : rows) {
        const auto& r = working.rows[size_t(i)];
        for (size_t k = 0; k < kCopied; ++k) copied[k] = &r[size_t(at[k])];
        out.push_back(lineValues(r[size_t(mode)], copied, r[size_t(cnt)]));
    }
    sortForStore(out);
    return out;
}

// The same from the rows of M_2X in the dataset, in their order there, sorted for the store.
std::vector<LineValues> storedLines(db::Dataset& rows) {
    rows.fetchTo(INT32_MAX);
    std::vector<const db::Field*> fields;
    for (const char* name : kLineColumns) fields.push_back(&rows.fieldByName(QString::fromLatin1(name)));
    const db::Field& mode = rows.fieldByName(QStringLiteral("G_MODE"));
    const db::Field& cnt = rows.fieldByName(QStringLiteral("CNT"));
    std::vector<LineValues> out;
    out.reserve(size_t(rows.recordCount()));
    std::vector<db::Value> values(kCopied);
    std::vector<const db::Value*> copied(kCopied);
    for (int i = 1; i <= rows.recordCount(); ++i) {
        const db::Dataset::ReadRow row(rows, i);
        for (size_t k = 0; k < kCopied; ++k) {
            values[k] = fields[k]->value();
            copied[k] = &values[k];
        }
        out.push_back(lineValues(mode.value(), copied, cnt.value()));
    }
    sortForStore(out);
    return out;
}

// Whether two sets of lines, each sorted for the store, hold the same lines.
bool sameLines(const std::vector<LineValues>& a, const std::vector<LineValues>& b) {
    if (a.size() != b.size()) return false;
    auto compare = [](const LineValues& x, const LineValues& y) {
        for (size_t k = 0; k < x.size(); ++k)
            if (const int c = store::compareValues(x[k], y[k])) return c;
        return 0;
    };
    auto same = [&](const LineValues& x, const LineValues& y) { return compare(x, y) == 0; };
    if (std::equal(a.begin(), a.end(), b.begin(), same)) return true;
    // Lines that tie on the store order may come in another order.
    auto less = [&](const LineValues& x, const LineValues& y) { return compare(x, y) < 0; };
    std::vector<LineValues> x = a, y = b;
    std::sort(x.begin(), x.end(), less);
    std::sort(y.begin(), y.end(), less);
    return std::equal(x.begin(), x.end(), y.begin(), same);
}

// Tells the thread storing the lines whether to commit them, once; later answers are ignored.
class CommitDecision {
  public:
    std::future<bool> future() { return promise_.get_future(); }
    void tell(bool commit) {
        if (told_) return;
        told_ = true;
        promise_.set_value(commit);
    }

  private:
    std::promise<bool> promise_;
    bool told_ = false;
};

// The header and the older versions' stamp of one registration, on the shared transaction in an atomic
// scope, and the insert of its lines prepared.
class SharedVersion {
  public:
    SharedVersion(db::Query& q, int number, bool replaceHeader, const std::vector<cover::RecordValue>& header)
        : q_(q), scope_(*q.transaction()) {
        if (replaceHeader) run(q, QStringLiteral("DELETE FROM DAT_MITUMORI_H where M_NO=") + QString::number(number));
        cover::insertRecord(q, QStringLiteral("DAT_MITUMORI_H"), header);
        q.close();
        q.sql().setText(QStringLiteral("UPDATE DAT_MITUMORI_M set E_DATE04=:E_DATE04 where M_NO=") +
                        QString::number(number));
        q.paramByName(QStringLiteral("E_DATE04")).setDate(text::DateTime::today());
        q.execSQL();

        QStringList columns{QStringLiteral("M_NO"), QStringLiteral("PC_NAME"), QStringLiteral("G_MODE")};
        for (const char* name : kLineColumns) columns << QString::fromLatin1(name);
        columns << QStringLiteral("CNT");
        q.close();
        q.sql().setText(QStringLiteral("INSERT INTO DAT_MITUMORI_M (") + columns.join(u',') +
                        QStringLiteral(") values (:") + columns.join(QStringLiteral(",:")) + u')');
        q.paramByName(QStringLiteral("M_NO")).setInteger(number);
        q.paramByName(QStringLiteral("PC_NAME")).setString(gPcName);
        for (qsizetype k = 2; k < columns.size(); ++k) params_.push_back(&q.paramByName(columns[k]));
    }

    // Inserts the lines in their order, CNT 1..n; `done` counts the lines inserted. Touches only this
    // registration's query, so it may run on a thread of its own while the caller waits to commit.
    void insert(const std::vector<LineValues>& lines, std::atomic<int>& done) {
        int k = 0;
        for (const LineValues& line : lines) {
            for (size_t i = 0; i + 1 < line.size(); ++i) params_[i]->setValue(line[i]);
            params_.back()->setInteger(++k);
            q_.execSQL();
            done.store(k, std::memory_order_relaxed);
        }
    }

    void commit() {
        scope_.commit();
        q_.close();
    }

  private:
    db::Query& q_;
    db::AtomicScope scope_;
    std::vector<db::Param*> params_;  // G_MODE, the copied columns, CNT
};

}  // namespace

std::vector<cover::RecordValue> TForm1::headerValues(int number, double coverDate) {
    // The rate and the amounts as shown, read before the rounding box is applied.
    std::vector<cover::RecordValue> values = coverRecordValues(TextToNumber(E_ZEI_RITU->text()));
    values.front().value = int64_t(number);
    if (const std::optional<int> rounding = cover::taxRoundingOf(ComboBox3->text())) gTaxRounding = *rounding;
    values.push_back({QStringLiteral("CD_SITEN"), branchCode(), E_KUBUN11});
    values.push_back({QStringLiteral("KU_TAX_K"), int64_t(gTaxRounding)});
    values.push_back({QStringLiteral("E_DATE02"), text::DateTime::now()});
    values.push_back({QStringLiteral("E_DATE03"), cover::dayValue(text::DateTime(coverDate))});
    values.push_back({QStringLiteral("PC_NAME"), gPcName});
    values.push_back({QStringLiteral("KU_ROCK"), int64_t(1)});
    return values;
}

int TForm1::writeSharedVersion(int overwriteNumber, double coverDate, const store::RegisterLines& work,
                               store::LocalCopy& copy) {
    const std::vector<LineValues> lines = storedLines(work.lines);
    db::Query& q = *DM2->IBQ_touroku;
    int number = overwriteNumber;
    if (number == 0) {
        q.close();
        q.sql().setText(QStringLiteral("select gen_id(MITUMORI_H_ID,1) as M_NO from rdb$database"));
        q.open();
        number = q.fieldByName(QStringLiteral("M_NO")).wholeNumber();
        q.close();
    }
    db::Query& file = *DM2->IBQ_FB2;
    std::vector<LineValues> inTheFile;
    bool asInTheFile = false;
    {
        // Header, the stamp on the older versions and the new lines are committed together: a failure
        // anywhere leaves the version stored before live.
        SharedVersion version(q, number, overwriteNumber != 0, headerValues(number, coverDate));
        store::Progress progress(*ProgressBar1, int(lines.size()));
        std::atomic<int> done{0};
        // The lines go in on a thread of their own while this one stores the subtotal groups and writes M_2X
        // and "..\LOCAL\MITU.CSV", a third one writes the lines file and a fourth the local copy's lines;
        // each that touches a database has a connection of its own. The futures wait for their threads
        // however this block is left.
        CommitDecision decision;
        std::future<bool> decided = decision.future();
        std::future<void> inserting = std::async(std::launch::async, [&] {
            version.insert(lines, done);
            if (decided.get()) version.commit();
        });
        // Leaving early tells the thread not to commit, before the future waits for it.
        const auto undecided = qScopeGuard([&] { decision.tell(false); });
        store::storeSubtotals(*DM2->IBQ_touroku2, work.subtotals);
        useRegistrationFileSettings();
        std::future<void> linesFile = std::async(std::launch::async, [&] { store::writeLinesFile(work); });
        rebuildStoredLines(*DM2->IBQ_touroku2);
        std::future<void> copying = std::async(std::launch::async, [&] { copy.begin(number); });
        file.close();
        file.sql().setText(QStringLiteral("SELECT * FROM M_2X"));
        file.open();
        os::setCurrentDir(gCurrentDir);
        exportRegistrationFile(file, *DBGrid_FB2, *DS_FB2, QStringLiteral("..\\LOCAL\\MITU.CSV"));
        os::setCurrentDir(gCurrentDir);
        inTheFile = storedLines(file);
        asInTheFile = sameLines(lines, inTheFile);
        decision.tell(asInTheFile);
        linesFile.get();
        copying.get();
        while (inserting.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            progress.at(done.load(std::memory_order_relaxed));
        inserting.get();
        progress.at(int(lines.size()));
    }
    if (!asInTheFile) {
        // The working lines read in memory came out otherwise than M_2X: the lines of M_2X are stored, as
        // they stand in the file.
        SharedVersion version(q, number, true, headerValues(number, coverDate));
        store::Progress progress(*ProgressBar1, int(inTheFile.size()));
        std::atomic<int> done{0};
        version.insert(inTheFile, done);
        version.commit();
    }
    file.close();
    return number;
}

void TForm1::storeRegistration(int overwriteNumber, double coverDate, const store::RegisterLines& work) {
    store::LocalCopy copy(*IBDatabase2, IBTransaction2->params());
    int number = 0;
    try {
        number = writeSharedVersion(overwriteNumber, coverDate, work, copy);
    } catch (const std::exception& e) {
        DM2->IBQ_FB2->close();
        DM2->IBQ_touroku->close();
        copy.abandon();
        showRegisterFailure(e);
        return;
    }
    E_MITU_NO->setText(QString::number(number));
    ComboBox2->setItemIndex(1);
    ComboBox2->setFontColor(ui::colors::Red);
    // With the tax in the unit prices the stored rate is the one shown; the cover then shows 0.
    if (cover::taxRoundingOf(ComboBox3->text()) == cover::kTaxInUnitPrices) E_ZEI_RITU->setText(QStringLiteral("0"));
    writeCoverTextFile();

    gNoRecalc = 0;
    showMessageBox(0, QStringLiteral(u"登録しました。"));
    gEstimateSaved = 1;
    gSessionHandedOver = 0;
    gRegisterFailed = 0;
    TUKI01->setFocus();
    NEN01->setFocus();

    // The local header is the cover as it stands now.
    copy.finish(number, headerValues(number, coverDate));
    if (!copy.failure().isEmpty()) {
        showMessageBox(0, QStringLiteral(u"見積は登録しましたが、この端末の控えを保存できませんでした。\r\n") +
                              copy.failure());
        return;
    }
    try {
        purgeOldVersions();
    } catch (const std::exception& e) {
        showMessageBox(0, QStringLiteral(u"見積は登録しましたが、古い版の削除ができませんでした。\r\n") +
                              ui::errorMessage(e));
    }
}

void TForm1::showRegisterFailure(const std::exception& e) {
    showMessageBox(0, QStringLiteral(u"見積を登録できませんでした。登録済みの見積はそのままです。\r\n") +
                          ui::errorMessage(e));
}

void TForm1::writeCoverTextFile() {
    try {
        os::setCurrentDir(gCurrentDir);
        os::forceDirectories(gCurrentDir + QStringLiteral("\\..\\MITUMORI"));
        os::forceDirectories(gCurrentDir + QStringLiteral("\\..\\local\\TENSOU"));
        os::forceDirectories(gCurrentDir + QStringLiteral("\\..\\local"));
        os::setCurrentDir(gCurrentDir);
        os::deleteMatching(QStringLiteral("..\\LOCAL\\TENSOU*"));
        os::deleteMatching(QStringLiteral("..\\LOCAL\\TENSOU\\TENSOU*"));
        text::LineList(exchange::CoverTextBlock(*this))
            .save(QStringLiteral("..\\local\\TENSOU_H.DFM"), os::kEstimateDataMode);
    } catch (const std::exception&) {
        // The cover text file is for other programs only: the registration stands without it.
    }
    os::setCurrentDir(gCurrentDir);
}

namespace store {

LocalCopy::LocalCopy(const db::Database& working, const QStringList& transactionParams)
    : tx_(&db_), q_(&db_, &tx_) {
    db_.setParams(working.params());
    db_.setDatabaseName(working.attachName());
    tx_.setParams(transactionParams);
}

void LocalCopy::begin(int number) {
    const QString n = QString::number(number);
    try {
        db_.connect();
        scope_.emplace(tx_);
        run(q_, QStringLiteral("delete from DAT_MITUMORI_M where M_NO=") + n);
        // Lines that carry the number already (an overwrite) are not written again.
        run(q_, QStringLiteral("UPDATE M_2W set M_NO=") + n + QStringLiteral(" where M_NO is distinct from ") + n);
        run(q_, QStringLiteral("Insert into DAT_MITUMORI_M Select * from M_2W"));
        q_.close();
    } catch (const std::exception&) {
        fail();
    }
}

void LocalCopy::finish(int number, const std::vector<cover::RecordValue>& header) {
    if (!scope_) return;
    try {
        run(q_, QStringLiteral("DELETE FROM DAT_MITUMORI_H where M_NO=") + QString::number(number));
        cover::insertRecord(q_, QStringLiteral("DAT_MITUMORI_H"), header);
        scope_->commit();
        scope_.reset();
        q_.close();
        db_.disconnect();
    } catch (const std::exception&) {
        fail();
    }
}

void LocalCopy::abandon() {
    try {
        scope_.reset();
        q_.close();
        db_.disconnect();
    } catch (const std::exception&) {
        // The copy's connection could not be ended; nothing of the copy was committed (a scope that could not
        // be undone has rolled its transaction back whole), and the failure is kept for failure().
        if (!failure_) failure_ = std::current_exception();
    }
}

void LocalCopy::fail() {
    if (!failure_) failure_ = std::current_exception();
    abandon();
}

QString LocalCopy::failure() const {
    if (!failure_) return {};
    try {
        std::rethrow_exception(failure_);
    } catch (const std::exception& e) {
        return ui::errorMessage(e);
    }
}

}  // namespace store

void TForm1::purgeOldVersions() {
    db::Query& q = *DM2->IBQ_touroku;
    db::AtomicScope scope(*q.transaction());
    q.close();
    q.sql().setText(QStringLiteral("Delete from DAT_MITUMORI_M where E_DATE04<=:E_DATE04"));
    q.paramByName(QStringLiteral("E_DATE04")).setDate(text::DateTime(text::DateTime::today().value() - 365));
    q.execSQL();
    scope.commit();
    q.close();
}
