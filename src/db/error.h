#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include <QString>

namespace db {

namespace detail {
struct DeferredFailure;
}

// What a text that did not read was to be read as.
enum class ValueKind { Unknown, Number, WholeNumber, Date };

// What became of a transaction's work since its last commit when a commit of it failed: kept in the
// transaction (the engine's own, or one begun again with that work), which its next commit stores, or
// taken back.
enum class Unstored { None, Kept, TakenBack };

// A failure of the engine or of the layer. what() is message(); the statement text is kept for diagnosis,
// bound values never are.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& message, long sqlCode = 0, std::vector<long> engineCodes = {},
                   QString sqlState = {}, QString statement = {});

    const QString& message() const { return message_; }
    long sqlCode() const { return sqlCode_; }
    // First error code of the engine's status vector; 0 for errors made by the layer.
    long engineCode() const { return codes_.empty() ? 0 : codes_.front(); }
    bool hasEngineCode(long code) const;
    const std::vector<long>& engineCodes() const { return codes_; }
    const QString& sqlState() const { return sqlState_; }
    const QString& statement() const { return statement_; }

    // What the failure concerns, where the layer or a caller knows it; the error display words its message
    // with them (db/error_text.h).
    // The column or parameter name of the value that failed.
    const QString& field() const { return field_; }
    // The user's name for that value (a column title, a field label); empty when no caller gave one.
    const QString& fieldLabel() const { return fieldLabel_; }
    // The first character of the value that the database cannot store.
    const QString& character() const { return character_; }
    // How many characters the column holds, for a text too long for it; 0 when unknown.
    int maxLength() const { return maxLength_; }
    // The database name ("host:/path" or a file path) of a failed connection.
    const QString& database() const { return database_; }
    // For a text that did not read as its column's or edit's kind of value (engine code
    // isc_convert_error): that kind.
    ValueKind expected() const { return expected_; }
    // The failure of an atomic write that could not be undone, raised at the transaction's next use: the
    // work since the transaction's last commit is gone.
    bool rolledBack() const { return deferred_ != nullptr; }
    // For a failed commit: what became of the work since the transaction's last commit.
    Unstored unstored() const { return unstored_; }
    // For an operating system call of the engine that failed on a file (the engine's I/O error, a refused
    // read-write access): the call ("open", "read", "write", "lock", "read-write"), the file as the engine
    // named it, and the system's error number (0 when the engine gave none).
    const QString& fileOperation() const { return fileOperation_; }
    const QString& file() const { return file_; }
    int osError() const { return osError_; }
    // For the layer itself: what tells whether such a failure was told (shared by the error's copies).
    const std::shared_ptr<detail::DeferredFailure>& deferred() const { return deferred_; }
    void setDeferred(std::shared_ptr<detail::DeferredFailure> d) { deferred_ = std::move(d); }

    // A text that does not read as a value of the kind: "'abc' is not a valid floating point value", with
    // the engine's conversion code, naming the column when one is given.
    static Error unreadable(const QString& text, ValueKind kind, const QString& field = {});

    // The same error with one more message line.
    Error withLine(const QString& line) const;
    Error withField(const QString& field, const QString& character = {}, int maxLength = 0) const;
    Error withFieldLabel(const QString& label) const;
    Error withDatabase(const QString& name) const;
    Error withUnstored(Unstored u) const;
    Error withFile(const QString& operation, const QString& file, int osError) const;

  private:
    QString message_;
    long sqlCode_;
    std::vector<long> codes_;
    QString sqlState_;
    QString statement_;
    QString field_;
    QString fieldLabel_;
    QString character_;
    int maxLength_ = 0;
    QString database_;
    ValueKind expected_ = ValueKind::Unknown;
    Unstored unstored_ = Unstored::None;
    QString fileOperation_;
    QString file_;
    int osError_ = 0;
    std::shared_ptr<detail::DeferredFailure> deferred_;
};

}  // namespace db
