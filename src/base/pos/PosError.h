#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace db {
class Connection;
}

// What the POS gateway answers: a value, or the one kind of failure the board knows.
namespace pos {

struct PosError {
    enum class Kind {
        NoAnswer,       // the server did not answer within the give-up bound
        ConnectionLost, // the link to the server broke; the next job reconnects
        Refused,        // the server answered and refused the statement
    };
    Kind kind = Kind::Refused;
    QString serverText; // the server's or the client library's own words
};

// The failure of a job whose data function reported text: a lost link when the job left the
// connection lost, otherwise the server's refusal. The one place that tells the two apart.
[[nodiscard]] PosError failureOn(const db::Connection& connection, QString text);
// The failure of a job given up without an answer.
[[nodiscard]] PosError noAnswer();

// A value with the failure that ended it early: a read that failed part way keeps what it read
// before the failure (the panels it reached show it).
template <typename T> struct Answer {
    T value{};
    std::optional<PosError> error;

    [[nodiscard]] bool ok() const { return !error.has_value(); }
};

// A write: how many rows it changed; -1 when the statement does not say.
struct Written {
    int rows = -1;
};

} // namespace pos
