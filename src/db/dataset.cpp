#include "db/dataset.h"

#include <algorithm>

#include "db/data_source.h"
#include "db/database.h"
#include "db/error.h"
#include "db/transaction.h"

namespace db {

namespace {

constexpr char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; }

constexpr char16_t unitOf(QChar c) { return c.unicode(); }
constexpr char16_t unitOf(char c) { return static_cast<unsigned char>(c); }

// A field's name and a name asked for are alike unit by unit, ASCII letters in either case. The name asked
// for is UTF-16 or ASCII; the comparison allocates nothing, since it runs for every field a row computes.
// A hash of a name that names alike share.
template <class Unit>
size_t nameHash(const Unit* b, qsizetype n) {
    size_t h = 14695981039346656037ULL;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = unitOf(b[i]);
        h = (h ^ (u < 128 ? upperAscii(u) : u)) * 1099511628211ULL;
    }
    return h;
}

template <class Unit>
bool sameName(const QString& a, const Unit* b, qsizetype n) {
    if (a.size() != n) return false;
    const QChar* x = a.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = x[i].unicode(), v = unitOf(b[i]);
        if (u == v) continue;
        if (u < 128 && v < 128 && upperAscii(u) == upperAscii(v)) continue;
        return false;
    }
    return true;
}

template <class T>
void eraseFrom(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

}  // namespace

Dataset::Dataset(Database* db, Transaction* tx) : db_(db), tx_(tx) {
    if (tx_ && !db_) db_ = tx_->database();
    if (db_) db_->datasets_.push_back(this);
    if (tx_) tx_->datasets_.push_back(this);
}

Dataset::~Dataset() {
    for (DataSource* s : sources_) s->ds_ = nullptr;
    if (db_) eraseFrom(db_->datasets_, this);
    if (tx_) eraseFrom(tx_->datasets_, this);
}

void Dataset::setDatabase(Database* db) {
    if (db == db_) return;
    close();
    if (db_) {
        releaseStatements(false);
        eraseFrom(db_->datasets_, this);
    }
    db_ = db;
    if (db_) db_->datasets_.push_back(this);
}

void Dataset::setTransaction(Transaction* tx) {
    if (tx == tx_) return;
    close();
    if (tx_) eraseFrom(tx_->datasets_, this);
    tx_ = tx;
    if (tx_) {
        tx_->datasets_.push_back(this);
        if (!db_ && tx_->database()) setDatabase(tx_->database());
    }
}

// ---- fields

void Dataset::indexFields() {
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = static_cast<int>(i);
    byName_.clear();
}

template <class Unit>
Field* Dataset::fieldNamed(const Unit* name, qsizetype n) const {
    if (byName_.size() != fields_.size()) {
        byName_.clear();
        for (const auto& f : fields_)
            byName_.emplace_back(nameHash(f->name_.constData(), f->name_.size()), f->index_);
        std::sort(byName_.begin(), byName_.end());
    }
    // The fields whose names share the hash, in field order: the first one alike is the one.
    const size_t h = nameHash(name, n);
    for (auto it = std::lower_bound(byName_.begin(), byName_.end(), std::pair<size_t, int>(h, -1));
         it != byName_.end() && it->first == h; ++it) {
        Field* f = fields_[static_cast<size_t>(it->second)].get();
        if (sameName(f->name_, name, n)) return f;
    }
    return nullptr;
}

Field* Dataset::findField(const QString& name) const { return fieldNamed(name.constData(), name.size()); }

Field* Dataset::findField(const char* name) const {
    const auto n = static_cast<qsizetype>(qstrlen(name));
    if (std::any_of(name, name + n, [](char c) { return static_cast<unsigned char>(c) >= 128; }))
        return findField(QString::fromUtf8(name, n));
    return fieldNamed(name, n);
}

Field& Dataset::fieldByName(const QString& name) const {
    if (Field* f = findField(name)) return *f;
    throw Error(QStringLiteral("Field '%1' not found").arg(name));
}

Field& Dataset::fieldByName(const char* name) const {
    if (Field* f = findField(name)) return *f;
    throw Error(QStringLiteral("Field '%1' not found").arg(QString::fromUtf8(name)));
}

