/*
 * Stores the message with a UTF-8 copy that what() returns.
 */
#include "db/DbError.h"

namespace db {

DbError::DbError(QString message, FailureKind kind)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
    , m_kind(kind) {}

} // namespace db
