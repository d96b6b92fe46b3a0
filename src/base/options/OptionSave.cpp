/*
 * Saves the options window in two steps. planOptionSave picks the touched rows. writeOptionSave
 * then runs one delete for all of them, plus one insert per ticked row, inside a single write
 * transaction.
 */
#include "options/OptionSave.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "options/OptionStatements.h"

namespace options {

OptionSavePlan planOptionSave(std::span<const TKitchenOp> rows) {
    OptionSavePlan plan;
    for (const TKitchenOp& row : rows) {
        if (!row.Changed)
            continue;
        // A touched row is always deleted. Only a ticked one is written back, so unticking turns
        // it off: 100 ticked and 104 unticked give deleted 100,104 and written 100.
        plan.deleted.append(row.Idx);
        if (row.Checked)
            plan.written.append(row);
    }
    return plan;
}

std::optional<QString> writeOptionSave(db::Connection& connection, const QString& stationName,
                                       const OptionSavePlan& plan) {
    // Nothing touched: no transaction and no empty "in" list.
    if (plan.isEmpty())
        return std::nullopt;
    try {
        db::inWriteTransaction(connection, [&] {
            // The delete runs before the inserts, so a re-ticked option never meets its old row.
            connection.execute(statements::deleteOptions(stationName, plan.deleted));
            for (const TKitchenOp& row : plan.written)
                connection.execute(
                    statements::insertOption(row.Idx, stationName, row.IntValue, row.StrValue));
        });
    } catch (const db::DbError& error) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace options