Field& Dataset::addField(const QString& name, FieldType type, int size) {
    if (active()) throw Error("Cannot add a field to an open dataset");
    fields_.push_back(std::unique_ptr<Field>(new Field(*this, name, type, FieldKind::Data, size)));
    fields_.back()->declared_ = true;
    indexFields();
    return *fields_.back();
}

Field& Dataset::addCalculatedField(const QString& name, FieldType type, int size,
                                   const QString& displayFormat) {
    if (active()) throw Error("Cannot add a field to an open dataset");
    fields_.push_back(std::unique_ptr<Field>(new Field(*this, name, type, FieldKind::Calculated, size)));
    Field& f = *fields_.back();
    f.declared_ = true;
    indexFields();
    f.displayFormat_ = displayFormat;
    return f;
}

Field& Dataset::addLookupField(const QString& name, const QString& keyField, Dataset& lookupDataset,
                               const QString& lookupKeyField, const QString& resultField) {
    if (active()) throw Error("Cannot add a field to an open dataset");
    fields_.push_back(
        std::unique_ptr<Field>(new Field(*this, name, FieldType::String, FieldKind::Lookup, 0)));
    Field& f = *fields_.back();
    f.declared_ = true;
    indexFields();
    f.keyField_ = keyField;
    f.lookupDataset_ = &lookupDataset;
    f.lookupKeyField_ = lookupKeyField;
    f.resultField_ = resultField;
    return f;
}

Field& Dataset::addDynamicField(const QString& name, FieldType type, int size, int column) {
    // A plain walk: the look-up by name would be built again after every field an open adds.
    const auto taken = [this](const QString& n) {
        return std::any_of(fields_.begin(), fields_.end(),
                           [&](const auto& f) { return sameName(f->name_, n.constData(), n.size()); });
    };
    QString unique = name;
    for (int n = 1; taken(unique); ++n) unique = QStringLiteral("%1_%2").arg(name).arg(n);
    // Dynamic data fields come before the declared calculated ones, in column order.
    auto at = std::find_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->isCalculated(); });
    auto it =
        fields_.insert(at, std::unique_ptr<Field>(new Field(*this, unique, type, FieldKind::Data, size)));
    (*it)->column_ = column;
    Field& f = **it;
    indexFields();
    return f;
}

std::vector<Field*> Dataset::dataFields() const {
    std::vector<Field*> r;
    for (const auto& f : fields_)
        if (!f->isCalculated()) r.push_back(f.get());
    return r;
}

// ---- rows

Dataset::Row Dataset::blankRow() const {
    Row r;
    r.values.assign(fields_.size(), Value{});
    return r;
}

Dataset::Row* Dataset::currentRow() { return cur_ >= 0 && cur_ < recordCount() ? &rows_[cur_] : nullptr; }

const Dataset::Row* Dataset::readRow() const {
    int i = calcRow_ >= 0 ? calcRow_ : readRow_ >= 0 ? readRow_ : cur_;
    if (!active() || i < 0 || i >= recordCount()) return nullptr;
    return &rows_[i];
}

int Dataset::recNo() const {
    if (!active()) return 0;
    if (calcRow_ >= 0) return calcRow_ + 1;
    if (readRow_ >= 0) return readRow_ + 1;
    return cur_ + 1;
}

bool Dataset::fetchOne() {
    // A result whose read failed is not read again: the failure was thrown once, and its end is unknown.
    if (allFetched_ || fetchFailed_ || !active()) return false;
    Row r = blankRow();
    bool fetched = false;
    try {
        fetched = doFetch(r);
    } catch (...) {
        fetchFailed_ = true;
        throw;
    }
    if (!fetched) {
        allFetched_ = true;
        return false;
    }
    r.id = nextId_++;
    rows_.push_back(std::move(r));
    calculate(recordCount() - 1);
    return true;
}

bool Dataset::fetchTo(int n) {
    while (recordCount() < n && fetchOne()) {
    }
    return recordCount() >= n;
}

void Dataset::clearRows() {
    rows_.clear();
    idsInRowOrder_ = true;
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
}

