/*
 * Reads the tile grid's column and row counts from Config.Ini's [TABLE SETTING] and checks them
 * against maxGridCols and maxGridRows. The result is the values read, or the 5 x 4 default with or
 * without a message.
 */
#include "tables/TableGridConfig.h"

#include "platform/U_IniInfo.h"

namespace tables {

TableGrid ReadTableGrid(TIniInfo& ini) {
    ini.useConfigIni();
    const QString section = QStringLiteral("TABLE SETTING");
    bool colsOk = false;
    bool rowsOk = false;
    const int cols = ini.ReadString(section, QStringLiteral("HorizontalCnt"), QStringLiteral("5"))
                         .toInt(&colsOk);
    const int rows =
        ini.ReadString(section, QStringLiteral("VerticalCnt"), QStringLiteral("4")).toInt(&rowsOk);
    // Either value not an integer gives a default TableGrid (5 x 4) with no error.
    if (!colsOk || !rowsOk)
        return {};
    // Only the upper bounds are checked here; for example, 11 x 4 gives 5 x 4 with a message
    // naming both values.
    if (cols > maxGridCols || rows > maxGridRows) {
        TableGrid grid;
        grid.error = QStringLiteral("HorizontalCnt=%1, VerticalCnt=%2: at most %3 x %4")
                         .arg(cols)
                         .arg(rows)
                         .arg(maxGridCols)
                         .arg(maxGridRows);
        return grid;
    }
    return {cols, rows, std::nullopt};
}

} // namespace tables
