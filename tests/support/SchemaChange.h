#pragma once

#include "db/Connection.h"
#include "db/Transaction.h"

#include "TestDatabase.h"

#include <QStringList>

#include <utility>

// The test database's schema changed the way another POS has it (a column missing, no key on a
// table) for as long as the object lives; the undoing statements put ours back at the end. The
// connection lets its kept statements go first: they hold the tables and indexes they use.
class SchemaChange final {
public:
    SchemaChange(db::Connection& connection, const QStringList& change, QStringList undo)
        : m_connection(connection)
        , m_undo(std::move(undo)) {
        run(change);
    }
    ~SchemaChange() { run(m_undo); }
    SchemaChange(const SchemaChange&) = delete;
    SchemaChange& operator=(const SchemaChange&) = delete;

private:
    void run(const QStringList& statements) {
        m_connection.disconnect();
        m_connection.connect(testdb::settings());
        for (const QString& statement : statements)
            db::executeWrite(m_connection, statement);
    }

    db::Connection& m_connection;
    QStringList m_undo;
};
