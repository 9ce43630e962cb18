#pragma once

#include <stdexcept>
#include <vector>

#include <QString>

namespace db {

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

    // The same error with one more message line.
    Error withLine(const QString& line) const;

  private:
    QString message_;
    long sqlCode_;
    std::vector<long> codes_;
    QString sqlState_;
    QString statement_;
};

}  // namespace db