void Dataset::calculate(int row) {
    bool any = std::any_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->isCalculated(); });
    if (!any && !onCalcFields) return;
    Row& r = rows_[row];
    for (const auto& f : fields_)
        if (f->isCalculated()) r.values[f->index_] = Value{};
    int savedCalc = calcRow_;
    DatasetState savedState = state_;
    calcRow_ = row;
    struct Restore {
        Dataset& d;
        int c;
        DatasetState s;
        ~Restore() {
            d.calcRow_ = c;
            d.state_ = s;
        }
    } restore{*this, savedCalc, savedState};
    for (const auto& f : fields_) {
        if (f->kind_ != FieldKind::Lookup || !f->lookupDataset_) continue;
        Dataset& lk = *f->lookupDataset_;
        if (!lk.active()) continue;
        if (f->lookupGeneration_ != lk.generation_) {
            f->lookupMap_.clear();
            lk.fetchAll();
            Field& key = lk.fieldByName(f->lookupKeyField_);
            Field& result = lk.fieldByName(f->resultField_);
            for (int i = 0; i < lk.recordCount(); ++i) {
                const Row& lr = lk.rows_[i];
                f->lookupMap_.emplace(valueToString(lr.values[key.index_]), lr.values[result.index_]);
            }
            f->type_ = result.type_;
            f->lookupGeneration_ = lk.generation_;
        }
        auto it = f->lookupMap_.find(valueToString(r.values[fieldByName(f->keyField_).index_]));
        if (it != f->lookupMap_.end()) r.values[f->index_] = it->second;
    }
    if (onCalcFields) {
        state_ = DatasetState::CalcFields;
        onCalcFields(*this);
    }
}

void Dataset::writeField(Field& f, const Value& v) {
    if (state_ == DatasetState::CalcFields) {
        if (!f.isCalculated()) throw Error("Cannot modify a data field while calculating fields");
        rows_[calcRow_].values[f.index_] = v;
        return;
    }
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw Error("Dataset not in edit or insert mode");
    Row* r = currentRow();
    if (!r) throw Error("Dataset not in edit or insert mode");
    r->values[f.index_] = v;
    modified_ = true;
    if (!f.isCalculated()) calculate(cur_);
    notify(Notice::RecordChanged, &f);
}

// ---- open and close

void Dataset::checkActive() const {
    if (!active()) throw Error("Dataset not open");
}

void Dataset::requireDatabase() const {
    if (!db_) throw Error("Dataset has no database");
    if (!db_->connected()) throw Error("Database not connected");
    if (!tx_) throw Error("Dataset has no transaction");
}

void Dataset::open() {
    if (active()) return;
    run(beforeOpen);
    clearRows();
    allFetched_ = false;
    fetchFailed_ = false;
    try {
        doOpen();
        state_ = DatasetState::Browse;
        ++generation_;
        if (fetchAllAtOpen())
            fetchAll();
        else
            fetchOne();
    } catch (...) {
        try {
            doClose();
        } catch (...) {
            // The open's own failure is rethrown below; a cursor that also fails to close is gone with it.
        }
        clearRows();
        state_ = DatasetState::Inactive;
        allFetched_ = true;
        std::erase_if(fields_, [](const auto& f) { return !f->declared_; });
        indexFields();
        throw;
    }
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notify(Notice::ActiveChanged);
    notify(Notice::DataSetChanged);
    run(afterOpen);
    run(afterScroll);
}

void Dataset::close() {
    if (!active()) return;
    run(beforeClose);
    doClose();
    clearRows();
    state_ = DatasetState::Inactive;
    allFetched_ = true;
    fetchFailed_ = false;
    ++generation_;
    std::erase_if(fields_, [](const auto& f) { return !f->declared_; });
    indexFields();
    notify(Notice::ActiveChanged);
    run(afterClose);
}

// ---- navigation

void Dataset::checkMovable() const {
    checkActive();
    if (calcRow_ >= 0) throw Error("Cannot move the cursor while calculating fields");
    if (readRow_ >= 0) throw Error("Cannot move the cursor while rows are drawn");
}

void Dataset::settle() {
    notify(Notice::UpdateData);
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        if (modified_)
            post();
        else
            cancel();
    }
}

void Dataset::navigate(const std::function<void()>& move) {
    checkMovable();
    settle();
    run(beforeScroll);
    move();
    notify(Notice::Scrolled);
    run(afterScroll);
}

void Dataset::next() { moveBy(1); }

void Dataset::prior() { moveBy(-1); }

