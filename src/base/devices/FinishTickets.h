#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The tickets of a completion, built from the order's lines in the POS tables.
namespace devices {

struct FinishTicketRequest {
    int mode = 4; // 2: the lines just completed one by one; 4: the whole order, before marking
    QString salYmd;
    QString salSeq;
    QString extraFilter; // the completed item's filter in mode 2; empty in mode 4
    QString station;
    bool postpaidStore = false;
    bool waitNumber = false; // waiting numbers or table tags: "대기번호" and Wait_No
    QString billText;        // the receipt number or table of the order's panel
    QDateTime printTime;     // when the tickets are built
};

// The most tickets one line and one completion print: a quantity keyed by mistake (millions)
// must not build tickets until memory runs out, nor hold the printer for hours.
inline constexpr qint64 ticketsPerLineLimit = 99;
inline constexpr qint64 ticketsPerCompletionLimit = 300;

struct FinishTicketsRead {
    QList<QByteArray> tickets;    // one per portion, in the order of the lines
    std::optional<QString> error; // the database's message; the tickets built before it stay
    qint64 omittedTickets = 0;    // portions beyond the limits, which get no ticket
};

// Commits whatever transaction is open, reads the order's lines and builds one ticket per
// portion: a quantity of 3 gives three tickets, 0 or less (a return) none. At most
// ticketsPerLineLimit for a line and ticketsPerCompletionLimit in all; the rest are counted in
// omittedTickets.
[[nodiscard]] FinishTicketsRead readFinishTickets(db::Connection& connection,
                                                  const FinishTicketRequest& request);

} // namespace devices
