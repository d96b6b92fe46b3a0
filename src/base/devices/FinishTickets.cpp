/*
 * Builds a completion's ticket bytes from the order lines read from the database. Each line gives
 * one ticket per portion, capped per line and per completion. A database error ends the read but
 * keeps the tickets built so far.
 */
#include "devices/FinishTickets.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "devices/FinishTicket.h"
#include "devices/TicketStatements.h"

#include <algorithm>

namespace devices {

FinishTicketsRead readFinishTickets(db::Connection& connection,
                                    const FinishTicketRequest& request) {
    FinishTicketsRead read;
    try {
        const db::ResultSet rows = db::firstRead(
            connection,
            statements::finishTicketLines(request.postpaidStore, request.mode, request.salYmd,
                                          request.salSeq, request.station, request.extraFilter));
        // Only the number and the item name change from row to row. Everything else comes from the
        // request and is shared.
        TicketFields fields{.postpaidStore = request.postpaidStore,
                            .billText = request.billText,
                            .waitNumber = request.waitNumber,
                            .number = {},
                            .itemName = {},
                            .printTime = request.printTime};
        for (qsizetype row = 0; row < rows.rowCount(); ++row) {
            // A missing or non-integer Qty counts as 0, and a negative one is raised to 0.
            const qint64 portions =
                std::max<qint64>(rows.field(row, u"Qty").toInteger().value_or(0), 0);
            // With 250 tickets built and a quantity of 120: min(120, 99, 50) is 50, so 70 are
            // counted as omitted.
            const qint64 printed =
                std::min({portions, ticketsPerLineLimit,
                          ticketsPerCompletionLimit - static_cast<qint64>(read.tickets.size())});
            read.omittedTickets += portions - printed;
            // Once the completion limit is reached, later rows print nothing but are still read,
            // so their portions are counted as omitted.
            if (printed <= 0)
                continue;
            fields.itemName = rows.field(row, u"Kic_send_nm").toString();
            fields.number =
                rows.field(row, request.waitNumber ? u"Wait_No" : u"Order_No").toString();
            // The ticket is built once per row and appended once for each portion.
            const QByteArray ticket = finishTicket(fields);
            for (qint64 portion = 0; portion < printed; ++portion)
                read.tickets.append(ticket);
        }
    } catch (const db::DbError& error) {
        read.error = error.message();
    }
    return read;
}

} // namespace devices
