#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace db {

class Dataset;
class Transaction;

// One attachment. A name "host:/path" or "host/port:path" goes to a server; any other name is a local path,
// resolved case-insensitively against the current folder and opened by the embedded engine.
class Database {
  public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& databaseName() const { return name_; }
    void setDatabaseName(const QString& name);
    // "key=value" lines: user_name, password, sql_role_name, lc_ctype (the connection is always UTF8).
    QStringList& params() { return params_; }
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& p) { params_ = p; }
    // Forced writes of a file the database creates: on (the engine's default) unless set off, as for the
    // tests' and benchmarks' scratch copies.
    bool forcedWrites() const { return forcedWrites_; }
    void setForcedWrites(bool on) { forcedWrites_ = on; }
    // The page size of a file the database creates, in bytes; 0 leaves it to the engine (8,192).
    int createdPageSize() const { return createdPageSize_; }
    void setCreatedPageSize(int bytes) { createdPageSize_ = bytes; }
    // The page size of the connected database (MON$PAGE_SIZE).
    int pageSize();
    // Whether the connected database writes through to the disk at every commit (MON$FORCED_WRITES).
    bool writesForced();
    // Turns forced writes on or off for the connected local file, through an attach of its own with the
    // same parameters (the engine asks for SYSDBA or the owner); this connection goes on as it is.
    void changeForcedWrites(bool on);

    void connect();
    void disconnect();
    bool connected() const { return handle_ != 0; }
    void setConnected(bool on) { on ? connect() : disconnect(); }
    // Creates the file (never over an existing one) with DEFAULT CHARACTER SET CP943C and stays connected.
    void createDatabase();

    // The name handed to the engine: the server name unchanged, or the resolved absolute local path.
    QString attachName() const;
    QString param(const QString& key) const;

    // Frees cached statements that no open dataset needs (before DDL).
    void releaseIdleStatements();

    // For the layer itself.
    unsigned int* nativeHandle() { return &handle_; }
    unsigned fileSlot() const { return fileSlot_; }
    const std::vector<Transaction*>& transactions() const { return transactions_; }
    const std::vector<Dataset*>& datasets() const { return datasets_; }

  private:
    friend class Transaction;
    friend class Dataset;
    void attach(bool create, int forceWrite = -1);

    QString name_;
    QStringList params_;
    bool forcedWrites_ = true;
    int createdPageSize_ = 0;
    unsigned int handle_ = 0;
    unsigned fileSlot_ = 0;
    std::vector<Transaction*> transactions_;
    std::vector<Dataset*> datasets_;
};

}  // namespace db
