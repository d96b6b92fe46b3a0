#pragma once

#include "db/Transaction.h"

#include <QString>

// While the object lives, a column of the POS schema takes NULL, as a POS without the
// constraint or a careless import leaves it. The constraint comes back afterwards, with the
// rows that hold NULL there deleted.
class NullableColumn final {
public:
    NullableColumn(db::Connection& connection, QString table, QString column)
        : m_connection(connection)
        , m_table(std::move(table))
        , m_column(std::move(column)) {
        db::executeWrite(
            m_connection,
            QStringLiteral("alter table %1 alter %2 drop not null").arg(m_table, m_column));
    }
    ~NullableColumn() {
        db::executeWrite(m_connection,
                         QStringLiteral("delete from %1 where %2 is null").arg(m_table, m_column));
        db::executeWrite(
            m_connection,
            QStringLiteral("alter table %1 alter %2 set not null").arg(m_table, m_column));
    }
    NullableColumn(const NullableColumn&) = delete;
    NullableColumn& operator=(const NullableColumn&) = delete;

private:
    db::Connection& m_connection;
    QString m_table;
    QString m_column;
};
