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
// Reading: the first read of a piece of work (Connection::beginReading, then the query) sees
// every change committed so far, in a read-only read-committed transaction that is kept from
// one piece of work to the next. The queries that follow within the same piece of work run in
// the same transaction.
[[nodiscard]] ResultSet firstRead(Connection& connection, const QString& sql);
// The server's monitoring tables (MON$) are read as one snapshot per transaction, taken at
// their first read in it: this read commits whatever is open first, so that it sees the server
// as it is now.
[[nodiscard]] ResultSet monitoringRead(Connection& connection, const QString& sql);

// Writing: the work runs in a read-write transaction (Connection::beginWriting: an open
// read-only one is committed first, an open read-write one is joined), which is committed
// right after it succeeds and rolled back when it fails; the failure is then thrown on.
void inWriteTransaction(Connection& connection, const std::function<void()>& work);
// One writing statement under inWriteTransaction: the number of rows it changed.
qint64 executeWrite(Connection& connection, const QString& sql);

} // namespace db
