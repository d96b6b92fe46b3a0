#pragma once

#include "db/DbError.h"

#include <QDateTime>
#include <QString>

// How the refreshes have been going: since when the panels show the database as it was, and
// whether the board is waiting for the server or reconnecting to it. One failure box per
// outage: the first failure of an outage asks for it, later ones only keep the status.
namespace board {

class RefreshHealth final {
public:
    // Refused: the server answers but refuses a statement of the refresh (bad data): the link
    // is fine and the board does not reconnect.
    enum class Trouble { None, NotAnswering, Reconnecting, Refused };

    // A refresh brought the panels up to date at the given time. True when that ended an
    // outage or a wait (the status goes back to running).
    bool succeeded(const QDateTime& at);
    // A refresh failed (or was given up) for that reason. True for the first failure of an
    // outage or of a run of refusals: that one is shown in a box.
    bool failed(db::FailureKind kind);
    // The oldest job has waited long for the server; ignored during an outage.
    void notAnswering();

    [[nodiscard]] Trouble trouble() const { return m_trouble; }
    // When the panels were last brought up to date; null before the first good refresh.
    [[nodiscard]] const QDateTime& lastGood() const { return m_lastGood; }

private:
    Trouble m_trouble = Trouble::None;
    QDateTime m_lastGood;
};

// The status line for a trouble: what the board is doing and the time of the data it shows,
// for example "재접속 중\n18:41:12 기준". Empty for no trouble.
[[nodiscard]] QString troubleStatus(RefreshHealth::Trouble trouble, const QDateTime& lastGood);

} // namespace board
