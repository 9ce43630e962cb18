#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/dataset.h"
#include "db/statement.h"

namespace db {

// All rows of one table, ordered by its primary key, written back row by row on the table's transaction.
// Without a primary key the rows are identified by RDB$DB_KEY.
class Table : public Dataset {
  public:
    explicit Table(Database* db = nullptr, Transaction* tx = nullptr);
    ~Table() override;

    const QString& tableName() const { return tableName_; }
    void setTableName(const QString& name);
    bool canModify() const override { return true; }
    // An open that follows an earlier one with nothing in between that could change what the select reads
    // (no write of this table that touched a row, no end of a transaction that wrote it, nothing whose
    // tables are unknown, no restart of its snapshot transaction: detail::tableGeneration) takes the rows
    // that open read instead of reading them again; everything else an open does happens as always. Only
    // for a table that no other connection writes to, without triggers, read through plain selects only
    // (no selectable procedures that write).
    void setReuseUnchangedRows(bool on);
    // True while the rows held are the table's rows: read by its last open and written since only by its own
    // posts and deletes (detail::tableGeneration moved by nothing else), or as keepRowsInStep says.
    bool rowsInStep() const;
    // The caller's statements since rowsInStep() last said true wrote only rows that the table has posted
    // whole since, with the values it holds: the rows held are still the table's.
    void keepRowsInStep();
    // A close that keeps the rows the table holds for openKeepingRowsBelow when they are the table's rows
    // (rowsInStep) and the current row holds no change of an edit. Otherwise, and for a table whose key is
    // not one whole-number field, a plain close.
    void closeKeepingRows();
    // An open that takes the rows kept by closeKeepingRows whose key is below `key` instead of reading them
    // again and reads only the rows from the key on ("where key >= ?"); everything else an open does happens
    // as always. The caller answers for nothing having written a row below the key since that close, and,
    // as for the row reuse, for no other connection writing the table. Without kept rows a plain open; the
    // kept rows go either way, as they do with any other open or close.
    void openKeepingRowsBelow(int64_t key);
    void releaseStatements(bool idleOnly) override;

  protected:
    void doOpen() override;
    bool doFetch(Row& row) override;
    void doClose() override;
    bool fetchAllAtOpen() const override { return true; }
    void doPost(Row& row, const Row* old, bool inserted) override;
    void doDelete(Row& row) override;

  private:
    struct KeyColumn {
        QString column;
        int field = -1;   // index of a visible field holding it, else hidden
        int hidden = -1;  // index into Row::key
    };
    detail::Statement& stmt(std::unique_ptr<detail::Statement>& s);
    QStringList fetchNames(const QString& sql, const QString& relation);
    QString whereKey() const;
    void bindKey(const Row& row, std::vector<detail::BindValue>& values) const;
    void runWrite(std::unique_ptr<detail::Statement>& s, const QString& sql,
                  const std::vector<detail::BindValue>& values, const std::vector<QString>& labels);

    QString tableName_;
    QString relation_;                // as the engine stores it
    std::vector<QString> columnOf_;   // column of each data field, by field index
    std::vector<KeyColumn> key_;      // empty: RDB$DB_KEY
    std::vector<int> hiddenColumns_;  // result columns of hidden key values
    // Each data field's index and its result column, and the buffer a row is fetched into: a fetch walks
    // no field list and allocates no buffer of its own.
    std::vector<std::pair<int, int>> fetchInto_;
    std::vector<detail::BindValue> fetched_;
    int dbKeyColumn_ = -1;
    std::unique_ptr<detail::Statement> select_, insert_, update_, delete_;
    // The insert and the update of a row of the fields an open selected, and the labels of their values:
    // made at the first post after the open.
    struct WriteTexts {
        QString insert, update;
        bool returns = false;  // the insert returns the row's key
        std::vector<QString> labels;
    };
    std::optional<WriteTexts> writeTexts_;
    const WriteTexts& writeTexts();
    unsigned int* stmtDb_ = nullptr;
    // The relation's columns and primary key as last read from the engine, kept with the statements: a
    // schema change through this connection releases both (an open table reads them again).
    struct Names {
        QString relation;
        QStringList columns, primaryKey;
    };
    std::optional<Names> names_;
    // The last complete read: the data generation it was read at and, once the close parked them, its rows
    // (held once: the dataset's own rows while it is open, taken back by an open that replays them).
    struct Read {
        uint64_t generation = 0;      // detail::tableGeneration
        unsigned long long snapshot = 0;  // the transaction's snapshotGeneration
        std::vector<Row> rows;
        bool complete = false;
    };
    bool reuse_ = false;
    Read read_;
    size_t replayed_ = 0;
    bool replaying_ = false;
    // Whether the rows held are the table's rows as of the stamp `heldGeneration_` (closeKeepingRows).
    bool rowsHeld_ = false;
    uint64_t heldGeneration_ = 0;
    int singleWholeKeyField() const;
    // The rows a close kept, the select they were read with, and, while an open takes them, the next one.
    struct Kept {
        std::vector<Row> rows;
        QString select;
        int keyField = -1;
    };
    std::optional<Kept> kept_;
    bool keepAtClose_ = false;
    std::optional<int64_t> keepBelow_;
    std::vector<Row> keptRows_;
    size_t keptNext_ = 0;
    // The select of the rows from a key on, and whether the open in progress reads through it.
    std::unique_ptr<detail::Statement> selectFrom_;
    bool readingFrom_ = false;
    // The kept rows below the key into keptRows_, in the key's order; false when they are not in it.
    bool takeKeptRows(Kept& kept, int64_t below);
};

}  // namespace db
