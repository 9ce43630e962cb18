#include "db/table.h"

#include "db/database.h"
#include "db/error.h"
#include "db/transaction.h"

namespace db {

namespace {

QString quoted(const QString& name) { return '"' + QString(name).replace("\"", "\"\"") + '"'; }

QString quotedList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << quoted(n);
    return q.join(", ");
}

// Unquoted names are upper-cased as the engine does.
QString engineName(const QString& name) {
    QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith('"') && t.endsWith('"'))
        return t.mid(1, t.size() - 2).replace("\"\"", "\"");
    return t.toUpper();
}

const char* const kColumnsSql =
    "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION";
const char* const kPrimaryKeySql =
    "SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = "
    "c.RDB$INDEX_NAME WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY "
    "s.RDB$FIELD_POSITION";

}  // namespace

Table::Table(Database* db, Transaction* tx) : Dataset(db, tx) {}

Table::~Table() = default;

void Table::setTableName(const QString& name) {
    if (name == tableName_) return;
    close();
    tableName_ = name;
}

detail::Statement& Table::stmt(std::unique_ptr<detail::Statement>& s) {
    unsigned int* db = database()->nativeHandle();
    if (stmtDb_ != db) {
        select_.reset();
        selectFrom_.reset();
        insert_.reset();
        update_.reset();
        delete_.reset();
        stmtDb_ = db;
    }
    if (!s) s = std::make_unique<detail::Statement>(db, database());
    return *s;
}

QStringList Table::fetchNames(const QString& sql, const QString& relation) {
    detail::Statement st(database()->nativeHandle(), database());
    st.prepare(transaction()->nativeHandle(), sql);
    st.execute(transaction()->nativeHandle(), {relation});
    QStringList names;
    std::vector<detail::BindValue> row;
    while (st.fetch(row)) names << std::get<QString>(row[0]).trimmed();
    return names;
}

void Table::doOpen() {
    requireDatabase();
    transaction()->ensureActive();
    relation_ = engineName(tableName_);
    if (stmtDb_ != database()->nativeHandle() || !names_ || names_->relation != relation_) {
        names_.reset();
        Names read{relation_, fetchNames(kColumnsSql, relation_), {}};
        if (read.columns.isEmpty()) throw Error(QStringLiteral("Table '%1' not found").arg(tableName_));
        read.primaryKey = fetchNames(kPrimaryKeySql, relation_);
        names_ = std::move(read);
    }
    const QStringList& columns = names_->columns;
    const QStringList& primaryKey = names_->primaryKey;

    std::vector<Field*> declared = dataFields();
    QStringList selected;
    if (declared.empty()) {
        selected = columns;
    } else {
        for (Field* f : declared) {
            QString want = engineName(f->fieldName());
            QString found;
            for (const QString& c : columns)
                if (c == want || c.compare(f->fieldName(), Qt::CaseInsensitive) == 0) found = c;
            if (found.isEmpty()) throw Error(QStringLiteral("Field '%1' not found").arg(f->fieldName()));
            selected << found;
        }
    }

    QString list = quotedList(selected);
    int next = static_cast<int>(selected.size());
    key_.clear();
    hiddenColumns_.clear();
    dbKeyColumn_ = -1;
    for (const QString& k : primaryKey) {
        KeyColumn kc{k, -1, -1};
        if (!selected.contains(k)) {
            list += ", " + quoted(k);
            kc.hidden = static_cast<int>(hiddenColumns_.size());
            hiddenColumns_.push_back(next++);
        }
        key_.push_back(kc);
    }
    if (primaryKey.isEmpty()) {
        list += ", RDB$DB_KEY";
        dbKeyColumn_ = next++;
    }
    const QString from = "SELECT " + list + " FROM " + quoted(relation_);
    QString sql = from;
    if (!primaryKey.isEmpty()) sql += " ORDER BY " + quotedList(primaryKey);

    detail::Statement& st = stmt(select_);
    st.prepare(transaction()->nativeHandle(), sql);
    const auto& cols = st.columns();
    if (declared.empty()) {
        for (int i = 0; i < static_cast<int>(selected.size()); ++i)
            addDynamicField(selected[i], cols[i].type, cols[i].size, i);
    } else {
        for (int i = 0; i < static_cast<int>(declared.size()); ++i) {
            declared[i]->column_ = i;
            declared[i]->type_ = cols[i].type;
        }
    }
    columnOf_.assign(fieldCount(), QString());
    writeTexts_.reset();
    fetchInto_.clear();
    for (Field* f : dataFields()) {
        columnOf_[f->index()] = selected[f->column_];
        fetchInto_.emplace_back(f->index(), f->column_);
        for (KeyColumn& kc : key_)
            if (kc.hidden < 0 && kc.column == selected[f->column_]) kc.field = f->index();
    }
    rowsHeld_ = false;
    std::optional<Kept> kept = std::exchange(kept_, std::nullopt);
    const std::optional<int64_t> below = std::exchange(keepBelow_, std::nullopt);
    keptRows_.clear();
    keptNext_ = 0;
    readingFrom_ = below && kept && kept->select == sql && kept->keyField == singleWholeKeyField() &&
                   takeKeptRows(*kept, *below);
    if (readingFrom_) {
        // The kept rows below the key, then the engine's rows from it on; the reuse starts again afterwards.
        read_ = Read{};
        replaying_ = false;
        const QString key = quoted(key_.front().column);
        detail::Statement& rest = stmt(selectFrom_);
        rest.prepare(transaction()->nativeHandle(), from + " WHERE " + key + " >= ? ORDER BY " + key);
        rest.execute(transaction()->nativeHandle(), {*below});
        heldGeneration_ = detail::tableGeneration(relation_);
        return;
    }
    keptRows_.clear();
    replaying_ =
        reuse_ && read_.complete && read_.generation == detail::tableGeneration(relation_) &&
        read_.snapshot == transaction()->snapshotGeneration() && st.text() == sql &&
        (read_.rows.empty() || read_.rows.front().values.size() == static_cast<size_t>(fieldCount()));
    replayed_ = 0;
    if (!replaying_) {
        read_ = Read{};
        st.execute(transaction()->nativeHandle(), {});
        read_.generation = detail::tableGeneration(relation_);
        read_.snapshot = transaction()->snapshotGeneration();
    }
    heldGeneration_ = read_.generation;
}

