#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace db {

// A failure reported by the database or its client library. The message is the client's own
// text (for example "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-FOO"), so
// that the box shown to the cook names what went wrong.
class DbError : public std::exception {
public:
    explicit DbError(QString message, bool connectionLost = false);

    [[nodiscard]] const QString& message() const { return m_message; }
    // The link to the server is gone: every further statement on this connection will fail.
    [[nodiscard]] bool connectionLost() const { return m_connectionLost; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    bool m_connectionLost;
};

} // namespace db
