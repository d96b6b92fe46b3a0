/*
 * Converts the text of fetched fields into numbers and finds fields of a fully fetched result by
 * position or by case-insensitive name, turning any missing row, column or name into a DbError.
 */
#include "db/ResultSet.h"

#include "db/DbError.h"

namespace db {

std::optional<qint64> Value::toInteger() const {
    if (!m_text)
        return std::nullopt;
    // Numbers ignore surrounding blanks, unlike toString().
    const QString text = m_text->trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    // Falls back to a decimal: "3.00" gives 3.0, which survives the round trip through qint64 and
    // returns 3, while "3.5" does not and gives nullopt.
    const double number = text.toDouble(&ok);
    if (ok && number == static_cast<double>(static_cast<qint64>(number)))
        return static_cast<qint64>(number);
    return std::nullopt;
}

std::optional<double> Value::toNumeric() const {
    if (!m_text)
        return std::nullopt;
    bool ok = false;
    const double number = m_text->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

ResultSet::ResultSet(QStringList columns, QList<QList<Value>> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows)) {}

std::optional<int> ResultSet::columnIndex(QStringView name) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        // When two columns match up to letter case, the first one wins.
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

const Value& ResultSet::value(qsizetype row, int column) const {
    if (row < 0 || row >= m_rows.size())
        throw DbError(
            QStringLiteral("Row %1 not found: the statement found %2").arg(row).arg(m_rows.size()));
    const QList<Value>& fields = m_rows.at(row);
    if (column < 0 || column >= fields.size())
        throw DbError(QStringLiteral("Column %1 not found").arg(column));
    return fields.at(column);
}

const Value& ResultSet::field(qsizetype row, QStringView name) const {
    const auto column = columnIndex(name);
    if (!column)
        throw DbError(QStringLiteral("Field %1 not found").arg(name));
    return value(row, *column);
}

} // namespace db