int Dataset::moveBy(int distance) {
    int moved = 0;
    navigate([&] {
        if ((distance > 0 && eof_) || (distance < 0 && bof_) || distance == 0) return;
        bof_ = eof_ = false;
        while (distance > 0) {
            if (cur_ + 1 < recordCount() || fetchOne()) {
                ++cur_;
                ++moved;
                --distance;
            } else {
                eof_ = true;
                break;
            }
        }
        while (distance < 0) {
            if (cur_ > 0) {
                --cur_;
                ++moved;
                ++distance;
            } else {
                bof_ = true;
                break;
            }
        }
    });
    return moved;
}

void Dataset::first() {
    navigate([&] {
        cur_ = rows_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = rows_.empty();
    });
}

void Dataset::last() {
    navigate([&] {
        fetchAll();
        cur_ = recordCount() - 1;
        eof_ = true;
        bof_ = rows_.empty();
    });
}

void Dataset::setRecNo(int n) {
    checkMovable();
    fetchTo(n);
    int target = std::clamp(n, 1, std::max(1, recordCount())) - 1;
    if (rows_.empty() || target == cur_) return;
    navigate([&] {
        cur_ = std::clamp(n, 1, std::max(1, recordCount())) - 1;
        if (rows_.empty()) cur_ = -1;
        bof_ = eof_ = rows_.empty();
    });
}

Bookmark Dataset::bookmark() const {
    // The row being read (a grid drawing it, a calculation), like the fields: a grid tells its marked rows
    // by the bookmark of each row it draws.
    const Row* r = readRow();
    return r ? r->id : 0;
}

int Dataset::rowOf(Bookmark b) const {
    if (b == 0) return -1;
    if (idsInRowOrder_) {
        // Fetched and appended rows get rising ids, so the rows are sorted by id until a row is inserted
        // in front of another.
        auto it = std::lower_bound(rows_.begin(), rows_.end(), b,
                                   [](const Row& r, Bookmark id) { return r.id < id; });
        return it != rows_.end() && it->id == b ? static_cast<int>(it - rows_.begin()) : -1;
    }
    for (int i = 0; i < recordCount(); ++i)
        if (rows_[i].id == b) return i;
    return -1;
}

void Dataset::gotoBookmark(Bookmark b) {
    checkMovable();
    if (rowOf(b) < 0) throw Error("Record not found");
    navigate([&] {
        int r = rowOf(b);
        if (r >= 0) cur_ = r;
        bof_ = eof_ = false;
    });
}

