#include "db/query.h"

#include <algorithm>

#include "db/database.h"
#include "db/engine_calls.h"
#include "db/error.h"
#include "db/fb.h"
#include "db/transaction.h"

namespace db {

uint64_t dataGeneration() { return detail::dataGeneration(); }
uint64_t dataGeneration(const Database& db) { return detail::dataGeneration(db); }

namespace {

bool nameStart(QChar c) { return c.isLetter() || c == '_'; }
bool namePart(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// Rewrites ":NAME" outside literals, quoted identifiers and comments to "?"; names in order of use.
QString rewriteNamed(const QString& sql, QStringList& names) {
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        QChar c = sql[i];
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            qsizetype j = sql.indexOf('\n', i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            qsizetype j = sql.indexOf("*/", i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == ':' && i + 1 < n && nameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && namePart(sql[j])) ++j;
            names << sql.mid(i + 1, j - i - 1);
            out += '?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

void SqlLines::clear() {
    lines_.clear();
    changed_();
}

void SqlLines::add(const QString& line) {
    lines_ << line;
    changed_();
}

void SqlLines::setText(const QString& text) {
    lines_ = text.isEmpty() ? QStringList() : QString(text).replace("\r\n", "\n").split('\n');
    changed_();
}

Query::Query(Database* db, Transaction* tx) : Dataset(db, tx), sql_([this] { textChanged(); }) {}

Query::~Query() = default;

bool Query::isCommitText(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(';')) t = t.chopped(1).trimmed();
    return t.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
}

void Query::setParamCheck(bool on) {
    if (on == paramCheck_) return;
    paramCheck_ = on;
    textChanged();
}

void Query::textChanged() {
    close();
    stmt_ = nullptr;
    params_.clear();
    positions_.clear();
    labels_.clear();
    const QString text = sql_.text();
    commitText_ = isCommitText(text);
    if (!paramCheck_) {
        engineText_ = text;
        return;
    }
    QStringList names;
    engineText_ = rewriteNamed(text, names);
    for (const QString& name : names) {
        int index = -1;
        for (int i = 0; i < paramCount(); ++i)
            if (params_[i]->name().compare(name, Qt::CaseInsensitive) == 0) index = i;
        if (index < 0) {
            params_.push_back(std::make_unique<Param>(name));
            index = paramCount() - 1;
        }
        positions_.push_back(index);
        labels_.push_back(QStringLiteral("Parameter '%1'").arg(params_[index]->name()));
    }
}

Param* Query::findParam(const QString& name) {
    for (auto& p : params_)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    if (Param* p = findParam(name)) return *p;
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::setKeptStatements(int n) {
    keep_ = static_cast<size_t>(std::max(1, n));
    while (kept_.size() > keep_) dropLeastUsed();
}

void Query::dropLeastUsed() {
    auto it = kept_.begin();
    if (it->get() == stmt_) ++it;
    kept_.erase(it);
}

void Query::forgetStatementsOfOtherConnections() {
    unsigned int* db = database()->nativeHandle();
    if (stmtDb_ == db) return;
    stmt_ = nullptr;
    kept_.clear();
    stmtDb_ = db;
}

std::vector<std::unique_ptr<detail::Statement>>::iterator Query::keptFor(const QString& engineText) {
    return std::find_if(kept_.begin(), kept_.end(),
                        [&](const auto& s) { return s->prepared() && s->text() == engineText; });
}

detail::Statement& Query::statement() {
    forgetStatementsOfOtherConnections();
    if (stmt_) return *stmt_;
    // The statement prepared for this text before, else a new one in place of the least recently used.
    auto it = keptFor(engineText_);
    if (it == kept_.end()) {
        if (kept_.size() >= keep_) dropLeastUsed();
        kept_.push_back(std::make_unique<detail::Statement>(database()->nativeHandle(), database()));
    } else {
        std::rotate(it, it + 1, kept_.end());
    }
    stmt_ = kept_.back().get();
    return *stmt_;
}

void Query::prepareAhead(const QStringList& lines) {
    if (keep_ <= 1 || !database() || !database()->connected()) return;
    const QString text = lines.join("\n");
    if (isCommitText(text)) return;
    QString engineText = text;
    if (paramCheck_) {
        QStringList names;
        engineText = rewriteNamed(text, names);
    }
    forgetStatementsOfOtherConnections();
    if (keptFor(engineText) != kept_.end() || kept_.size() >= keep_) return;
    auto st = std::make_unique<detail::Statement>(database()->nativeHandle(), database());
    try {
        if (transaction() && transaction()->active()) {
            st->prepare(transaction()->nativeHandle(), engineText);
        } else {
            fb::ShortTransaction probe(database()->nativeHandle());
            st->prepare(probe.handle(), engineText);
        }
    } catch (const Error&) {
        // Nothing is lost: the text's own run prepares it again and reports the failure there.
        return;
    }
    // A schema or transaction statement runs its own way each time; only plain statements are kept.
    if (st->isDdl() || st->isTransactionControl()) return;
    ++prepares_;
    // Least recently used: the first to go when the query needs the place.
    kept_.insert(kept_.begin(), std::move(st));
}

void Query::prepareText() {
    requireDatabase();
    if (statement().prepared() && statement().text() == engineText_) return;
    if (transaction()->active()) {
        if (statement().prepare(transaction()->nativeHandle(), engineText_)) ++prepares_;
        return;
    }
    // Preparing does not start the query's transaction: a snapshot started before a schema statement
    // would not see the tables it makes.
    fb::ShortTransaction probe(database()->nativeHandle());
    if (statement().prepare(probe.handle(), engineText_)) ++prepares_;
}

void Query::prepare() {
    if (commitText_) return;
    prepareText();
}

std::vector<detail::BindValue> Query::boundValues() const {
    std::vector<detail::BindValue> values;
    values.reserve(positions_.size());
    for (int index : positions_) values.push_back(detail::toBind(params_[index]->value()));
    return values;
}

void Query::execSQL() {
    requireDatabase();
    close();
    if (commitText_) {
        transaction()->commitText();
        rowsAffected_ = 0;
        return;
    }
    prepareText();
    detail::Statement& st = statement();
    if (st.isTransactionControl())
        throw Error("Transaction control is not available as statement text; only COMMIT is", 0, {}, {},
                    engineText_);
    const std::vector<detail::BindValue> values = boundValues();
    rowsAffected_ = 0;
    if (!st.isDdl()) transaction()->ensureActive();
    if (st.isDdl()) {
        // Schema changes run in a short transaction of their own, committed at once.
        database()->releaseIdleStatements();
        prepareText();
        fb::ShortTransaction ddl(database()->nativeHandle());
        try {
            statement().execute(ddl.handle(), values, labels_);
            ddl.commit();
        } catch (...) {
            statement().free();
            throw;
        }
        statement().free();
        return;
    }
    st.execute(transaction()->nativeHandle(), values, labels_);
    if (st.returnsRows()) st.closeCursor();
    rowsAffected_ = st.rowsAffected();
    detail::noteWrite(*transaction(), st, values);
}

void Query::doOpen() {
    if (commitText_) throw Error("The statement does not return rows", 0, {}, {}, sql_.text());
    prepareText();
    detail::Statement& st = statement();
    if (!st.returnsRows() && st.columns().empty())
        throw Error("The statement does not return rows", 0, {}, {}, engineText_);
    const std::vector<detail::BindValue> values = boundValues();
    transaction()->ensureActive();
    st.execute(transaction()->nativeHandle(), values, labels_);
    // A statement that writes and returns rows (an insert with RETURNING, a procedure) is run again after a
    // failed commit as well.
    if (!st.returnsRows()) detail::noteWrite(*transaction(), st, values);
    const auto& cols = st.columns();
    std::vector<Field*> declared = dataFields();
    if (declared.empty()) {
        for (int i = 0; i < static_cast<int>(cols.size()); ++i)
            addDynamicField(cols[i].name, cols[i].type, cols[i].size, i);
    } else {
        for (Field* f : declared) {
            f->column_ = -1;
            for (int i = 0; i < static_cast<int>(cols.size()) && f->column_ < 0; ++i)
                if (cols[i].name.compare(f->fieldName(), Qt::CaseInsensitive) == 0) f->column_ = i;
            if (f->column_ < 0) throw Error(QStringLiteral("Field '%1' not found").arg(f->fieldName()));
            f->type_ = cols[f->column_].type;
        }
    }
}

bool Query::doFetch(Row& row) {
    std::vector<detail::BindValue> values;
    if (!statement().fetch(values)) return false;
    for (Field* f : dataFields())
        if (f->column_ >= 0) row.values[f->index()] = detail::toValue(values[f->column_]);
    return true;
}

void Query::doClose() {
    if (stmt_) stmt_->closeCursor();
}

void Query::releaseStatements(bool idleOnly) {
    for (auto& s : kept_) {
        if (idleOnly && active() && s.get() == stmt_ && s->cursorOpen()) continue;
        s->free();
    }
}

}  // namespace db
