#pragma once

#include "board/StoreKind.h"
#include "db/ResultSet.h"
#include "orders/OrderStatements.h"
#include "orders/Recall.h"

#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// The kitchen's actions on an order, as pieces of work on the connection: each commits all of
// its statements or none, and returns its failure as the database's message.
namespace orders {

struct ItemAction {
    statements::ItemCode code = statements::ItemCode::Done;
    QString salYmd;
    QString salSeq;
    QString lineFilter; // statements::lineFilter of the touched line
};

struct ItemActionResult {
    // Nothing was written (rolled back).
    std::optional<QString> error;
    // The rows the action changed: 0 when the order or its lines were already completed,
    // deleted or closed by another station (see statements::markLines).
    qint64 rowsChanged = 0;
    // With no row changed: the sale's header is no longer there at all (deleted in the POS).
    bool orderGone = false;
};

// Marks the lines (and closes the order for a delete) in one transaction. A delete of an order
// that no longer waits changes nothing.
[[nodiscard]] ItemActionResult runItemAction(db::Connection& connection, const ItemAction& action);

struct Completion {
    QString salYmd;
    QString salSeq;
    QString station;
    // Where the completion notes what it changed before it commits (the recall's journal);
    // none keeps it in the result only.
    std::shared_ptr<RecallJournal> journal{};
};

struct CompletionResult {
    // The history could not be written; the order was completed all the same.
    std::optional<QString> historyError;
    // Nothing was written (rolled back).
    std::optional<QString> error;
    // The rows of the header and the lines that the completion changed; 0 when the order no
    // longer waited (another station completed or deleted it), and then nothing is written.
    qint64 rowsChanged = 0;
    // With no row changed: the sale's header is no longer there at all (deleted in the POS).
    bool orderGone = false;
    // What the completion changed, for a recall; the journal file could not be written when
    // journalWritten is false (the recall then works until the program ends).
    std::optional<CompletionJournal> journal;
    bool journalWritten = false;
};

// Closes the order when it still waits, copies it into the kitchen history and marks every line
// '4', in one transaction. A failing history statement is reported and the rest goes on in the
// same transaction; any other failure rolls everything back.
[[nodiscard]] CompletionResult completeOrder(db::Connection& connection,
                                             const Completion& completion);

struct TotalsRead {
    db::ResultSet lines;
    std::optional<QString> error;
};

// The totals of open items of the day for panel 6; planIndex as statements::orderTotals.
[[nodiscard]] TotalsRead readOrderTotals(db::Connection& connection, const QString& businessDate,
                                         board::StoreKind store, const QString& station,
                                         const std::optional<QString>& planIndex = std::nullopt);

} // namespace orders
