/*
 * Reads the station's option rows once and turns on each option from firstOption to lastOption
 * that has a row with its number, taking that row's values. The table is built apart and assigned
 * only at the end.
 */
#include "options/OptionReader.h"

#include "db/Transaction.h"
#include "options/OptionStatements.h"

namespace options {

void readKitchenOptions(db::Connection& connection, const QString& stationName,
                        KitchenOptions& into) {
    const db::ResultSet rows = db::firstRead(connection, statements::readOptions(stationName));
    KitchenOptions read;
    for (int idx = firstOption; idx <= lastOption; ++idx) {
        // The first row whose number reads as this option's number.
        for (qsizetype row = 0; row < rows.rowCount(); ++row) {
            // Op_Idx is trimmed first, so " 104" matches 104.
            if (rows.field(row, u"Op_Idx").trimmed() != QString::number(idx))
                continue;
            TKitchenOpt& option = read[idx];
            option.Enabled = true;
            option.IntValue =
                static_cast<qint32>(rows.field(row, u"Op_Value_Int").toInteger().value_or(0));
            option.StrValue = rows.field(row, u"Op_Value_Str").toString();
            break;
        }
    }
    into = read;
}

} // namespace options
