#pragma once

#include "db/ResultSet.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace db {

struct ConnectionSettings {
    QString host;     // host name or address; may carry a port as "host/port"
    QString database; // a name the server knows (an alias), or a path on the server
    QString user;
    QString password;
    int connectTimeoutSeconds = 10;
};

// The one connection to the POS database: no client character set (text goes both ways as
// code page 949 bytes, converted here), read committed, no auto-commit. A statement runs in
// the open transaction, and one is started when none is open; the transaction stays open
// until commit() or rollback(), which is how the database components of the POS behave.
// Every failure throws DbError.
class Connection final {
public:
    Connection();
    ~Connection();
    Q_DISABLE_COPY_MOVE(Connection)

    // Disconnects first when connected.
    void connect(const ConnectionSettings& settings);
    // Rolls back an open transaction and detaches; never throws.
    void disconnect() noexcept;
    [[nodiscard]] bool isConnected() const;

    [[nodiscard]] bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // A statement without result rows (insert, update, delete, merge, execute block).
    void execute(const QString& sql);
    // A statement with result rows; all rows are fetched.
    [[nodiscard]] ResultSet query(const QString& sql);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace db