bool Table::takeKeptRows(Kept& kept, int64_t below) {
    // In the order of the key, as the select reads them; rows in another order are read again instead.
    const size_t width = static_cast<size_t>(fieldCount());
    for (Row& r : kept.rows) {
        const int64_t* key = std::get_if<int64_t>(&r.values[kept.keyField]);
        if (!key || r.values.size() != width) return false;
        if (*key >= below) continue;
        if (!keptRows_.empty() && std::get<int64_t>(keptRows_.back().values[kept.keyField]) >= *key)
            return false;
        keptRows_.push_back(std::move(r));
    }
    return true;
}

bool Table::doFetch(Row& row) {
    if (replaying_) {
        if (replayed_ >= read_.rows.size()) {
            rowsHeld_ = heldGeneration_ == detail::tableGeneration(relation_);
            read_.rows = {};  // the dataset holds them now; the close parks them again
            return false;
        }
        Row& r = read_.rows[replayed_++];
        row.values = std::move(r.values);
        row.key = std::move(r.key);
        row.dbKey = std::move(r.dbKey);
        return true;
    }
    if (keptNext_ < keptRows_.size()) {
        Row& r = keptRows_[keptNext_++];
        row.values = std::move(r.values);
        row.key = std::move(r.key);
        row.dbKey = std::move(r.dbKey);
        return true;
    }
    std::vector<detail::BindValue>& values = fetched_;
    detail::Statement* select = readingFrom_ ? selectFrom_.get() : select_.get();
    if (!select || !select->fetch(values)) {
        // Complete only when nothing changed while the rows were read.
        const bool unchanged = heldGeneration_ == detail::tableGeneration(relation_);
        read_.complete = reuse_ && !readingFrom_ && unchanged;
        rowsHeld_ = unchanged;
        keptRows_.clear();
        return false;
    }
    for (const auto& [field, column] : fetchInto_) row.values[field] = detail::toValue(values[column]);
    for (int c : hiddenColumns_) row.key.push_back(detail::toValue(values[c]));
    if (dbKeyColumn_ >= 0) row.dbKey = std::get<QByteArray>(values[dbKeyColumn_]);
    return true;
}

// The rows of the last complete read are held once: the dataset's own, parked in read_ by the close while
// they are unchanged, taken back by an open that replays them.
void Table::doClose() {
    if (select_) select_->closeCursor();
    if (selectFrom_) selectFrom_->closeCursor();
    replaying_ = false;
    readingFrom_ = false;
    keptRows_.clear();
    rowsHeld_ = false;
    if (keepAtClose_ && kept_) {
        // Writes follow a close that keeps rows, so the rows are not read as they stand again.
        kept_->rows = takeRows();
        read_ = Read{};
    } else {
        kept_.reset();
        // The rows of a complete read, unchanged since, wait for the next open. An edit not posted would
        // leave its values in them.
        const bool unedited =
            state() == DatasetState::Browse || (state() == DatasetState::Edit && !modified());
        if (reuse_ && read_.complete && unedited && read_.generation == detail::tableGeneration(relation_))
            read_.rows = takeRows();
        else
            read_ = Read{};
    }
    keepAtClose_ = false;
}

bool Table::rowsInStep() const {
    return active() && rowsHeld_ && heldGeneration_ == detail::tableGeneration(relation_);
}

void Table::keepRowsInStep() {
    if (!active()) return;
    rowsHeld_ = true;
    heldGeneration_ = detail::tableGeneration(relation_);
}

int Table::singleWholeKeyField() const {
    if (key_.size() != 1 || key_.front().field < 0) return -1;
    return field(key_.front().field).dataType() == FieldType::Integer ? key_.front().field : -1;
}