int Dataset::compareBookmarks(Bookmark a, Bookmark b) const {
    int ra = rowOf(a), rb = rowOf(b);
    if (ra < 0) ra = INT32_MAX;
    if (rb < 0) rb = INT32_MAX;
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

Dataset::ReadRow::ReadRow(Dataset& ds, int n) : ds_(ds), saved_(ds.readRow_) {
    ds.checkActive();
    ds.fetchTo(n);
    if (n < 1 || n > ds.recordCount()) throw Error("Row out of range");
    ds.readRow_ = n - 1;
}

Dataset::ReadRow::~ReadRow() { ds_.readRow_ = saved_; }

// ---- editing

void Dataset::edit() {
    checkActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
    if (calcRow_ >= 0) throw Error("Cannot edit while calculating fields");
    if (rows_.empty()) {
        insert();
        return;
    }
    if (!canModify()) throw Error("Cannot modify a read-only dataset");
    run(beforeEdit);
    backup_ = rows_[cur_];
    state_ = DatasetState::Edit;
    modified_ = false;
    notify(Notice::EditingChanged);
    run(afterEdit);
}

void Dataset::insert() { insertAt(false); }

void Dataset::append() { insertAt(true); }

void Dataset::insertAt(bool atEnd) {
    checkMovable();
    if (!canModify()) throw Error("Cannot modify a read-only dataset");
    settle();
    run(beforeInsert);
    run(beforeScroll);
    const uint64_t generation = generation_;
    if (atEnd) fetchAll();
    int pos = atEnd ? recordCount() : std::max(cur_, 0);
    beforeInsertCur_ = cur_;
    Row r = blankRow();
    r.id = nextId_++;
    if (pos != recordCount()) idsInRowOrder_ = false;
    rows_.insert(rows_.begin() + pos, std::move(r));
    cur_ = pos;
    bof_ = eof_ = false;
    state_ = DatasetState::Insert;
    modified_ = false;
    try {
        run(onNewRecord);
    } catch (...) {
        if (generation == generation_ && state_ == DatasetState::Insert) {
            rows_.erase(rows_.begin() + cur_);
            cur_ = rows_.empty() ? -1 : std::clamp(beforeInsertCur_, 0, recordCount() - 1);
            bof_ = eof_ = rows_.empty();
            state_ = DatasetState::Browse;
            modified_ = false;
        }
        throw;
    }
    if (generation != generation_) {
        // The handler closed or reopened the dataset: the blank row went with it.
        if (active()) run(afterScroll);
        return;
    }
    modified_ = false;
    notify(Notice::DataSetChanged);
    notify(Notice::EditingChanged);
    run(afterInsert);
    run(afterScroll);
}

void Dataset::post() {
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    notify(Notice::UpdateData);
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    run(beforePost);
    const bool inserted = state_ == DatasetState::Insert;
    if (inserted || modified_) doPost(rows_[cur_], inserted ? nullptr : &backup_, inserted);
    state_ = DatasetState::Browse;
    modified_ = false;
    calculate(cur_);
    notify(Notice::EditingChanged);
    notify(Notice::RowPosted);
    run(afterPost);
}

void Dataset::cancel() {
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    run(beforeCancel);
    if (state_ == DatasetState::Insert) {
        rows_.erase(rows_.begin() + cur_);
        cur_ = rows_.empty() ? -1 : std::clamp(beforeInsertCur_, 0, recordCount() - 1);
        bof_ = eof_ = rows_.empty();
    } else {
        rows_[cur_] = backup_;
    }
    state_ = DatasetState::Browse;
    modified_ = false;
    notify(Notice::EditingChanged);
    notify(Notice::DataSetChanged);
    run(afterCancel);
}

void Dataset::deleteRecord() {
    checkMovable();
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (rows_.empty()) throw Error("Cannot perform this operation on an empty dataset");
    if (!canModify()) throw Error("Cannot modify a read-only dataset");
    if (state_ == DatasetState::Edit) {
        rows_[cur_] = backup_;
        state_ = DatasetState::Browse;
        modified_ = false;
        notify(Notice::EditingChanged);
    }
    run(beforeDelete);
    doDelete(rows_[cur_]);
    rows_.erase(rows_.begin() + cur_);
    if (cur_ >= recordCount() && !fetchOne()) cur_ = recordCount() - 1;
    bof_ = eof_ = rows_.empty();
    notify(Notice::DataSetChanged);
    run(afterDelete);
    run(afterScroll);
}

void Dataset::doPost(Row&, const Row*, bool) { throw Error("Cannot modify a read-only dataset"); }

void Dataset::doDelete(Row&) { throw Error("Cannot modify a read-only dataset"); }

// ---- controls

void Dataset::enableControls() {
    if (disabled_ == 0) return;
    if (--disabled_ > 0) return;
    if (activeChangedWhileDisabled_) {
        activeChangedWhileDisabled_ = false;
        notify(Notice::ActiveChanged);
    }
    notify(Notice::DataSetChanged);
}

void Dataset::notify(Notice n, Field* f) {
    if (disabled_ > 0) {
        if (n == Notice::ActiveChanged) activeChangedWhileDisabled_ = true;
        return;
    }
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* s : sources) {
        if (!s->enabled()) continue;
        const std::vector<DataLink*> links = s->links_;
        for (DataLink* l : links) {
            switch (n) {
                case Notice::ActiveChanged:
                    if (l->onActiveChanged) l->onActiveChanged(*l);
                    break;
                case Notice::DataSetChanged:
                    if (l->onDataSetChanged) l->onDataSetChanged(*l);
                    break;
                case Notice::RowPosted:
                    if (l->onRowPosted)
                        l->onRowPosted(*l);
                    else if (l->onDataSetChanged)
                        l->onDataSetChanged(*l);
                    break;
                case Notice::Scrolled:
                    if (l->onScrolled) l->onScrolled(*l);
                    break;
                case Notice::RecordChanged:
                    if (l->onRecordChanged) l->onRecordChanged(*l, f);
                    break;
                case Notice::EditingChanged:
                    if (l->onEditingChanged) l->onEditingChanged(*l);
                    break;
                case Notice::UpdateData:
                    if (l->onUpdateData) l->onUpdateData(*l);
                    break;
            }
        }
    }
}

}  // namespace db
