/*
 * Builds PosError values: the failure's kind comes from the connection's lost flag, and the
 * no-answer case carries the worker's fixed message.
 */
#include "pos/PosError.h"

#include "db/Connection.h"
#include "db/Worker.h"

namespace pos {

PosError failureOn(const db::Connection& connection, QString text) {
    return {connection.lost() ? PosError::Kind::ConnectionLost : PosError::Kind::Refused,
            std::move(text)};
}

PosError noAnswer() {
    return {PosError::Kind::NoAnswer, db::noAnswerMessage.toString()};
}

} // namespace pos
