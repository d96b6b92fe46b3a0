#include "db/DbError.h"

namespace db {

DbError::DbError(QString message, bool connectionLost)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
    , m_connectionLost(connectionLost) {}

} // namespace db
