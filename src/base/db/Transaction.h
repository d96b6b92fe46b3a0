#pragma once

#include "db/ResultSet.h"

#include <QString>

#include <functional>

namespace db {

class Connection;

// The transaction discipline that every piece of work on the connection follows. A piece of
// work starts by connecting again when the link to the server was lost (Connection::lost()), so
// that the board heals itself once the server is back.
//
// Reading: before the first query of a piece of work, whatever transaction is open is
// committed, so that the work starts a fresh read-committed transaction (read-only, see
// Connection) and sees every change committed so far. The queries that follow within the same
// piece of work run without a further commit.
void commitBeforeRead(Connection& connection);
// commitBeforeRead, then the query: the first read of a piece of work.
[[nodiscard]] ResultSet firstRead(Connection& connection, const QString& sql);

// Writing: the work runs in a read-write transaction (Connection::beginWriting: an open
// read-only one is committed first, an open read-write one is joined), which is committed
// right after it succeeds and rolled back when it fails; the failure is then thrown on.
void inWriteTransaction(Connection& connection, const std::function<void()>& work);
// One writing statement under inWriteTransaction: the number of rows it changed.
qint64 executeWrite(Connection& connection, const QString& sql);

} // namespace db
