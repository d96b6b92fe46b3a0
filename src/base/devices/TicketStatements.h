#pragma once

#include <QString>
#include <QStringView>

// The statements that read the lines of a completion for its tickets, joined from their fixed
// pieces. Pure functions: the tests compare them with the pieces and run them on the POS schema.
namespace devices::statements {

// Which lines a completion prints. Mode 4 (the whole order, read before it is marked): the
// lines still to make, of products this station shows: not cancelled ('1'), completed one by
// one ('2'), deleted ('3') nor completed ('4'), so that the runner carries only what was made.
// Any other mode: the lines whose Bill_no is that mode (mode 2: the lines just completed).
QString ticketStatusFilter(int mode, QStringView station);

// The lines of one order for its tickets. A postpaid store reads one row per line (returns as a
// second row with a negative quantity); a prepaid store one row per product and line kind with
// the quantities summed. extraFilter narrows the lines (the item's filter for mode 2).
QString finishTicketLines(bool postpaidStore, int mode, QStringView salYmd, QStringView salSeq,
                          QStringView station, QStringView extraFilter);

} // namespace devices::statements