void Table::closeKeepingRows() {
    if (!active()) return;
    const int keyField = singleWholeKeyField();
    const bool unedited = state() == DatasetState::Browse || (state() == DatasetState::Edit && !modified());
    if (keyField >= 0 && unedited && rowsInStep() && select_) {
        kept_ = Kept{{}, select_->text(), keyField};
        keepAtClose_ = true;
    }
    close();
}

void Table::openKeepingRowsBelow(int64_t key) {
    if (active()) return;
    keepBelow_ = key;
    try {
        open();
    } catch (...) {
        keepBelow_.reset();
        kept_.reset();
        throw;
    }
}

void Table::setReuseUnchangedRows(bool on) {
    reuse_ = on;
    read_ = Read{};
}

void Table::releaseStatements(bool) {
    read_ = Read{};
    kept_.reset();
    names_.reset();
    select_.reset();
    selectFrom_.reset();
    insert_.reset();
    update_.reset();
    delete_.reset();
}

QString Table::whereKey() const {
    if (dbKeyColumn_ >= 0) return "RDB$DB_KEY = ?";
    QStringList parts;
    for (const KeyColumn& k : key_) parts << quoted(k.column) + " = ?";
    return parts.join(" AND ");
}

void Table::bindKey(const Row& row, std::vector<detail::BindValue>& values) const {
    if (dbKeyColumn_ >= 0) {
        values.push_back(row.dbKey);
        return;
    }
    for (const KeyColumn& k : key_)
        values.push_back(detail::toBind(k.field >= 0 ? row.values[k.field] : row.key.at(k.hidden)));
}

void Table::runWrite(std::unique_ptr<detail::Statement>& s, const QString& sql,
                     const std::vector<detail::BindValue>& values, const std::vector<QString>& labels) {
    requireDatabase();
    transaction()->ensureActive();
    detail::Statement& st = stmt(s);
    st.prepare(transaction()->nativeHandle(), sql);
    st.execute(transaction()->nativeHandle(), values, labels);
}

const Table::WriteTexts& Table::writeTexts() {
    if (writeTexts_) return *writeTexts_;
    WriteTexts w;
    QStringList names;
    for (Field* f : dataFields()) {
        w.labels.push_back(QStringLiteral("Field '%1'").arg(f->fieldName()));
        names << columnOf_[f->index()];
    }
    QStringList marks, sets;
    for (const QString& n : names) {
        marks << "?";
        sets << quoted(n) + " = ?";
    }
    w.insert =
        "INSERT INTO " + quoted(relation_) + " (" + quotedList(names) + ") VALUES (" + marks.join(", ") + ")";
    QStringList hidden;
    for (const KeyColumn& k : key_)
        if (k.hidden >= 0) hidden << k.column;
    if (dbKeyColumn_ >= 0)
        w.insert += " RETURNING RDB$DB_KEY";
    else if (!hidden.isEmpty())
        w.insert += " RETURNING " + quotedList(hidden);
    w.returns = dbKeyColumn_ >= 0 || !hidden.isEmpty();
    w.update = "UPDATE " + quoted(relation_) + " SET " + sets.join(", ") + " WHERE " + whereKey();
    return *(writeTexts_ = std::move(w));
}

void Table::doPost(Row& row, const Row* old, bool inserted) {
    const WriteTexts& texts = writeTexts();
    std::vector<detail::BindValue> values;
    for (Field* f : dataFields()) values.push_back(detail::toBind(row.values[f->index()]));
    // A write of its own keeps the rows held in step with the table's.
    const bool inStep = rowsInStep();
    if (inserted) {
        runWrite(insert_, texts.insert, values, texts.labels);
        std::vector<detail::BindValue> back;
        if (texts.returns && insert_->fetch(back)) {
            if (dbKeyColumn_ >= 0) {
                row.dbKey = std::get<QByteArray>(back[0]);
            } else {
                row.key.clear();
                for (const auto& v : back) row.key.push_back(detail::toValue(v));
            }
        }
        // The key of the row its later writes name: a row inserted again must get the same one.
        detail::noteWrite(*transaction(), *insert_, values, dbKeyColumn_ >= 0 ? row.dbKey : QByteArray());
        if (inStep) keepRowsInStep();
        return;
    }
    bindKey(old ? *old : row, values);
    runWrite(update_, texts.update, values, texts.labels);
    if (update_->rowsAffected() == 0)
        throw Error(QStringLiteral("The row to update was not found in table '%1'").arg(relation_));
    detail::noteWrite(*transaction(), *update_, values);
    if (inStep) keepRowsInStep();
}

void Table::doDelete(Row& row) {
    const bool inStep = rowsInStep();
    std::vector<detail::BindValue> values;
    bindKey(row, values);
    runWrite(delete_, "DELETE FROM " + quoted(relation_) + " WHERE " + whereKey(), values, {});
    detail::noteWrite(*transaction(), *delete_, values);
    if (inStep) keepRowsInStep();
}

}  // namespace db
