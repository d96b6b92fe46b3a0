/*
 * Turns the station's stored option rows into a KitchenOptions. One query reads every row, then
 * storedOption picks, for each number from 100 to 104, the first row whose Op_Idx text equals that
 * number.
 */
#include "options/OptionReader.h"

#include "db/DbError.h"
#include "db/Transaction.h"
#include "options/OptionStatements.h"

namespace options {

std::optional<TKitchenOpt> storedOption(const db::ResultSet& rows, int idx) {
    const QString number = QString::number(idx);
    // The first row whose number reads as this option's number.
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        if (rows.field(row, u"Op_Idx").toString() != number)
            continue;
        TKitchenOpt option;
        // A matching row alone means on. A missing Op_Value_Int becomes 0.
        option.Enabled = true;
        option.IntValue =
            static_cast<qint32>(rows.field(row, u"Op_Value_Int").toInteger().value_or(0));
        option.StrValue = rows.field(row, u"Op_Value_Str").toString();
        return option;
    }
    return std::nullopt;
}

KitchenOptionsRead readKitchenOptions(db::Connection& connection, const QString& stationName) {
    KitchenOptionsRead read;
    try {
        const db::ResultSet rows = db::firstRead(connection, statements::readOptions(stationName));
        for (int idx = firstOption; idx <= lastOption; ++idx) {
            if (std::optional<TKitchenOpt> option = storedOption(rows, idx))
                read.options[idx] = *option;
        }
    } catch (const db::DbError& error) {
        // Clears anything filled before the failure, so an error always comes with every option
        // off.
        read.options = {};
        read.error = error.message();
    }
    return read;
}

} // namespace options
