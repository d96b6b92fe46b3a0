#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace db {

// One field of a fetched row. The server delivers every column as text: numbers in decimal
// ("8000.00"), CHAR columns blank-padded ("4 "); the connection removes that padding, and
// nothing else, as it fetches the row.
class Value final {
public:
    Value() = default;
    explicit Value(QString text)
        : m_text(std::move(text)) {}

    [[nodiscard]] bool isNull() const { return !m_text.has_value(); }
    // The text as stored, less a CHAR column's padding; empty for NULL. Keys and shown values
    // use it as it is: a key may begin with blanks.
    [[nodiscard]] QString toString() const { return m_text.value_or(QString()); }
    // A whole number; nullopt for NULL or a text that is not one. A decimal with zero
    // fraction ("3.00") counts as whole.
    [[nodiscard]] std::optional<qint64> toInteger() const;
    // A decimal number; nullopt for NULL or a text that is not one.
    [[nodiscard]] std::optional<double> toNumeric() const;

private:
    std::optional<QString> m_text;
};

// All rows of a query, fetched at once. Fields are found by name regardless of letter case.
class ResultSet final {
public:
    ResultSet() = default;
    ResultSet(QStringList columns, QList<QList<Value>> rows);

    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    [[nodiscard]] qsizetype rowCount() const { return m_rows.size(); }
    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    [[nodiscard]] std::optional<int> columnIndex(QStringView name) const;

    // Throws DbError for a row or column the result does not have: a statement that found no
    // row (a sale deleted meanwhile) fails its piece of work instead of reading past the end.
    [[nodiscard]] const Value& value(qsizetype row, int column) const;
    // Throws DbError when the statement has no such column, or no such row.
    [[nodiscard]] const Value& field(qsizetype row, QStringView name) const;

private:
    QStringList m_columns;
    QList<QList<Value>> m_rows;
};

} // namespace db
