#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace db {

// Why a piece of work on the database failed, for whoever decides what the cook is told and
// whether the board reconnects.
enum class FailureKind {
    // The server answered and refused the statement (a bad value in a row, a conflict, a
    // trigger): the link is fine, the same statement fails again until the data changes.
    Refused,
    // The link to the server is gone: every further statement on this connection fails.
    ConnectionLost,
    // The server never answered: the work was given up together with its connection.
    NoAnswer,
};

// A failure reported by the database or its client library. The message is the client's own
// text (for example "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-FOO"), so
// that the box shown to the cook names what went wrong.
class DbError : public std::exception {
public:
    explicit DbError(QString message, FailureKind kind = FailureKind::Refused);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] FailureKind kind() const { return m_kind; }
    [[nodiscard]] bool connectionLost() const { return m_kind == FailureKind::ConnectionLost; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    FailureKind m_kind;
};

} // namespace db
