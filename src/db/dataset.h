#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "db/field.h"
#include "db/value.h"

namespace db {

class Database;
class DataSource;
class Transaction;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

// Identity of a cached row; 0 is none. Bookmarks die with close().
using Bookmark = uint64_t;

// Rows in a client cache with a cursor, a state and synchronous events. Subclasses fetch and store rows.
class Dataset {
  public:
    using Event = std::function<void(Dataset&)>;

    Dataset(Database* db, Transaction* tx);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    Database* database() const { return db_; }
    void setDatabase(Database* db);
    Transaction* transaction() const { return tx_; }
    void setTransaction(Transaction* tx);

    void open();
    void close();
    bool active() const { return state_ != DatasetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DatasetState state() const { return state_; }
    bool modified() const { return modified_; }
    virtual bool canModify() const { return false; }

    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool isEmpty() const { return bof_ && eof_; }
    int recNo() const;
    void setRecNo(int n);
    // Rows fetched so far.
    int recordCount() const { return static_cast<int>(rows_.size()); }
    // Fetches until at least n rows are cached or the result ends; true when n rows are there.
    bool fetchTo(int n);
    bool fetchedAll() const { return allFetched_; }
    // Reading the result's next row failed since the open (the connection lost): the rows held stay, a
    // control that reads on by itself stops asking, and the open reads the result again.
    bool fetchFailed() const { return fetchFailed_; }

    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);

    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();

    Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;
    // The same for a name written in the code (UTF-8), without making a QString of it.
    Field& fieldByName(const char* name) const;
    Field* findField(const char* name) const;
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int i) const { return *fields_.at(i); }
    // Declared data field (a table selects only declared fields when there are any).
    Field& addField(const QString& name, FieldType type, int size = 0);
    Field& addCalculatedField(const QString& name, FieldType type, int size = 0,
                              const QString& displayFormat = {});
    Field& addLookupField(const QString& name, const QString& keyField, Dataset& lookupDataset,
                          const QString& lookupKeyField, const QString& resultField);

    void disableControls() { ++disabled_; }
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const { return rowOf(b) >= 0; }
    void gotoBookmark(Bookmark b);
    // Negative, zero or positive as a lies before, at or after b in row order (invalid ones last).
    int compareBookmarks(Bookmark a, Bookmark b) const;
    // 1-based row of a bookmark, 0 when it is gone.
    int bookmarkRecNo(Bookmark b) const { return rowOf(b) + 1; }

    // While it lives, fields read row n (1-based) and the cursor cannot move; no event fires.
    class ReadRow {
      public:
        ReadRow(Dataset& ds, int n);
        ~ReadRow();
        ReadRow(const ReadRow&) = delete;
        ReadRow& operator=(const ReadRow&) = delete;

      private:
        Dataset& ds_;
        int saved_;
    };

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeScroll, afterScroll;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event onCalcFields;

    // For the layer: cached statements are dropped (before DDL, on disconnect).
    virtual void releaseStatements(bool idleOnly) = 0;
    const std::vector<DataSource*>& dataSources() const { return sources_; }

  protected:
    struct Row {
        std::vector<Value> values;
        std::vector<Value> key;  // hidden key columns of a table
        QByteArray dbKey;
        Bookmark id = 0;
    };

    // Executes and describes the result; calls addDynamicField()/mapField() for its columns.
    virtual void doOpen() = 0;
    // The next row of the result into row.values (data fields) and row.key; false at its end.
    virtual bool doFetch(Row& row) = 0;
    virtual void doClose() {}
    virtual bool fetchAllAtOpen() const { return false; }
    virtual void doPost(Row& row, const Row* old, bool inserted);
    virtual void doDelete(Row& row);

    Field& addDynamicField(const QString& name, FieldType type, int size, int column);
    std::vector<Field*> dataFields() const;
    Row* currentRow();
    void checkActive() const;
    void requireDatabase() const;
    void fetchAll() { fetchTo(INT32_MAX); }
    Row blankRow() const;
    // The rows held, handed over instead of dropped (by a subclass's doClose, which the close's clearing of
    // the rows follows).
    std::vector<Row> takeRows() { return std::exchange(rows_, {}); }

  private:
    friend class Field;
    friend class DataSource;
    friend class Transaction;
    friend class Database;

    enum class Notice {
        ActiveChanged,
        DataSetChanged,
        RowPosted,
        Scrolled,
        RecordChanged,
        EditingChanged,
        UpdateData
    };
    void notify(Notice n, Field* f = nullptr);
    void settle();
    void navigate(const std::function<void()>& move);
    void checkMovable() const;
    void insertAt(bool append);
    void calculate(int row);
    // The fields numbered in their order; the look-up by name is built again at its next use.
    void indexFields();
    template <class Unit>
    Field* fieldNamed(const Unit* name, qsizetype n) const;
    void writeField(Field& f, const Value& v);
    const Row* readRow() const;
    int rowOf(Bookmark b) const;
    bool fetchOne();
    void clearRows();
    void run(const Event& e) {
        if (e) e(*this);
    }

    Database* db_ = nullptr;
    Transaction* tx_ = nullptr;
    std::vector<std::unique_ptr<Field>> fields_;
    // Each field's name hash and index, sorted; empty until a look-up after the fields changed.
    mutable std::vector<std::pair<size_t, int>> byName_;
    std::vector<Row> rows_;
    std::vector<DataSource*> sources_;
    Row backup_;
    int cur_ = -1;
    int beforeInsertCur_ = -1;
    int calcRow_ = -1;
    int readRow_ = -1;
    DatasetState state_ = DatasetState::Inactive;
    DatasetState stateBeforeCalc_ = DatasetState::Inactive;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool allFetched_ = true;
    bool fetchFailed_ = false;
    int disabled_ = 0;
    bool activeChangedWhileDisabled_ = false;
    uint64_t generation_ = 0;
    Bookmark nextId_ = 1;
    bool idsInRowOrder_ = true;  // rows_ sorted by id: bookmarks are found by binary search
};

}  // namespace db
