#pragma once

// One DSQL statement on one attachment: prepare once per text, typed binding, cursor fetch. Private to
// src/db.

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QString>

#include "db/error.h"
#include "db/value.h"

namespace db {
class Database;
class Transaction;
}

namespace db::detail {

// Values as they go to and come from the engine; octet strings (RDB$DB_KEY) stay bytes.
using BindValue = std::variant<std::monostate, int64_t, double, QString, text::DateTime, QByteArray>;

// Counts everything that can change what a select reads in this process: every execute but a plain
// select's, every transaction start and end, every statement run immediately (savepoints). Each change is
// made through one connection and counts for its database's file as well.
uint64_t dataGeneration();
uint64_t dataGeneration(const Database& db);
void dataMayHaveChanged(const Database* db);
// The place of the file's count, the same for every connection to one local file (connections to a server
// share one): taken when a connection is made, released when it ends.
unsigned takeFileSlot(const QString& attachName, bool remote);
void releaseFileSlot(unsigned slot);

// The same for one table's rows, as a table's row reuse needs it: a stamp that changes with every insert,
// update or delete that names the table and touches a row (or fails), with the end of a transaction that
// wrote it (its commit makes the rows visible to the other transactions, a rollback takes them back), and
// with everything whose tables are not known (any other statement but a plain select, a statement run
// immediately but a savepoint's). A reader in a snapshot transaction also reads again after its restart
// (Transaction::snapshotGeneration). tr is the native handle of the transaction the write ran in. Safe from
// any thread.
uint64_t tableGeneration(const QString& relation);
void tableWritten(unsigned int tr, const QString& relation);
// The tables the transaction wrote since it last ended change; forget: they were committed or rolled back
// (a rollback to a savepoint keeps them).
void transactionWritesEnded(unsigned int tr, bool forget = true);
void anyTableMayHaveChanged();
// A commit or rollback of the transaction tr on db, for both counts above.
void transactionEnds(const Database* db, unsigned int tr);
// The table an INSERT, UPDATE or DELETE text writes, as the engine stores its name; empty when the text is
// not one of these plain forms.
QString writtenTable(const QString& text);

Value toValue(const BindValue& b);
BindValue toBind(const Value& v);

class Statement;
// A statement that may have written ran on tx with these values (a plain select's run is passed over):
// kept until the transaction's next commit, to be run again after a commit that failed
// (Transaction::failCommit). `key` is the RDB$DB_KEY an insert returned.
void noteWrite(Transaction& tx, Statement& st, const std::vector<BindValue>& values,
               const QByteArray& key = {});

struct Column {
    QString name;  // alias as the result names it
    QString field;
    QString relation;
    FieldType type = FieldType::String;
    int size = 0;  // characters of a text column
};

class Statement {
  public:
    // owner, when given, names the database in the error of a lost connection.
    explicit Statement(unsigned int* db, const Database* owner = nullptr);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares unless this text is the one already prepared; true when a prepare happened.
    bool prepare(unsigned int* tr, const QString& text);
    void free();
    bool prepared() const { return handle_ != 0; }
    const QString& text() const { return text_; }

    int type() const { return type_; }
    bool returnsRows() const;
    bool isDdl() const;
    bool isTransactionControl() const;
    const std::vector<Column>& columns() const { return columns_; }
    int inputCount() const;

    // labels name each parameter ("Parameter 'X'", "Field 'X'") in an error about its value.
    void execute(unsigned int* tr, const std::vector<BindValue>& params,
                 const std::vector<QString>& labels = {});
    // Next row of the open cursor (or the single row of a statement with outputs); false at the end.
    bool fetch(std::vector<BindValue>& row);
    void closeCursor();
    bool cursorOpen() const { return cursorOpen_ || singletonReady_; }
    int64_t rowsAffected();

  private:
    Error withFailedValue(const Error& e, const std::vector<BindValue>& params,
                          const std::vector<QString>& labels) const;
    struct Impl;
    unsigned int* db_;
    const Database* owner_;
    unsigned int handle_ = 0;
    unsigned int* tr_ = nullptr;
    QString text_;
    int type_ = 0;
    bool cursorOpen_ = false;
    bool singletonReady_ = false;
    std::vector<Column> columns_;
    QString written_;  // the table an insert, update or delete writes (empty: not known)
    int64_t affected_ = -1;  // rows the last insert, update or delete touched; -1 when not read yet
    std::unique_ptr<Impl> impl_;
};

}  // namespace db::detail
