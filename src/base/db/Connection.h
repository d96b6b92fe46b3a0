#pragma once

#include "db/ResultSet.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <memory>

namespace db {

struct ConnectionSettings {
    QString host;     // host name or address; may carry a port as "host/port"
    QString database; // a name the server knows (an alias), or a path on the server
    QString user;
    QString password;
    int connectTimeoutSeconds = 10;
    // How long a read-only transaction is kept for the reads that follow (see beginReading).
    std::chrono::milliseconds readTransactionLifetime = std::chrono::minutes(1);
};

// The one connection to the POS database: no client character set (text goes both ways as
// code page 949 bytes, converted here), read committed, no auto-commit. A statement runs in
// the open transaction, and one is started when none is open; the transaction stays open
// until commit() or rollback(), which is how the database components of the POS behave.
// Every failure throws DbError.
//
// A query that finds no transaction open starts a read-only one: the server counts a read-only
// read-committed transaction as committed from its start, so that the board's reads cost the
// server no write of its transaction state and never hold back its garbage collection, however
// long the transaction stays open. A write (execute, or beginWriting) that finds a read-only
// transaction open commits it first and starts a read-write one: both see the committed data
// of the moment, so the reads before it lose nothing.
class Connection final {
public:
    Connection();
    ~Connection();
    Q_DISABLE_COPY_MOVE(Connection)

    // Disconnects first when connected. The settings are kept for reconnecting.
    void connect(const ConnectionSettings& settings);
    // Rolls back an open transaction and detaches; never throws. Forgets the settings.
    void disconnect() noexcept;
    [[nodiscard]] bool isConnected() const;

    // The link to the server broke (a statement failed with a network or shut-down error), or
    // connectLater() asked for a connection that is not made yet.
    [[nodiscard]] bool lost() const;
    // Keeps the settings and counts as lost: the next piece of work connects.
    void connectLater(const ConnectionSettings& settings);
    // When lost: drops the broken link and connects again with the kept settings, giving up
    // after reconnectTimeoutSeconds. Throws DbError (connection lost) when that fails; nothing
    // happens when the connection is not lost.
    void reconnectIfLost();
    static constexpr int reconnectTimeoutSeconds = 3;

    // From any thread: the work on this connection was given up. Every later statement and
    // commit fails, so that a piece of work stuck in the network and released later rolls back
    // instead of writing what the cook was told had failed.
    void abandon() noexcept;

    enum class Access { ReadOnly, ReadWrite };
    [[nodiscard]] bool inTransaction() const;
    // Fails when a transaction is open.
    void startTransaction(Access access = Access::ReadWrite);
    // Makes sure that the reads that follow see every change committed so far: an open
    // read-write transaction is committed (its work is over), an open read-only one is kept
    // (read committed, it sees at each statement every change committed before it), unless it
    // has been open longer than the settings' readTransactionLifetime. Keeping it spares the
    // board a commit and a new transaction, two round trips to the server, every second; the
    // lifetime keeps a station's transaction from looking like one left open all day.
    void beginReading();
    // Makes sure the open transaction can write: none open or a read-only one (committed
    // first) is followed by a read-write one; a read-write one is kept.
    void beginWriting();
    void commit();
    void rollback();

    // A statement without result rows (insert, update, delete, merge, execute block): the
    // number of rows it inserted, changed or deleted, as the server counts them, so that a
    // conditional write can tell "nothing matched" from success.
    qint64 execute(const QString& sql);
    // A statement with result rows; all rows are fetched. The board and the table board run the
    // same reads every second: the connection keeps the last preparedQueryLimit read statements
    // prepared on the server and runs a text it keeps again without preparing it. They are let
    // go when the connection ends or is lost; one that fails is prepared afresh once. While
    // kept, they hold their tables in use on the server, as an open query does.
    [[nodiscard]] ResultSet query(const QString& sql);
    static constexpr std::size_t preparedQueryLimit = 128;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace db
