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
    void prepareText();
    void bind(std::vector<detail::BindValue>& values, std::vector<QString>& labels) const;

    SqlLines sql_;
    bool paramCheck_ = true;
    bool unidirectional_ = false;
    std::vector<std::unique_ptr<Param>> params_;
    QString engineText_;
    std::vector<int> positions_;  // parameter index of each "?"
    std::vector<QString> labels_;  // the name of each "?" in an error about its value
    std::unique_ptr<detail::Statement> stmt_;
    unsigned int* stmtDb_ = nullptr;
    int64_t rowsAffected_ = 0;
    int prepares_ = 0;
};

}  // namespace db
