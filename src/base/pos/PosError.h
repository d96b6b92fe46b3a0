#pragma once

#include <QString>

#include <optional>
#include <utility>

#include "db/DbError.h"

namespace db {
class Connection;
}

// What the POS gateway answers: a value, or the one kind of failure the board knows.
namespace pos {

// Why it failed (refused by the server, the link lost, no answer) and the server's or the client
// library's own words.
struct PosError {
    using Kind = db::FailureKind;
    Kind kind = Kind::Refused;
    QString serverText;

    // What the cook is shown: the caption of what failed, then the server's own words. The one
    // way a failure is worded.
    [[nodiscard]] QString shownAs(QStringView caption) const {
        return caption + serverText.trimmed();
    }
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

// A write: how many rows it changed. 0 means that none was as the write required (another
// station got there first); the caller tells the cook and refreshes.
struct Written {
    qint64 rows = 0;
    // With 0 rows: the row the write names is no longer there at all (deleted in the POS), and
    // the cook is told so rather than that another station got there first.
    bool gone = false;
};

} // namespace pos
