#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/dataset.h"
#include "db/statement.h"

namespace db {

// Statement text as lines, joined with "\n". Any change closes the query and resets its parameters.
class SqlLines {
  public:
    void clear();
    void add(const QString& line);
    void setText(const QString& text);
    QString text() const { return lines_.join("\n"); }
    int count() const { return static_cast<int>(lines_.size()); }
    const QString& operator[](int i) const { return lines_.at(i); }
    const QStringList& lines() const { return lines_; }

  private:
    friend class Query;
    explicit SqlLines(std::function<void()> changed) : changed_(std::move(changed)) {}
    QStringList lines_;
    std::function<void()> changed_;
};

// A statement with named parameters (":NAME"), rows fetched as the cursor needs them.
class Query : public Dataset {
  public:
    explicit Query(Database* db = nullptr, Transaction* tx = nullptr);
    ~Query() override;

    SqlLines& sql() { return sql_; }
    const SqlLines& sql() const { return sql_; }
    bool paramCheck() const { return paramCheck_; }
    void setParamCheck(bool on);
    bool unidirectional() const { return unidirectional_; }
    void setUnidirectional(bool on) { unidirectional_ = on; }

    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);
    int paramCount() const { return static_cast<int>(params_.size()); }
    Param& param(int i) { return *params_.at(i); }

    void prepare();
    void execSQL();
    int64_t rowsAffected() const { return rowsAffected_; }
    // How often this query has prepared a statement (a diagnostic for the one-prepare-per-text rule).
    int prepareCount() const { return prepares_; }
    // How many prepared statements the query keeps, one per text, the least recently used dropped first:
    // a query that runs the same few texts in turn prepares each once. 1 (the default) keeps only the
    // statement of the current text. Kept statements hold their tables in use for the engine, so this is
    // for queries on a database no other program changes the schema of.
    void setKeptStatements(int n);
    // Prepares a text (named parameters as in sql()) into a kept statement ahead of its first run, so the run
    // only executes it; the query's own text, parameters and rows stay as they are. Nothing happens when the
    // text is kept already, when every kept place is taken (no statement is pushed out for it), when the
    // query keeps only its current statement or when the database is not connected.
    void prepareAhead(const QStringList& lines);

    // True for a text that, trimmed of blanks, line breaks and one trailing ";", is COMMIT.
    static bool isCommitText(const QString& text);

    void releaseStatements(bool idleOnly) override;

  protected:
    void doOpen() override;
    bool doFetch(Row& row) override;
    void doClose() override;

  private:
    void textChanged();
    detail::Statement& statement();
    void forgetStatementsOfOtherConnections();
    std::vector<std::unique_ptr<detail::Statement>>::iterator keptFor(const QString& engineText);
    void dropLeastUsed();
    void prepareText();
    std::vector<detail::BindValue> boundValues() const;

    SqlLines sql_;
    bool paramCheck_ = true;
    bool unidirectional_ = false;
    std::vector<std::unique_ptr<Param>> params_;
    QString engineText_;
    bool commitText_ = false;     // the text is COMMIT (isCommitText), as of its last change
    std::vector<int> positions_;  // parameter index of each "?"
    std::vector<QString> labels_;  // the name of each "?" in an error about its value
    std::vector<std::unique_ptr<detail::Statement>> kept_;  // least recently used first
    detail::Statement* stmt_ = nullptr;                     // the statement of the current text, in kept_
    size_t keep_ = 1;
    unsigned int* stmtDb_ = nullptr;
    int64_t rowsAffected_ = 0;
    int prepares_ = 0;
};

}  // namespace db
