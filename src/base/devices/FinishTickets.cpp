#include "devices/FinishTickets.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "devices/FinishTicket.h"
#include "devices/TicketStatements.h"

namespace devices {

FinishTicketsRead readFinishTickets(db::Connection& connection,
                                    const FinishTicketRequest& request) {
    FinishTicketsRead read;
    try {
        const db::ResultSet rows = db::firstRead(
            connection,
            statements::finishTicketLines(request.postpaidStore, request.mode, request.salYmd,
                                          request.salSeq, request.station, request.extraFilter));
        TicketFields fields{.postpaidStore = request.postpaidStore,
                            .billText = request.billText,
                            .waitNumber = request.waitNumber,
                            .number = {},
                            .itemName = {},
                            .printTime = request.printTime};
        for (qsizetype row = 0; row < rows.rowCount(); ++row) {
            const qint64 portions = rows.field(row, u"Qty").toInteger().value_or(0);
            fields.itemName = rows.field(row, u"Kic_send_nm").toString();
            fields.number =
                rows.field(row, request.waitNumber ? u"Wait_No" : u"Order_No").toString();
            for (qint64 portion = 0; portion < portions; ++portion)
                read.tickets.append(finishTicket(fields));
        }
    } catch (const db::DbError& error) {
        read.error = error.message();
    }
    return read;
}

} // namespace devices
